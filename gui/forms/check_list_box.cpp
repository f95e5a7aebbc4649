/*
 * Holds a check list's items, their marks and the current item, and reports each real change to
 * the peer. The item list's change callback keeps the marks and the current item in step with the
 * item count.
 */
#include "check_list_box.h"

namespace forms {

CheckListBox::CheckListBox(Form* owner, std::string name, Control* parent)
    : Control(ComponentKind::CheckListBox, owner, std::move(name), parent),
      items_([this] { itemsChanged(); }) {
    setColor(clWindow);
}

void CheckListBox::itemsChanged() {
    // Items keep their marks by position; new items come unchecked.
    checked_.resize(static_cast<size_t>(items_.count()), false);
    // A current item that falls past the shortened list becomes -1.
    if (itemIndex_ >= items_.count()) itemIndex_ = -1;
    changed(Change::Items);
}

void CheckListBox::setChecked(int i, bool c) {
    // at() throws std::out_of_range for an index outside the items.
    if (checked_.at(static_cast<size_t>(i)) == c) return;
    checked_[static_cast<size_t>(i)] = c;
    changed(Change::Item, i);
}

void CheckListBox::setItemIndex(int i) {
    if (i < 0 || i >= items_.count()) i = -1;
    if (i == itemIndex_) return;
    itemIndex_ = i;
    changed(Change::ItemIndex);
}

void CheckListBox::setColumns(int c) {
    if (c == columns_) return;
    columns_ = c;
    changed(Change::Items);
}

void CheckListBox::setItemHeight(int h) {
    if (h == itemHeight_) return;
    itemHeight_ = h;
    changed(Change::Items);
}

void CheckListBox::toggle(int i) {
    // A disabled list or an out-of-range index does nothing. Otherwise OnClickCheck fires only
    // after the item is current and its mark has flipped.
    if (!enabled() || i < 0 || i >= items_.count()) return;
    setItemIndex(i);
    setChecked(i, !checked(i));
    fire(EventKind::ClickCheck);
}

}  // namespace forms
