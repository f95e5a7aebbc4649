/*
 * Gives every component its event slots and peer link, and gives controls the bounds, visibility,
 * enablement, colour and font they mirror through that peer. Every setter except setFont compares
 * first and reports only a real difference. changed does nothing until a backend has given the
 * component a peer.
 */
#include "component.h"

#include "application.h"
#include "form.h"

namespace forms {

const char* eventName(EventKind kind) {
    switch (kind) {
    case EventKind::Click: return "OnClick";
    case EventKind::Change: return "OnChange";
    case EventKind::ClickCheck: return "OnClickCheck";
    case EventKind::Timer: return "OnTimer";
    case EventKind::Show: return "OnShow";
    case EventKind::Activate: return "OnActivate";
    case EventKind::Close: return "OnClose";
    case EventKind::Count: break;
    }
    // Count, or any value outside the list, yields "?".
    return "?";
}

Component::Component(ComponentKind kind, Form* owner, std::string name)
    : kind_(kind), owner_(owner), name_(std::move(name)) {}

Component::~Component() = default;

void Component::setEvent(EventKind kind, Event handler) {
    events_[static_cast<int>(kind)] = std::move(handler);
}

void Component::setPeer(std::unique_ptr<Peer> peer) { peer_ = std::move(peer); }

void Component::fire(EventKind kind) {
    // A copy, so the handler may rebind the event while it runs.
    Event handler = events_[static_cast<int>(kind)];
    // Handlers run through Application::dispatch, so firing a bound event with no current
    // application throws std::logic_error.
    if (handler) Application::current().dispatch(handler);
}

void Component::changed(Change what, int index) {
    if (peer_) peer_->changed(what, index);
}

Control::Control(ComponentKind kind, Form* owner, std::string name, Control* parent)
    : Component(kind, owner, std::move(name)), parent_(parent) {
    // Font and colour come from the parent until set (the edit-like controls take the window
    // colour themselves).
    if (parent_) {
        // The parent's font and colour are copied once, so later changes to the parent do not
        // reach this control.
        font_ = parent_->font();
        color_ = parent_->color();
    }
}

void Control::setBounds(const Bounds& b) {
    if (b.left == bounds_.left && b.top == bounds_.top && b.width == bounds_.width &&
        b.height == bounds_.height) {
        return;
    }
    bounds_ = b;
    changed(Change::Bounds);
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Change::Visible);
}

// Walks up through each parent until one has none; a single hidden link makes the control not
// showing.
bool Control::showing() const {
    for (const Control* c = this; c; c = c->parent()) {
        if (!c->visible()) return false;
    }
    return true;
}

void Control::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    changed(Change::Enabled);
}

void Control::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    changed(Change::Color);
}

void Control::setFont(const Font& f) {
    font_ = f;
    changed(Change::Font);
}

}  // namespace forms
