/*
 * Makes the starting values that a layout table chains its setters onto. Each control function
 * returns a ControlDesc with only its kind and name filled in, every other property left at the
 * Props defaults. form returns a FormLayout with only its name. Nothing here checks names for
 * emptiness or duplicates.
 */
#include "layout.h"

namespace forms {
namespace {

// Shared by all the control functions; the name is moved in, so the caller's string is taken over
// rather than copied.
ControlDesc describe(ComponentKind kind, std::string name) {
    ControlDesc d;
    d.p.kind = kind;
    d.p.name = std::move(name);
    return d;
}

}  // namespace

ControlDesc label(std::string name) { return describe(ComponentKind::Label, std::move(name)); }
ControlDesc edit(std::string name) { return describe(ComponentKind::Edit, std::move(name)); }
ControlDesc comboBox(std::string name) { return describe(ComponentKind::ComboBox, std::move(name)); }
ControlDesc memo(std::string name) { return describe(ComponentKind::Memo, std::move(name)); }
ControlDesc listView(std::string name) { return describe(ComponentKind::ListView, std::move(name)); }
ControlDesc imageList(std::string name) { return describe(ComponentKind::ImageList, std::move(name)); }
ControlDesc checkListBox(std::string name) { return describe(ComponentKind::CheckListBox, std::move(name)); }
ControlDesc button(std::string name) { return describe(ComponentKind::Button, std::move(name)); }
ControlDesc speedButton(std::string name) { return describe(ComponentKind::SpeedButton, std::move(name)); }
// The OK glyph button is a BitBtn component, not a Button.
ControlDesc okButton(std::string name) { return describe(ComponentKind::BitBtn, std::move(name)); }
ControlDesc groupBox(std::string name) { return describe(ComponentKind::GroupBox, std::move(name)); }
ControlDesc pageControl(std::string name) { return describe(ComponentKind::PageControl, std::move(name)); }
ControlDesc tabSheet(std::string name) { return describe(ComponentKind::TabSheet, std::move(name)); }
ControlDesc image(std::string name) { return describe(ComponentKind::Image, std::move(name)); }
ControlDesc timer(std::string name) { return describe(ComponentKind::Timer, std::move(name)); }

FormLayout form(std::string name) {
    FormLayout f;
    f.p.name = std::move(name);
    return f;
}

}  // namespace forms
