// What the form library asks of a backend: mirror components into windows (or not), run the
// message loops, and show the message windows.
#pragma once

#include <string>

namespace forms {

class Form;

class Backend {
public:
    virtual ~Backend() = default;

    // The program file's path; the application title comes from it.
    virtual std::string programPath() = 0;

    // Gives a form that has just been built from its layout, and its components, their peers.
    virtual void attach(Form& form) = 0;

    // Shows the main form and runs until the application terminates.
    virtual void runMainLoop(Form& mainForm) = 0;
    virtual void terminate() = 0;

    // Shows the form (raising OnShow), runs until its modal result is set, then lets the form
    // finish the run (Form::finishModalRun) and gives the activation back.
    virtual void runModal(Form& form) = 0;

    // The class library's message window: caption, text and an OK button, centred on the screen.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
    // A Windows message box; returns the button pressed (IDOK, IDYES ...).
    virtual int messageBox(Form* owner, const std::string& text, const std::string& caption,
                           unsigned flags) = 0;
    // The exception message window.
    virtual void showException(const std::string& caption, const std::string& message) = 0;
};

}  // namespace forms
