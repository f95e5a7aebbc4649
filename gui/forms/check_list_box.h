// A list of items with check marks, laid out in columns. The user's toggle of an item makes it the
// current item, flips its mark and then raises OnClickCheck.
#pragma once

#include <string>
#include <vector>

#include "component.h"
#include "string_list.h"

namespace forms {

class CheckListBox : public Control {
public:
    CheckListBox(Form* owner, std::string name, Control* parent);
    bool hasEvent(EventKind k) const override { return k == EventKind::ClickCheck; }
    bool tabStop() const override { return true; }

    StringList& items() { return items_; }
    const StringList& items() const { return items_; }

    bool checked(int i) const { return checked_.at(static_cast<size_t>(i)); }
    void setChecked(int i, bool c);

    int itemIndex() const { return itemIndex_; }   // the current item, -1 for none
    void setItemIndex(int i);

    int columns() const { return columns_; }
    void setColumns(int c);
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int h);

    // The user toggles item i's check mark (a click on the mark, or the space bar).
    void toggle(int i);

private:
    void itemsChanged();

    StringList items_;
    std::vector<bool> checked_;
    int itemIndex_ = -1;
    int columns_ = 0;
    int itemHeight_ = 16;
};

}  // namespace forms
