// A form's layout as data: the form's own settings and a table of control descriptions, each with
// its parent, texts, place, size, font, colours, pictures and event bindings by handler name.
// A window's layout file reads like a form description:
//
//   const forms::FormLayout kLayout = forms::form("Form_Example")
//       .caption("Example").outerSize(300, 200).centredOnScreen().dialogBorder()
//       .onShow("FormShow")
//       .controls({
//           forms::label("Label1").at(8, 8).caption("Name : "),
//           forms::edit("Edit_Name").at(60, 6, 120, 21).readOnly().color(forms::clLime).bold(),
//           forms::timer("Timer1").interval(200).onTimer("Timer1Timer"),
//       });
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "component.h"
#include "list_view.h"

namespace forms {

enum class BorderStyle {
    Dialog,       // title bar with the system menu and close box only; fixed size
    ToolWindow,   // small title bar without a system menu, so no buttons; fixed size
    Sizeable,     // resizable, with the close, minimise and maximise boxes
};

enum class FormPosition { Designed, ScreenCenter, MainFormCenter };

using EventBinding = std::pair<EventKind, std::string>;

struct ControlDesc {
    struct Props {
        ComponentKind kind = ComponentKind::Label;
        std::string name;
        std::string parent;   // empty: the form itself
        Bounds bounds;
        bool sized = false;   // false: a label sizes itself to its caption
        bool alignClient = false;
        std::string caption;  // label, buttons, group box, tab sheet
        std::string text;     // edit
        std::string hint;
        std::optional<Color> color;
        std::optional<std::string> fontName;
        std::optional<int> fontHeight;
        std::optional<bool> fontBold;
        std::optional<Color> fontColor;
        bool visible = true;
        bool enabled = true;
        bool readOnly = false;
        bool transparent = false;
        bool stretch = false;
        Alignment alignment = Alignment::Left;
        ScrollBars scrollBars = ScrollBars::None;   // memo
        std::vector<std::string> items;   // combo box, check list box
        int itemIndex = -1;
        int columns = 0;                  // check list box
        int itemHeight = 0;               // check list box
        std::vector<ListColumn> listColumns;
        std::string images;               // list view: the image list's name
        std::vector<std::string> pictures;   // image: its picture; image list: its images
        std::string glyph, disabledGlyph;    // speed button
        int imageWidth = 16, imageHeight = 16;   // image list
        uint32_t interval = 1000;         // timer
        int activePage = 0;               // page control
        std::vector<EventBinding> events;
    };
    Props p;

    ControlDesc& in(std::string parentName) { p.parent = std::move(parentName); return *this; }
    ControlDesc& at(int left, int top) { p.bounds.left = left, p.bounds.top = top; return *this; }
    ControlDesc& at(int left, int top, int width, int height) {
        p.bounds = {left, top, width, height};
        p.sized = true;
        return *this;
    }
    ControlDesc& fillParent() { p.alignClient = true; return *this; }
    ControlDesc& caption(std::string c) { p.caption = std::move(c); return *this; }
    ControlDesc& text(std::string t) { p.text = std::move(t); return *this; }
    ControlDesc& hint(std::string h) { p.hint = std::move(h); return *this; }
    ControlDesc& color(Color c) { p.color = c; return *this; }
    ControlDesc& font(std::string name, int height) { p.fontName = std::move(name), p.fontHeight = height; return *this; }
    ControlDesc& fontSize(int height) { p.fontHeight = height; return *this; }
    ControlDesc& bold() { p.fontBold = true; return *this; }
    ControlDesc& textColor(Color c) { p.fontColor = c; return *this; }
    ControlDesc& hidden() { p.visible = false; return *this; }
    ControlDesc& disabled() { p.enabled = false; return *this; }
    ControlDesc& readOnly() { p.readOnly = true; return *this; }
    ControlDesc& transparent() { p.transparent = true; return *this; }
    ControlDesc& stretch() { p.stretch = true; return *this; }
    ControlDesc& centred() { p.alignment = Alignment::Center; return *this; }
    ControlDesc& scrollBars(ScrollBars s) { p.scrollBars = s; return *this; }
    ControlDesc& items(std::vector<std::string> i) { p.items = std::move(i); return *this; }
    ControlDesc& selected(int index) { p.itemIndex = index; return *this; }
    ControlDesc& columns(int c) { p.columns = c; return *this; }
    ControlDesc& itemHeight(int h) { p.itemHeight = h; return *this; }
    ControlDesc& column(std::string c, int width) { p.listColumns.push_back({std::move(c), width}); return *this; }
    ControlDesc& images(std::string imageList) { p.images = std::move(imageList); return *this; }
    ControlDesc& picture(std::string name) { p.pictures = {std::move(name)}; return *this; }
    ControlDesc& pictures(std::vector<std::string> names) { p.pictures = std::move(names); return *this; }
    ControlDesc& imageSize(int w, int h) { p.imageWidth = w, p.imageHeight = h; return *this; }
    ControlDesc& glyphs(std::string enabledPicture, std::string disabledPicture) {
        p.glyph = std::move(enabledPicture), p.disabledGlyph = std::move(disabledPicture);
        return *this;
    }
    ControlDesc& interval(uint32_t ms) { p.interval = ms; return *this; }
    ControlDesc& activePage(int i) { p.activePage = i; return *this; }
    ControlDesc& on(EventKind e, std::string handler) { p.events.emplace_back(e, std::move(handler)); return *this; }
    ControlDesc& onClick(std::string h) { return on(EventKind::Click, std::move(h)); }
    ControlDesc& onChange(std::string h) { return on(EventKind::Change, std::move(h)); }
    ControlDesc& onClickCheck(std::string h) { return on(EventKind::ClickCheck, std::move(h)); }
    ControlDesc& onTimer(std::string h) { return on(EventKind::Timer, std::move(h)); }
};

ControlDesc label(std::string name);
ControlDesc edit(std::string name);
ControlDesc comboBox(std::string name);      // a drop-down list
ControlDesc memo(std::string name);
ControlDesc listView(std::string name);      // report view, one selection
ControlDesc imageList(std::string name);
ControlDesc checkListBox(std::string name);
ControlDesc button(std::string name);
ControlDesc speedButton(std::string name);
ControlDesc okButton(std::string name);      // the OK glyph button
ControlDesc groupBox(std::string name);
ControlDesc pageControl(std::string name);
ControlDesc tabSheet(std::string name);      // give the page control as its parent with in()
ControlDesc image(std::string name);
ControlDesc timer(std::string name);

struct FormLayout {
    struct Props {
        std::string name;
        std::string caption;
        Bounds bounds;
        bool clientSized = false;   // the size is the client area's rather than the window's
        FormPosition position = FormPosition::Designed;
        BorderStyle border = BorderStyle::Sizeable;
        Color color = clBtnFace;
        Font font;
        std::vector<EventBinding> events;
        std::vector<ControlDesc> controls;
    };
    Props p;

    FormLayout& caption(std::string c) { p.caption = std::move(c); return *this; }
    FormLayout& outerSize(int w, int h) { p.bounds.width = w, p.bounds.height = h, p.clientSized = false; return *this; }
    FormLayout& clientSize(int w, int h) { p.bounds.width = w, p.bounds.height = h, p.clientSized = true; return *this; }
    FormLayout& at(int left, int top) { p.bounds.left = left, p.bounds.top = top, p.position = FormPosition::Designed; return *this; }
    FormLayout& centredOnScreen() { p.position = FormPosition::ScreenCenter; return *this; }
    FormLayout& centredOnMainForm() { p.position = FormPosition::MainFormCenter; return *this; }
    FormLayout& dialogBorder() { p.border = BorderStyle::Dialog; return *this; }
    FormLayout& toolWindowBorder() { p.border = BorderStyle::ToolWindow; return *this; }
    FormLayout& sizeableBorder() { p.border = BorderStyle::Sizeable; return *this; }
    FormLayout& color(Color c) { p.color = c; return *this; }
    FormLayout& font(std::string name, int height) { p.font.name = std::move(name), p.font.height = height; return *this; }
    FormLayout& onShow(std::string h) { p.events.emplace_back(EventKind::Show, std::move(h)); return *this; }
    FormLayout& onActivate(std::string h) { p.events.emplace_back(EventKind::Activate, std::move(h)); return *this; }
    FormLayout& onClose(std::string h) { p.events.emplace_back(EventKind::Close, std::move(h)); return *this; }
    FormLayout& controls(std::vector<ControlDesc> c) { p.controls = std::move(c); return *this; }
};

FormLayout form(std::string name);

}  // namespace forms
