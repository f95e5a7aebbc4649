/*
 * Keeps a list view's columns, items and selection as plain state and reports each change to the
 * Control base with changed(): Change::Items for the whole list, Change::Item plus the index for
 * one item. The per-item setters return early on an unchanged value, so a no-op fires neither
 * changed() nor Change.
 */
#include "list_view.h"

namespace forms {

ListView::ListView(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::ListView, owner, std::move(name), parent) {
    setColor(clWindow);
}

void ListView::addColumn(ListColumn c) {
    columns_.push_back(std::move(c));
    changed(Change::Items);
}

void ListView::setImages(ImageList* list) {
    images_ = list;
    changed(Change::Items);
}

int ListView::add(std::string caption) {
    items_.push_back({std::move(caption), -1, false});
    changed(Change::Items);
    return count() - 1;
}

void ListView::clear() {
    if (items_.empty()) return;
    items_.clear();
    changed(Change::Items);
}

void ListView::setCaption(int i, std::string caption) {
    // A bad index, negative included, makes at() throw std::out_of_range.
    ListItem& it = items_.at(static_cast<size_t>(i));
    if (it.caption == caption) return;
    it.caption = std::move(caption);
    changed(Change::Item, i);
    fire(EventKind::Change);
}

void ListView::setImageIndex(int i, int image) {
    ListItem& it = items_.at(static_cast<size_t>(i));
    if (it.imageIndex == image) return;
    it.imageIndex = image;
    changed(Change::Item, i);
    fire(EventKind::Change);
}

void ListView::setSelected(int i, bool selected) {
    ListItem& it = items_.at(static_cast<size_t>(i));
    if (it.selected == selected) return;
    it.selected = selected;
    changed(Change::Item, i);
    fire(EventKind::Change);
}

// Indexes past the end become -1, and negative ones fail the last check, so both select none.
// Example: with item 1 selected, setSelectedIndex(2) fires Change twice, once for dropping 1 and
// then once for selecting 2.
void ListView::setSelectedIndex(int i) {
    if (i >= count()) i = -1;
    // The old selection goes first, so a handler then sees no item selected, as with the window
    // system's notifications.
    for (int k = 0; k < count(); ++k) {
        if (k != i && items_[static_cast<size_t>(k)].selected) setSelected(k, false);
    }
    if (i >= 0 && i < count()) setSelected(i, true);
}

void ListView::selectItem(int i, bool selected) {
    if (i < 0 || i >= count()) return;
    if (selected) {
        setSelectedIndex(i);
    } else {
        setSelected(i, false);
    }
}

// The public paths keep at most one item selected, so the first one found is the selection.
int ListView::selectedIndex() const {
    for (int k = 0; k < count(); ++k) {
        if (items_[static_cast<size_t>(k)].selected) return k;
    }
    return -1;
}

}  // namespace forms
