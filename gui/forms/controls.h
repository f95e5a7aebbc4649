// The plain controls: texts, buttons, containers, pictures, and the two non-visual components
// (image list and timer). Each keeps its state as properties; setters tell the peer what changed.
#pragma once

#include <string>
#include <vector>

#include "component.h"
#include "picture.h"
#include "string_list.h"

namespace forms {

// Modal results, as the class library numbered them (and as the window system numbers its buttons).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

class Label : public Control {
public:
    Label(Form* owner, std::string name, Control* parent);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    // A transparent label shows its parent's background instead of its own colour.
    bool transparent() const { return transparent_; }
    void setTransparent(bool t);
    // Sized to its caption when the layout gives no size.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a) { autoSize_ = a; }

private:
    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    bool transparent_ = false;
    bool autoSize_ = false;
};

class Edit : public Control {
public:
    Edit(Form* owner, std::string name, Control* parent);
    bool tabStop() const override { return true; }
    const std::string& text() const { return text_; }
    void setText(std::string t);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r);

private:
    std::string text_;
    bool readOnly_ = false;
};

// A drop-down list: choice only, no typing. OnChange fires when the user chooses an item.
class ComboBox : public Control {
public:
    ComboBox(Form* owner, std::string name, Control* parent);
    bool hasEvent(EventKind k) const override { return k == EventKind::Change; }
    bool tabStop() const override { return true; }

    StringList& items() { return items_; }
    const StringList& items() const { return items_; }
    int itemIndex() const { return itemIndex_; }   // -1 for none
    void setItemIndex(int i);                      // out of range selects none
    std::string text() const;                      // the chosen item's text, empty for none
    // The user chooses item i: it becomes the item index and OnChange fires.
    void choose(int i);

private:
    StringList items_;
    int itemIndex_ = -1;
};

class Memo : public Control {
public:
    Memo(Form* owner, std::string name, Control* parent);
    bool tabStop() const override { return true; }
    StringList& lines() { return lines_; }
    const StringList& lines() const { return lines_; }
    std::string text() const { return lines_.joined("\r\n"); }
    // Set by the layout, before the memo has a window: none unless the layout asks.
    ScrollBars scrollBars() const { return scrollBars_; }
    void setScrollBars(ScrollBars s) { scrollBars_ = s; }

private:
    StringList lines_;
    ScrollBars scrollBars_ = ScrollBars::None;
};

class Button : public Control {
public:
    Button(Form* owner, std::string name, Control* parent, ComponentKind kind = ComponentKind::Button);
    bool hasEvent(EventKind k) const override { return k == EventKind::Click; }
    bool tabStop() const override { return true; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    // The default button is pressed by the Enter key.
    bool isDefault() const { return default_; }
    void setDefault(bool d) { default_ = d; }
    // A button with a modal result ends its form's modal run with it when clicked.
    int modalResult() const { return modalResult_; }
    void setModalResult(int r) { modalResult_ = r; }
    // A click by the user: nothing happens while the button is disabled or hidden.
    void click();

private:
    std::string caption_;
    bool default_ = false;
    int modalResult_ = mrNone;
};

// The OK glyph button: caption "OK", a green tick, the default button, modal result OK.
class BitBtn : public Button {
public:
    BitBtn(Form* owner, std::string name, Control* parent);
};

// A flat button with a hint shown on hover and a picture while enabled and another while disabled.
class SpeedButton : public Control {
public:
    SpeedButton(Form* owner, std::string name, Control* parent);
    bool hasEvent(EventKind k) const override { return k == EventKind::Click; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    const std::string& hint() const { return hint_; }
    void setHint(std::string h);
    const PictureHandle& glyph() const { return glyph_; }
    const PictureHandle& disabledGlyph() const { return disabledGlyph_; }
    void setGlyphs(PictureHandle enabled, PictureHandle disabled);
    // The picture it shows now.
    const PictureHandle& currentGlyph() const { return enabled() ? glyph_ : disabledGlyph_; }
    void click();

private:
    std::string caption_;
    std::string hint_;
    PictureHandle glyph_;
    PictureHandle disabledGlyph_;
};

class GroupBox : public Control {
public:
    GroupBox(Form* owner, std::string name, Control* parent);
    bool isContainer() const override { return true; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);

private:
    std::string caption_;
};

class TabSheet;

// Pages of which one shows at a time; the pages are its TabSheet children, in layout order. Its
// tabs take the focus, ahead of the controls of the page that shows.
class PageControl : public Control {
public:
    PageControl(Form* owner, std::string name, Control* parent);
    bool isContainer() const override { return true; }
    bool tabStop() const override { return true; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    TabSheet& page(int i) const { return *pages_.at(static_cast<size_t>(i)); }
    int activePageIndex() const { return active_; }
    void setActivePageIndex(int i);
    // Shows the next page (or the previous one), round from the last page to the first.
    void selectNextPage(bool forward);

private:
    friend class TabSheet;
    void addPage(TabSheet* page);
    std::vector<TabSheet*> pages_;
    int active_ = -1;
};

class TabSheet : public Control {
public:
    TabSheet(Form* owner, std::string name, PageControl* parent);
    bool isContainer() const override { return true; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    PageControl& pageControl() const;
    int pageIndex() const;

private:
    std::string caption_;
};

class Image : public Control {
public:
    Image(Form* owner, std::string name, Control* parent);
    const PictureHandle& picture() const { return picture_; }
    void setPicture(PictureHandle p);
    bool stretch() const { return stretch_; }
    void setStretch(bool s);
    bool transparent() const { return transparent_; }
    void setTransparent(bool t);

private:
    PictureHandle picture_;
    bool stretch_ = false;
    bool transparent_ = false;
};

class ImageList : public Component {
public:
    ImageList(Form* owner, std::string name);
    int width() const { return width_; }
    int height() const { return height_; }
    void setSize(int w, int h) { width_ = w, height_ = h; }
    int count() const { return static_cast<int>(images_.size()); }
    const PictureHandle& image(int i) const { return images_.at(static_cast<size_t>(i)); }
    int add(PictureHandle p);

private:
    int width_ = 16, height_ = 16;
    std::vector<PictureHandle> images_;
};

// Ticks every `interval` ms while enabled. Switching it off and on again (also inside its own tick)
// or changing the interval starts the interval afresh.
class Timer : public Component {
public:
    Timer(Form* owner, std::string name);
    bool hasEvent(EventKind k) const override { return k == EventKind::Timer; }
    uint32_t interval() const { return interval_; }
    void setInterval(uint32_t ms);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Counts only while enabled with a non-zero interval.
    bool running() const { return enabled_ && interval_ > 0; }
    // The backend's tick.
    void tick() { fire(EventKind::Timer); }

private:
    uint32_t interval_ = 1000;
    bool enabled_ = true;
};

}  // namespace forms
