/*
 * Keeps the single current Application, which forms and the free message functions reach through
 * current(), and routes running, activation and message windows to the backend. The constructor
 * refuses a second instance, the first form added becomes the main form, and dispatch catches
 * every exception so the message loop goes on.
 */
#include "application.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "form.h"
#include "message_box.h"

namespace forms {
namespace {
Application* currentApplication = nullptr;
}

Application::Application(Backend& backend) : backend_(backend) {
    if (currentApplication) throw std::logic_error("an application exists already");
    currentApplication = this;
    title_ = titleFromProgramPath(backend_.programPath());
}

Application::~Application() {
    while (!owned_.empty()) owned_.pop_back();
    currentApplication = nullptr;
}

Application& Application::current() {
    if (!currentApplication) throw std::logic_error("no application");
    return *currentApplication;
}

bool Application::exists() { return currentApplication != nullptr; }

void Application::addForm(Form* form) {
    forms_.push_back(form);
    if (!mainForm_) mainForm_ = form;
}

void Application::removeForm(Form* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    if (mainForm_ == form) mainForm_ = nullptr;
    if (active_ == form) active_ = nullptr;
}

void Application::run() {
    if (!mainForm_) return;
    terminated_ = false;
    backend_.runMainLoop(*mainForm_);
}

void Application::terminate() {
    if (terminated_) return;
    terminated_ = true;
    backend_.terminate();
}

void Application::dispatch(const Event& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showException(e.what());
    } catch (...) {
        // An exception not derived from std::exception is shown with an empty message.
        showException("");
    }
}

void Application::showException(const std::string& message) { backend_.showException(title_, message); }

void Application::formActivated(Form& form) {
    // Activating the already active form raises no second OnActivate.
    if (active_ == &form) return;
    active_ = &form;
    form.activated();
}

void Application::formDeactivated(Form& form) {
    if (active_ == &form) active_ = nullptr;
}

// E.g. "C:\apps\METER.tool.exe" becomes "Meter": text after the last slash or backslash, cut at
// the first dot, with the first character left as it is.
std::string titleFromProgramPath(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    for (size_t i = 1; i < name.size(); ++i) {
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

void ShowMessage(const std::string& text) {
    Application& app = Application::current();
    app.backend().showMessage(app.title(), text);
}

int messageBox(Form* owner, const std::string& text, const std::string& caption, unsigned flags) {
    return Application::current().backend().messageBox(owner, text, caption, flags);
}

// The low four bits select the button set: Yes/No sets give IDYES, and every other set gives IDOK.
int firstButton(unsigned flags) {
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;   // MB_OK, MB_OKCANCEL
    }
}

}  // namespace forms
