/*
 * Implements the setters and user actions of the plain controls and of the image list and timer.
 * Nearly every setter returns early when the value is unchanged, then stores it and calls
 * changed() with a Change kind, so assigning an equal value produces no notification; setGlyphs
 * and setPicture notify on every call. Button and SpeedButton clicks fire Click only while
 * enabled(), and ComboBox::choose fires Change after selecting. A TabSheet registers itself with
 * its PageControl as it is constructed, and the PageControl hides every page but the active one
 * whenever the active index changes.
 */
#include "controls.h"

#include "form.h"

namespace forms {

Label::Label(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::Label, owner, std::move(name), parent) {}

void Label::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

void Label::setAlignment(Alignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    changed(Change::Alignment);
}

void Label::setTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    // Transparency is reported as a Color change because it decides which background the label
    // shows.
    changed(Change::Color);
}

Edit::Edit(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::Edit, owner, std::move(name), parent) {
    setColor(clWindow);
}

void Edit::setText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    changed(Change::Text);
}

void Edit::setReadOnly(bool r) {
    if (r == readOnly_) return;
    readOnly_ = r;
    changed(Change::ReadOnly);
}

ComboBox::ComboBox(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::ComboBox, owner, std::move(name), parent), items_([this] {
          // Runs on every change to the item list: if the list shrinks below the selection, for
          // example index 3 after the list is cleared to 0 items, the selection drops to -1
          // without a separate ItemIndex notification.
          if (itemIndex_ >= items_.count()) itemIndex_ = -1;
          changed(Change::Items);
      }) {
    setColor(clWindow);
}

void ComboBox::setItemIndex(int i) {
    // Any out-of-range index, such as 5 with 3 items or -7, becomes -1 before the equality check,
    // so an invalid index while nothing is selected changes nothing.
    if (i < 0 || i >= items_.count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    changed(Change::ItemIndex);
}

std::string ComboBox::text() const { return itemIndex_ >= 0 ? items_[itemIndex_] : std::string(); }

// Change fires even when the index was already i and setItemIndex returned early.
void ComboBox::choose(int i) {
    setItemIndex(i);
    fire(EventKind::Change);
}

Memo::Memo(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::Memo, owner, std::move(name), parent),
      lines_([this] { changed(Change::Lines); }) {
    setColor(clWindow);
}

Button::Button(Form* owner, std::string name, Control* parent, ComponentKind kind)
    : Control(kind, owner, std::move(name), parent) {}

void Button::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

void Button::click() {
    // Nothing is applied while enabled() is false: neither the form's modal result nor the Click
    // event.
    if (!enabled()) return;
    // As the class library did: the form's modal result is set before the handler runs.
    if (modalResult_ != mrNone && owner()) owner()->setModalResult(modalResult_);
    // Click fires after the form's result is set, so a handler can read it or set another.
    fire(EventKind::Click);
}

BitBtn::BitBtn(Form* owner, std::string name, Control* parent)
    : Button(owner, std::move(name), parent, ComponentKind::BitBtn) {
    // The layout builder sets nothing else on a BitBtn, so these constructor values are the ones
    // it keeps.
    setCaption("OK");
    setDefault(true);
    setModalResult(mrOk);
}

SpeedButton::SpeedButton(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::SpeedButton, owner, std::move(name), parent) {}

void SpeedButton::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

void SpeedButton::setHint(std::string h) {
    if (h == hint_) return;
    hint_ = std::move(h);
    changed(Change::Hint);
}

// No equality check here: passing the same handles again still notifies.
void SpeedButton::setGlyphs(PictureHandle enabled, PictureHandle disabled) {
    glyph_ = std::move(enabled);
    disabledGlyph_ = std::move(disabled);
    changed(Change::Glyph);
}

void SpeedButton::click() {
    // Unlike Button, a speed button never touches the form's modal result.
    if (enabled()) fire(EventKind::Click);
}

GroupBox::GroupBox(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::GroupBox, owner, std::move(name), parent) {}

void GroupBox::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

PageControl::PageControl(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::PageControl, owner, std::move(name), parent) {}

void PageControl::addPage(TabSheet* page) {
    pages_.push_back(page);
    // The first page shows until another is chosen.
    if (active_ < 0) active_ = 0;
    // Only the active page is visible: the first page added sees 0 == 0 and shows, while the third
    // sees 2 != 0 and is hidden.
    page->setVisible(pageCount() - 1 == active_);
    changed(Change::Items);
}

void PageControl::setActivePageIndex(int i) {
    // An out-of-range index or the current one returns without hiding anything or notifying.
    if (i < 0 || i >= pageCount() || i == active_) return;
    active_ = i;
    // The pages that do not show are hidden, so their controls do not show either.
    for (int p = 0; p < pageCount(); ++p) {
        if (p != i) page(p).setVisible(false);
    }
    page(i).setVisible(true);
    changed(Change::ActivePage);
}

void PageControl::selectNextPage(bool forward) {
    if (pageCount() == 0) return;
    // Going back adds pageCount() - 1 rather than subtracting 1, keeping the sum non-negative:
    // with 3 pages, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0. With
    // one page the result equals the active index and nothing happens.
    setActivePageIndex((active_ + (forward ? 1 : pageCount() - 1)) % pageCount());
}

TabSheet::TabSheet(Form* owner, std::string name, PageControl* parent)
    : Control(ComponentKind::TabSheet, owner, std::move(name), parent) {
    // Registration happens during construction, so page order is construction order.
    parent->addPage(this);
}

void TabSheet::setCaption(std::string c) {
    if (c == caption_) return;
    caption_ = std::move(c);
    changed(Change::Text);
}

// The cast holds because the constructor only accepts a PageControl as parent.
PageControl& TabSheet::pageControl() const { return *static_cast<PageControl*>(parent()); }

int TabSheet::pageIndex() const {
    const PageControl& pc = pageControl();
    for (int i = 0; i < pc.pageCount(); ++i) {
        // Matched by address; -1 when the page control does not list this sheet.
        if (&pc.page(i) == this) return i;
    }
    return -1;
}

Image::Image(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::Image, owner, std::move(name), parent) {}

void Image::setPicture(PictureHandle p) {
    picture_ = std::move(p);
    changed(Change::Picture);
}

void Image::setStretch(bool s) {
    if (s == stretch_) return;
    stretch_ = s;
    // Stretching and transparency are both reported as Picture changes.
    changed(Change::Picture);
}

void Image::setTransparent(bool t) {
    if (t == transparent_) return;
    transparent_ = t;
    changed(Change::Picture);
}

ImageList::ImageList(Form* owner, std::string name)
    : Component(ComponentKind::ImageList, owner, std::move(name)) {}

int ImageList::add(PictureHandle p) {
    images_.push_back(std::move(p));
    changed(Change::Items);
    // The new image's index: the first add returns 0.
    return count() - 1;
}

Timer::Timer(Form* owner, std::string name) : Component(ComponentKind::Timer, owner, std::move(name)) {}

void Timer::setInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    // Interval and enabled changes both report Change::Timer, which the headless backend treats as
    // a restart of the schedule.
    changed(Change::Timer);
}

void Timer::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    changed(Change::Timer);
}

}  // namespace forms
