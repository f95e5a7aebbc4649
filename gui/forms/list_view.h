// A report list view with one column, images from an image list and single selection.
// OnChange fires whenever an item's selection state, caption or image changes; adding, removing
// or clearing items does not fire it.
#pragma once

#include <string>
#include <vector>

#include "component.h"

namespace forms {

class ImageList;

struct ListItem {
    std::string caption;
    int imageIndex = -1;
    bool selected = false;
};

struct ListColumn {
    std::string caption;
    int width = 50;
};

class ListView : public Control {
public:
    ListView(Form* owner, std::string name, Control* parent);
    bool hasEvent(EventKind k) const override { return k == EventKind::Change; }
    bool tabStop() const override { return true; }

    const std::vector<ListColumn>& columns() const { return columns_; }
    void addColumn(ListColumn c);

    ImageList* images() const { return images_; }
    void setImages(ImageList* list);

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r) { readOnly_ = r; }

    int count() const { return static_cast<int>(items_.size()); }
    const ListItem& item(int i) const { return items_.at(static_cast<size_t>(i)); }
    int add(std::string caption);
    void clear();

    void setCaption(int i, std::string caption);
    void setImageIndex(int i, int image);
    // Selects item i alone; -1 selects none.
    void setSelectedIndex(int i);
    int selectedIndex() const;   // -1 for none

    // What a click of the user does: on an item selects it, on the empty part (-1) selects none.
    void clickItem(int i) { setSelectedIndex(i); }
    // One item's selection as the window system reports it: selecting an item drops the old
    // selection first; dropping an item's selection leaves the others alone.
    void selectItem(int i, bool selected);

private:
    void setSelected(int i, bool selected);

    std::vector<ListColumn> columns_;
    std::vector<ListItem> items_;
    ImageList* images_ = nullptr;
    bool readOnly_ = false;
};

}  // namespace forms
