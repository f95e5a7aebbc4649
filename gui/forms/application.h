// The application object: its title, its forms (the first created is the main form), the message
// loop, the message windows, and the exception message window for exceptions that escape a
// handler (after which the loop goes on).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "component.h"

namespace forms {

class Form;

class Application {
public:
    // One application at a time; forms and the message functions use the current one.
    explicit Application(Backend& backend);
    ~Application();   // destroys the forms it created, the last created first
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& current();   // throws std::logic_error when there is none
    static bool exists();

    Backend& backend() { return backend_; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t) { title_ = std::move(t); }

    // Creates a form that lives as long as the application.
    template <class T, class... Args>
    T& createForm(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *form;
        owned_.push_back(std::move(form));
        return ref;
    }

    Form* mainForm() const { return mainForm_; }
    const std::vector<Form*>& forms() const { return forms_; }

    // Shows the main form and runs the message loop until the main form closes.
    void run();
    void terminate();
    bool terminated() const { return terminated_; }

    // Runs a handler; an exception that escapes it is shown in the exception message window.
    void dispatch(const Event& handler);
    void showException(const std::string& message);

    // The form that is active among the application's forms; message windows do not count.
    Form* activeForm() const { return active_; }
    // A form became the active one: raises its OnActivate when the active form changed.
    void formActivated(Form& form);
    void formDeactivated(Form& form);

    // For forms.
    void addForm(Form* form);
    void removeForm(Form* form);

private:
    Backend& backend_;
    std::string title_;
    std::vector<Form*> forms_;
    std::vector<std::unique_ptr<Form>> owned_;
    Form* mainForm_ = nullptr;
    Form* active_ = nullptr;
    bool terminated_ = false;
};

// The program file's name up to its first dot, every letter after the first in lower case.
std::string titleFromProgramPath(const std::string& path);

// The class library's message window, with the application title as caption.
void ShowMessage(const std::string& text);
// A Windows message box owned by a form's window (or none); returns the button pressed.
int messageBox(Form* owner, const std::string& text, const std::string& caption, unsigned flags);

}  // namespace forms
