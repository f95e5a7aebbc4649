// The base of everything on a form: a named component that holds its state as plain properties,
// and a peer through which a backend mirrors that state (a Win32 window, or nothing at all).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "style.h"

namespace forms {

class Form;
class Control;

// What a property change touched, for the peer to mirror. `index` names an item where one applies.
enum class Change {
    Bounds, Visible, Enabled, Text, Color, Font, Hint, ReadOnly, Alignment,
    Items,        // the item list as a whole (added, removed, cleared)
    Item,         // one item (its caption, image, check mark or selection)
    ItemIndex, Lines, Picture, Glyph, ActivePage, Timer, ModalResult,
};

class Peer {
public:
    virtual ~Peer() = default;
    virtual void changed(Change what, int index) = 0;
};

// The events a layout binds to handlers by name.
enum class EventKind { Click, Change, ClickCheck, Timer, Show, Activate, Close, Count };
const char* eventName(EventKind kind);   // "OnClick", ...

using Event = std::function<void()>;

enum class ComponentKind {
    Form, Label, Edit, ComboBox, Memo, ListView, ImageList, CheckListBox, Button, SpeedButton,
    BitBtn, GroupBox, PageControl, TabSheet, Image, Timer,
};

class Component {
public:
    Component(ComponentKind kind, Form* owner, std::string name);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    ComponentKind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Form* owner() const { return owner_; }

    virtual bool hasEvent(EventKind) const { return false; }
    void setEvent(EventKind kind, Event handler);
    bool hasHandler(EventKind kind) const { return static_cast<bool>(events_[static_cast<int>(kind)]); }

    Peer* peer() const { return peer_.get(); }
    void setPeer(std::unique_ptr<Peer> peer);

protected:
    // Runs the bound handler, if any, under the application's exception handling.
    void fire(EventKind kind);
    void changed(Change what, int index = -1);

private:
    ComponentKind kind_;
    Form* owner_;
    std::string name_;
    Event events_[static_cast<int>(EventKind::Count)];
    std::unique_ptr<Peer> peer_;
};

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// A component with a place on its parent, shown or hidden, enabled or not, with colour and font.
class Control : public Component {
public:
    Control(ComponentKind kind, Form* owner, std::string name, Control* parent);

    Control* parent() const { return parent_; }

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b);
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }

    bool visible() const { return visible_; }
    virtual void setVisible(bool v);
    // Visible itself and on a visible parent chain, up to its form.
    bool showing() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    Color color() const { return color_; }
    void setColor(Color c);

    const Font& font() const { return font_; }
    void setFont(const Font& f);

    // Fills its parent's client area (a page control filling its form).
    bool alignClient() const { return alignClient_; }
    void setAlignClient(bool a) { alignClient_ = a; }

    virtual bool isContainer() const { return false; }
    // Whether it takes the keyboard focus, and so is a stop of its form's tab order.
    virtual bool tabStop() const { return false; }

private:
    Control* parent_;
    Bounds bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    bool alignClient_ = false;
    Color color_ = clBtnFace;
    Font font_;
};

}  // namespace forms
