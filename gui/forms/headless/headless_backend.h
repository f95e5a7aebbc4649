// The headless backend for tests: nothing is drawn, the components keep only their state. Timers
// run on the virtual clock, message windows are recorded and answered from a script, and modal
// runs (and the main loop) run a scripted action while the form is open, then close it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "virtual_clock.h"

namespace forms {
class Form;
class Timer;
}

namespace forms::headless {

struct ShownMessage {
    enum class Kind { Message, Box, Exception };
    Kind kind;
    const Form* owner;      // message boxes: the owning form, or null
    std::string caption;
    std::string text;
    unsigned flags;         // message boxes: MB_ flags; the others 0
    int answer;             // the button that closed it
};

class HeadlessBackend : public Backend {
public:
    // The clock must be the installed clock (plat::ScopedClock) while handlers run.
    explicit HeadlessBackend(plat::VirtualClock& clock, std::string programPath = "Program.exe");
    ~HeadlessBackend() override;

    // ---- Timers on the virtual clock ----
    // Moves the clock forward by ms, ticking every timer as it falls due, in time order (timers
    // due at the same moment in the order they were started). Time a handler spends (a pause)
    // counts, so a slow tick delays the following ones.
    void advance(uint32_t ms);
    // Ticks the timers that are due now (after a handler paused, for instance).
    void runDueTimers() { advance(0); }
    // The running timers and when each is next due (for tests of the library itself).
    bool isScheduled(const Timer& timer, uint32_t* due = nullptr) const;

    // ---- Message windows ----
    using MessageAction = std::function<int(const ShownMessage&)>;
    // The next message window is closed with this button.
    void answerNext(int button);
    // The next message window runs the action while it is open (advance the clock to let timers
    // tick meanwhile); the action returns the button that closes it.
    void onNextMessage(MessageAction action);
    // Without a queued answer a window is closed with its first button (OK, or Yes).
    const std::vector<ShownMessage>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }

    // ---- Modal runs and the main loop ----
    using FormAction = std::function<void(Form&)>;
    // The next modal run runs the action while its form is open; unless the action ended the run,
    // the form is then closed as by its close box. Without a queued action a modal form is closed
    // at once.
    void onNextModal(FormAction action);
    // Application::run runs this while the main form is open, then closes the main form.
    void onMainLoop(FormAction action) { mainLoop_ = std::move(action); }

    // ---- Backend ----
    std::string programPath() override { return programPath_; }
    void attach(Form& form) override;
    void runMainLoop(Form& mainForm) override;
    void terminate() override { terminated_ = true; }
    void runModal(Form& form) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    int messageBox(Form* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override;
    void showException(const std::string& caption, const std::string& message) override;

    // For the timers' peers.
    struct Schedule {
        Timer* timer;
        bool armed = false;
        uint32_t due = 0;
        uint64_t order = 0;       // when it was started, for ties
        uint64_t generation = 0;  // counts restarts, so a tick can tell it was restarted
    };
    void timerChanged(Schedule& s);
    void timerGone(Schedule& s);

private:
    int show(ShownMessage message);
    void tick(Schedule& s);

    plat::VirtualClock& clock_;
    std::string programPath_;
    std::vector<Schedule*> timers_;
    uint64_t nextOrder_ = 0;
    std::deque<MessageAction> messageScript_;
    std::vector<ShownMessage> messages_;
    std::deque<FormAction> modalScript_;
    FormAction mainLoop_;
    bool terminated_ = false;
};

}  // namespace forms::headless
