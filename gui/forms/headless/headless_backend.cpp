/*
 * Drives forms without a window system, for tests. It tracks form activation through a peer on
 * each form, schedules timers against a virtual clock, and answers message boxes and modal runs
 * from queued scripts. Each timer has a Schedule record in timers_, re-armed by its TimerPeer on
 * every Timer change. advance() moves the clock forward, ticking due timers in order of due time,
 * then of arming order. Each message box or modal run takes one scripted action when one is
 * queued; otherwise a box returns its first button and a modal run closes, which yields mrCancel
 * when no result is set.
 */
#include "headless_backend.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/message_box.h"

namespace forms::headless {
namespace {

// Clock values wrap at 2^32; a is not later than b.
bool notLater(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) <= 0; }

class FormPeer : public Peer {
public:
    explicit FormPeer(Form& form) : form_(form) {}
    void changed(Change what, int) override {
        // Only visibility changes affect which form the application treats as active.
        if (what != Change::Visible) return;
        // Showing a form makes it the active one; a hidden form is active no more.
        Application& app = Application::current();
        if (form_.visible()) {
            app.formActivated(form_);
        } else {
            app.formDeactivated(form_);
        }
    }

private:
    Form& form_;
};

class TimerPeer : public Peer {
public:
    TimerPeer(HeadlessBackend& backend, Timer& timer) : backend_(backend) {
        schedule_.timer = &timer;
        // Registering at once means a timer enabled in the layout starts counting when the form is
        // attached.
        backend_.timerChanged(schedule_);
    }
    // The record leaves timers_ with its peer, so advance() never reaches a destroyed schedule.
    ~TimerPeer() override { backend_.timerGone(schedule_); }
    void changed(Change what, int) override {
        if (what == Change::Timer) backend_.timerChanged(schedule_);
    }

private:
    HeadlessBackend& backend_;
    HeadlessBackend::Schedule schedule_;
};

}  // namespace

HeadlessBackend::HeadlessBackend(plat::VirtualClock& clock, std::string programPath)
    : clock_(clock), programPath_(std::move(programPath)) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::attach(Form& form) {
    // Only the form and its timers get peers from this backend.
    form.setPeer(std::make_unique<FormPeer>(form));
    for (const auto& c : form.components()) {
        if (c->kind() == ComponentKind::Timer) {
            auto& timer = static_cast<Timer&>(*c);
            timer.setPeer(std::make_unique<TimerPeer>(*this, timer));
        }
    }
}

void HeadlessBackend::timerChanged(Schedule& s) {
    // The first change registers the schedule; later changes reuse the same entry.
    if (std::find(timers_.begin(), timers_.end(), &s) == timers_.end()) timers_.push_back(&s);
    // The generation lets tick() notice that the timer was switched off or restarted during its
    // own handler.
    ++s.generation;
    s.armed = s.timer->running();
    if (s.armed) {
        // The interval counts afresh from now: with the clock at 5000 and an interval of 1000 the
        // timer is due at 6000. The order number breaks ties between equal due times.
        s.due = clock_.now() + s.timer->interval();
        s.order = nextOrder_++;
    }
}

void HeadlessBackend::timerGone(Schedule& s) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &s), timers_.end());
}

bool HeadlessBackend::isScheduled(const Timer& timer, uint32_t* due) const {
    for (const Schedule* s : timers_) {
        if (s->timer == &timer && s->armed) {
            if (due) *due = s->due;
            return true;
        }
    }
    return false;
}

void HeadlessBackend::advance(uint32_t ms) {
    // The target wraps modulo 2^32 like every clock value.
    const uint32_t target = clock_.now() + ms;
    for (;;) {
        Schedule* next = nullptr;
        for (Schedule* s : timers_) {
            if (!s->armed || !notLater(s->due, target)) continue;
            // Earlier due time wins, compared through the signed difference so wrapped values
            // still order; equal due times go to the schedule armed first.
            if (!next || static_cast<int32_t>(s->due - next->due) < 0 ||
                (s->due == next->due && s->order < next->order)) {
                next = s;
            }
        }
        if (!next) break;
        // The clock only moves forward; a schedule already overdue ticks at the current time.
        if (!notLater(next->due, clock_.now())) clock_.set(next->due);
        // The loop rescans after every tick because a handler may arm, restart or remove timers.
        tick(*next);
    }
    // The clock ends at the target even when no timer was due.
    if (!notLater(target, clock_.now())) clock_.set(target);
}

void HeadlessBackend::tick(Schedule& s) {
    const uint64_t generation = s.generation;
    // The next due time comes from the scheduled time, not the time of the tick, so ticks do not
    // drift.
    const uint32_t nominal = s.due + s.timer->interval();
    // Until the tick is over the timer is not due again (a nested loop inside the handler must
    // not run it a second time).
    s.armed = false;
    s.timer->tick();
    if (std::find(timers_.begin(), timers_.end(), &s) == timers_.end()) return;   // gone meanwhile
    if (s.generation != generation) return;   // switched off, or restarted inside its tick
    s.armed = s.timer->running();
    // A tick that overran its interval leaves one tick pending, as the window system does.
    s.due = notLater(nominal, clock_.now()) ? clock_.now() : nominal;
}

void HeadlessBackend::answerNext(int button) {
    messageScript_.push_back([button](const ShownMessage&) { return button; });
}

void HeadlessBackend::onNextMessage(MessageAction action) { messageScript_.push_back(std::move(action)); }

int HeadlessBackend::show(ShownMessage message) {
    // Without a scripted action the answer is the first button the flags offer.
    message.answer = firstButton(message.flags);
    const size_t index = messages_.size();
    // The message is recorded before the action runs, so messages the action raises come after it;
    // the answer is written back by index because the vector may grow meanwhile.
    messages_.push_back(message);
    if (!messageScript_.empty()) {
        MessageAction action = std::move(messageScript_.front());
        messageScript_.pop_front();
        message.answer = action(message);
    }
    messages_[index].answer = message.answer;
    return message.answer;
}

void HeadlessBackend::showMessage(const std::string& caption, const std::string& text) {
    show({ShownMessage::Kind::Message, nullptr, caption, text, MB_OK, 0});
}

int HeadlessBackend::messageBox(Form* owner, const std::string& text, const std::string& caption,
                                unsigned flags) {
    return show({ShownMessage::Kind::Box, owner, caption, text, flags, 0});
}

void HeadlessBackend::showException(const std::string& caption, const std::string& message) {
    show({ShownMessage::Kind::Exception, nullptr, caption, message, MB_OK | MB_ICONSTOP, 0});
}

void HeadlessBackend::onNextModal(FormAction action) { modalScript_.push_back(std::move(action)); }

void HeadlessBackend::runModal(Form& form) {
    Application& app = Application::current();
    // Remembered so it can be made active again once the modal form hides.
    Form* previous = app.activeForm();
    form.show();
    if (!modalScript_.empty()) {
        FormAction action = std::move(modalScript_.front());
        modalScript_.pop_front();
        action(form);
    }
    // If the script set no result, close() supplies mrCancel.
    if (form.modalResult() == mrNone) form.close();
    form.finishModalRun();
    // The form that was active before the run becomes active again, provided it is still shown.
    if (previous && previous != &form && previous->visible()) app.formActivated(*previous);
}

void HeadlessBackend::runMainLoop(Form& mainForm) {
    terminated_ = false;
    mainForm.show();
    if (mainLoop_) {
        // The action is taken out and cleared before it runs, so it runs once, and a nested main
        // loop finds none.
        FormAction action = std::move(mainLoop_);
        mainLoop_ = nullptr;
        action(mainForm);
    }
    // Without termination, a main form still shown at the end is closed, which ends the
    // application.
    if (!terminated_ && mainForm.visible()) mainForm.close();
}

}  // namespace forms::headless
