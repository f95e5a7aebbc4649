// The windows of the list view (with its image list) and of the check list box.
#include <windows.h>

#include <commctrl.h>

#include "forms/check_list_box.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "painting.h"
#include "state.h"

namespace forms::win32 {
namespace {

// Keeps a native image list in step with an ImageList component, and the list view reads its
// handle. The list view is made with LVS_SHAREIMAGELISTS, so it does not destroy this list itself;
// this peer destroys it.
class ImageListPeer : public Peer {
public:
    explicit ImageListPeer(ImageList& images) : images_(images) { rebuild(); }
    ~ImageListPeer() override {
        if (list_) ImageList_Destroy(list_);
    }
    // Only a change of the pictures rebuilds. The index is not used, so a change to one picture
    // also rebuilds the whole list.
    void changed(Change what, int) override {
        if (what == Change::Items) rebuild();
    }
    HIMAGELIST handle() const { return list_; }

private:
    // Destroys the old list and adds the pictures in index order, so picture i of the component is
    // image i of the list and an item's imageIndex points at the same picture. The list starts
    // with room for every picture and grows by 4.
    void rebuild() {
        if (list_) ImageList_Destroy(list_);
        list_ = ImageList_Create(images_.width(), images_.height(), ILC_COLOR24 | ILC_MASK, images_.count(), 4);
        for (int i = 0; i < images_.count(); ++i) {
            const Bitmap* picture = images_.image(i).get();
            Bitmap blank;
            if (!picture || picture->width != images_.width() || picture->height != images_.height()) {
                // A missing or ill-sized picture keeps its index with an empty image.
                blank.width = images_.width(), blank.height = images_.height();
                // Three zero bytes per pixel: a 16 x 16 list gets a blank of 768 bytes.
                blank.rgb.assign(static_cast<size_t>(blank.width) * blank.height * 3, 0);
                picture = &blank;
            }
            HBITMAP mask = nullptr;
            HBITMAP bmp = makeMaskedBitmap(*picture, &mask);
            // ImageList_Add copies the bitmaps into the list, which is why both are deleted right
            // after.
            ImageList_Add(list_, bmp, mask);
            ::DeleteObject(bmp);
            ::DeleteObject(mask);
        }
    }
    ImageList& images_;
    HIMAGELIST list_ = nullptr;
};

// The report list view. The component's items are the truth; the window shows them, and a
// selection made by the user comes back to the component, which raises the change event.
class ListViewPeer : public WindowPeer {
public:
    explicit ListViewPeer(ListView& list) : WindowPeer(list), list_(list) {
        create(WC_LISTVIEWA, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS,
               WS_EX_CLIENTEDGE, "");
        // syncing_ is raised while the peer fills the window. Inserting a selected item raises
        // LVN_ITEMCHANGED, and without the flag notify would pass that to the component as a
        // choice of the user. The earlier value is restored rather than cleared.
        const bool was = syncing_;
        syncing_ = true;
        for (size_t i = 0; i < list.columns().size(); ++i) {
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            std::string caption = list.columns()[i].caption;
            // pszText takes a writable pointer, so the caption is copied into a local string
            // first.
            col.pszText = &caption[0];
            col.cx = list.columns()[i].width;
            ::SendMessageA(hwnd(), LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
        }
        columns_ = list.columns().size();
        colours();
        rebuild();
        syncing_ = was;
    }

    // Only selection changes made in the window reach the component. Moving the selection from
    // item 2 to item 5 comes as two notifications, giving selectItem(2, false) then selectItem(5,
    // true). A change of focus or of another state bit alone fails the XOR test and is dropped.
    LRESULT notify(NMHDR* header) override {
        if (header->code != LVN_ITEMCHANGED || syncing_) return 0;
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return 0;
        if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return 0;
        list_.selectItem(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
        return 0;
    }

protected:
    // Item rewrites one row in place and Items rebuilds every row. Color and Font both reset the
    // colours, because the font's colour is the only part of the font used here.
    void update(Change what, int index) override {
        switch (what) {
        case Change::Items:
            rebuild();
            break;
        case Change::Item:
            setItem(index, false);
            break;
        case Change::Color:
        case Change::Font:
            colours();
            break;
        default:
            break;
        }
    }

private:
    // The text background matches the control's colour so that text cells do not stand out. The
    // whole window is then invalidated to repaint at once.
    void colours() {
        ::SendMessageA(hwnd(), LVM_SETBKCOLOR, 0, background());
        ::SendMessageA(hwnd(), LVM_SETTEXTBKCOLOR, 0, background());
        ::SendMessageA(hwnd(), LVM_SETTEXTCOLOR, 0, colorRef(list_.font().color));
        ::InvalidateRect(hwnd(), nullptr, TRUE);
    }

    // The image list is taken from the component's ImageList peer when that peer is an
    // ImageListPeer; otherwise no list is set. All rows are deleted and reinserted in order, so
    // row i shows component item i.
    void rebuild() {
        HIMAGELIST images = nullptr;
        if (list_.images()) {
            if (auto* peer = dynamic_cast<ImageListPeer*>(list_.images()->peer())) images = peer->handle();
        }
        ::SendMessageA(hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
        ::SendMessageA(hwnd(), LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        ::SendMessageA(hwnd(), LVM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < list_.count(); ++i) setItem(i, true);
    }

    // Writes item i as a new row (insert) or over the existing row, and ignores an index outside
    // the component's items. stateMask limits the write to the selected bit, so focus and other
    // states stay as the window has them.
    void setItem(int i, bool insert) {
        if (i < 0 || i >= list_.count()) return;
        const ListItem& item = list_.item(i);
        LVITEMA lv{};
        lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
        lv.iItem = i;
        std::string caption = item.caption;
        lv.pszText = &caption[0];
        lv.iImage = item.imageIndex;
        lv.stateMask = LVIS_SELECTED;
        lv.state = item.selected ? LVIS_SELECTED : 0;
        ::SendMessageA(hwnd(), insert ? LVM_INSERTITEMA : LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&lv));
    }

    ListView& list_;
    size_t columns_ = 0;
};

// The check list: an owner-drawn list box with a check mark before each item, in columns. A click
// on the mark or the space bar toggles the item through the component.
class CheckListBoxPeer : public WindowPeer {
public:
    // The list is owner-drawn but keeps its strings, so drawItem paints each row while the list
    // box keeps the texts and handles hits and keys. With columns the list scrolls sideways;
    // otherwise it scrolls down.
    explicit CheckListBoxPeer(CheckListBox& list) : WindowPeer(list), list_(list) {
        DWORD style = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        style |= list.columns() > 0 ? (LBS_MULTICOLUMN | WS_HSCROLL) : WS_VSCROLL;
        create("LISTBOX", style, WS_EX_CLIENTEDGE, "");
        // Subclasses the window so that proc sees clicks and keys first. The list box's own
        // procedure is kept in original_ and put back by the destructor.
        original_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CheckListBoxPeer::proc)));
        // syncing_ keeps command from passing selection changes made while filling back to the
        // component.
        const bool was = syncing_;
        syncing_ = true;
        fill();
        syncing_ = was;
    }
    ~CheckListBoxPeer() override {
        ::SetWindowLongPtrA(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    }

    // A selection made in the window becomes the component's item index. LB_GETCURSEL gives -1
    // (LB_ERR) when nothing is selected.
    void command(WORD code) override {
        if (code == LBN_SELCHANGE && !syncing_) {
            list_.setItemIndex(static_cast<int>(::SendMessageA(hwnd(), LB_GETCURSEL, 0, 0)));
        }
    }

    // itemID is -1 when the list box draws focus on an empty list, and an id past the component's
    // items is skipped too. The mark is a flat check button, greyed while the control is disabled.
    // The selection highlight covers only the text, which starts 3 pixels right of the mark.
    void drawItem(const DRAWITEMSTRUCT& d) override {
        if (d.itemID == static_cast<UINT>(-1) || static_cast<int>(d.itemID) >= list_.items().count()) return;
        const int i = static_cast<int>(d.itemID);
        HDC dc = d.hDC;
        RECT r = d.rcItem;
        ::FillRect(dc, &r, brush());
        RECT box = checkBox(r);
        UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
        if (list_.checked(i)) state |= DFCS_CHECKED;
        if (!list_.enabled()) state |= DFCS_INACTIVE;
        ::DrawFrameControl(dc, &box, DFC_BUTTON, state);
        RECT text = r;
        text.left = box.right + 3;
        const bool selected = (d.itemState & ODS_SELECTED) != 0;
        if (selected) ::FillRect(dc, &text, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : colorRef(list_.font().color));
        const std::string& caption = list_.items()[i];
        ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (d.itemState & ODS_FOCUS) ::DrawFocusRect(dc, &text);
    }

protected:
    // Item refreshes the item's data and repaints only its row, and ItemIndex moves the selection.
    // Bounds recomputes the column widths, which follow the client width.
    void update(Change what, int index) override {
        switch (what) {
        case Change::Items:
            fill();
            break;
        case Change::Item:
            ::SendMessageA(hwnd(), LB_SETITEMDATA, index, list_.checked(index));
            invalidateItem(index);
            break;
        case Change::ItemIndex:
            ::SendMessageA(hwnd(), LB_SETCURSEL, list_.itemIndex(), 0);
            break;
        case Change::Bounds:
            columnWidth();
            break;
        default:
            break;
        }
    }

private:
    // Returns a 13-pixel square, 2 pixels in from the row's left and centred vertically. For a row
    // from 20 to 38 the top is 20 + (18 - 13) / 2 = 22, so the box spans 22 to 35.
    static RECT checkBox(const RECT& item) {
        const int size = 13;
        const int top = item.top + (item.bottom - item.top - size) / 2;
        return {item.left + 2, top, item.left + 2 + size, top + size};
    }

    // Repaints just one row. An index the list box does not know gives LB_ERR, and then nothing is
    // invalidated.
    void invalidateItem(int i) {
        RECT r;
        if (::SendMessageA(hwnd(), LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) != LB_ERR) {
            ::InvalidateRect(hwnd(), &r, TRUE);
        }
    }

    // Splits the client width evenly among the columns, so 300 pixels and 3 columns give 100 each.
    // Without columns nothing is set.
    void columnWidth() {
        if (list_.columns() <= 0) return;
        RECT r;
        ::GetClientRect(hwnd(), &r);
        ::SendMessageA(hwnd(), LB_SETCOLUMNWIDTH, (r.right - r.left) / list_.columns(), 0);
    }

    // Redraw is off while the list is emptied and refilled, so it is painted once, by the
    // invalidation at the end. LB_SETITEMHEIGHT with index 0 sets the one shared height of all
    // rows of a fixed owner-drawn list.
    void fill() {
        ::SendMessageA(hwnd(), WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(hwnd(), LB_RESETCONTENT, 0, 0);
        ::SendMessageA(hwnd(), LB_SETITEMHEIGHT, 0, list_.itemHeight());
        for (int i = 0; i < list_.items().count(); ++i) {
            ::SendMessageA(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list_.items()[i].c_str()));
            // The check mark is also the item's data, for a reader outside the program.
            ::SendMessageA(hwnd(), LB_SETITEMDATA, i, list_.checked(i));
        }
        ::SendMessageA(hwnd(), LB_SETCURSEL, list_.itemIndex(), 0);
        columnWidth();
        ::SendMessageA(hwnd(), WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hwnd(), nullptr, TRUE);
    }

    // The item whose check mark lies under a point of the window; -1 for none.
    int markAt(int x, int y) {
        // LB_ITEMFROMPOINT packs the nearest item in the low word, and the high word is nonzero
        // when the point lies outside the items.
        const LRESULT hit = ::SendMessageA(hwnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
        if (HIWORD(hit)) return -1;   // outside every item
        const int i = LOWORD(hit);
        RECT r;
        if (::SendMessageA(hwnd(), LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) == LB_ERR) return -1;
        const RECT box = checkBox(r);
        // The mark's hit area runs from the row's left edge to 2 pixels past the box. For a row
        // starting at 0 the box ends at 15, so x from 0 to 16 counts.
        return x >= r.left && x < box.right + 2 && y >= r.top && y < r.bottom ? i : -1;
    }

    // Without a peer the message goes to DefWindowProcA. The item to toggle is found before the
    // list box handles the message and toggled after it, so the list box's own selection change
    // has already happened. For the space bar that item is the one selected before the key.
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<CheckListBoxPeer*>(peerOf(window));
        if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
        int toggled = -1;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            // Mouse coordinates are signed 16-bit values, hence the short casts.
            toggled = self->markAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
            toggled = self->list_.itemIndex();
        }
        const LRESULT result = ::CallWindowProcA(self->original_, window, message, wParam, lParam);
        // The toggle runs inside guarded so that no exception unwinds through the window system.
        if (toggled >= 0) guarded([&] { self->list_.toggle(toggled); });
        return result;
    }

    CheckListBox& list_;
    WNDPROC original_ = nullptr;
};

}  // namespace

// Factories that give each component kind its own peer.
std::unique_ptr<Peer> makeListViewPeer(ListView& list) { return std::make_unique<ListViewPeer>(list); }
std::unique_ptr<Peer> makeImageListPeer(ImageList& images) { return std::make_unique<ImageListPeer>(images); }
std::unique_ptr<Peer> makeCheckListBoxPeer(CheckListBox& list) {
    return std::make_unique<CheckListBoxPeer>(list);
}

}  // namespace forms::win32
