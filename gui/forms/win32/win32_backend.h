// The Win32 backend of the program: real windows with the standard and common controls, timers
// with SetTimer, modal loops that keep the timers ticking, MessageBoxA and the message window.
// Texts go to the ANSI (A) functions in the system code page.
//
//   forms::win32::Win32Backend backend;
//   forms::Application app(backend);
//   app.createForm<TForm_Main>();
//   app.run();
#pragma once

#include <memory>
#include <string>

#include "forms/backend.h"

namespace forms::win32 {

class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    std::string programPath() override;
    void attach(Form& form) override;
    void runMainLoop(Form& mainForm) override;
    void terminate() override;
    void runModal(Form& form) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    int messageBox(Form* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override;
    void showException(const std::string& caption, const std::string& message) override;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace forms::win32
