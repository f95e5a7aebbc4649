// The windows of labels, edits, memos, buttons, combo boxes, group boxes, pages and pictures.
#include <windows.h>

#include <commctrl.h>

#include "forms/check_list_box.h"
#include "forms/form.h"
#include "forms/list_view.h"
#include "painting.h"
#include "state.h"

namespace forms::win32 {

// Measures on a screen device context with the state's font selected. The width comes from the
// text extent, but the height is the font's full tmHeight, so it does not depend on the text. The
// previous font is selected back before the context is released.
SIZE textSize(const std::string& text, const Font& font) {
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, state().font(font));
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    size.cy = tm.tmHeight;
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
}

namespace {

// Reads into a buffer one longer than the reported length, which leaves room for the terminating
// zero. It then trims to the count actually copied, so a zero or failed read gives an empty
// string.
std::string windowText(HWND w) {
    const int n = ::GetWindowTextLengthA(w);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    const int got = ::GetWindowTextA(w, &text[0], n + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// An unchanged value makes no SetWindowText call at all, so an edit window gets no EN_CHANGE
// notification for it.
void setWindowText(HWND w, const std::string& text) {
    if (windowText(w) != text) ::SetWindowTextA(w, text.c_str());
}

// Any value other than Center or Right maps to SS_LEFT.
DWORD alignmentStyle(Alignment a) {
    switch (a) {
    case Alignment::Center: return SS_CENTER;
    case Alignment::Right: return SS_RIGHT;
    default: return SS_LEFT;
    }
}

// Shows a label as a static window; SS_NOPREFIX keeps an ampersand in the caption as plain text.
class LabelPeer : public WindowPeer {
public:
    explicit LabelPeer(Label& label) : WindowPeer(label), label_(label) {
        create("STATIC", SS_NOPREFIX | alignmentStyle(label.alignment()), 0, label.caption());
        // fit runs before place, so an autoSize label gets its first placement at the measured
        // caption size.
        fit();
        place();
    }
    // A transparent label sets its font colour and the transparent background mode, then returns
    // the parent's brush so the parent shows around the glyphs. Otherwise the base peer answers.
    HBRUSH ctlColor(HDC dc) override {
        if (!label_.transparent()) return WindowPeer::ctlColor(dc);
        ::SetTextColor(dc, colorRef(label_.font().color));
        ::SetBkMode(dc, TRANSPARENT);
        return parentBrush();
    }

protected:
    void update(Change what, int) override {
        switch (what) {
        case Change::Text:
            setWindowText(hwnd(), label_.caption());
            fit();
            break;
        case Change::Font:
            fit();
            break;
        case Change::Alignment: {
            // Clears only the static type bits, which hold the alignment values, and keeps the
            // rest of the style. It then ORs in the new alignment and invalidates the window,
            // because a changed style alone does not redraw it.
            LONG_PTR style = ::GetWindowLongPtrA(hwnd(), GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK);
            ::SetWindowLongPtrA(hwnd(), GWL_STYLE, style | alignmentStyle(label_.alignment()));
            ::InvalidateRect(hwnd(), nullptr, TRUE);
            break;
        }
        default:
            break;
        }
    }

private:
    // A label without a designed size takes its caption's.
    void fit() {
        if (!label_.autoSize()) return;
        const SIZE s = textSize(label_.caption(), label_.font());
        // Keeps left and top and replaces only width and height. For example, a caption measuring
        // 42 by 13 at (8, 16) gives the bounds {8, 16, 42, 13}.
        label_.setBounds({label_.left(), label_.top(), static_cast<int>(s.cx), static_cast<int>(s.cy)});
    }
    Label& label_;
};

class EditPeer : public WindowPeer {
public:
    // A single-line edit that scrolls sideways as the text grows. The model's text goes to the
    // window on Text changes, and user edits come back through EN_CHANGE.
    explicit EditPeer(Edit& edit) : WindowPeer(edit), edit_(edit) {
        create("EDIT", ES_AUTOHSCROLL | (edit.readOnly() ? ES_READONLY : 0), WS_EX_CLIENTEDGE,
               edit.text());
    }
    void command(WORD code) override {
        // An EN_CHANGE that arrives while syncing_ is set is ignored, so only changes made outside
        // a peer's own syncing write reach the model.
        if (code == EN_CHANGE && !syncing_) edit_.setText(windowText(hwnd()));
    }

protected:
    void update(Change what, int) override {
        if (what == Change::Text) setWindowText(hwnd(), edit_.text());
        // The model's flag is passed as wParam, which sets or clears read-only on the existing
        // window.
        if (what == Change::ReadOnly) ::SendMessageA(hwnd(), EM_SETREADONLY, edit_.readOnly(), 0);
    }

private:
    Edit& edit_;
};

// None, and any value not listed, gives no scroll bar style.
DWORD scrollBarStyle(ScrollBars s) {
    switch (s) {
    case ScrollBars::Horizontal: return WS_HSCROLL;
    case ScrollBars::Vertical: return WS_VSCROLL;
    case ScrollBars::Both: return WS_HSCROLL | WS_VSCROLL;
    default: return 0;
    }
}

// The lines of a memo reach the window once the handler that wrote them has finished, so a pane
// rewritten line by line every 10 ms is set once per refresh.
class MemoPeer : public WindowPeer {
public:
    // Scroll bars and multi-line behaviour are fixed by the style chosen at creation.
    explicit MemoPeer(Memo& memo) : WindowPeer(memo), memo_(memo) {
        create("EDIT", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | scrollBarStyle(memo.scrollBars()),
               WS_EX_CLIENTEDGE, memo.text());
    }
    // Splits the window text on CRLF pairs into lines, then replaces the whole list in one assign.
    // A trailing CRLF yields a final empty line: "a\r\nb\r\n" gives "a", "b", "".
    void command(WORD code) override {
        if (code != EN_CHANGE || syncing_) return;
        const std::string text = windowText(hwnd());
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
            lines.push_back(text.substr(start, at - start));
        }
        lines.push_back(text.substr(start));
        memo_.lines().assign(std::move(lines));
    }
    // Writes the memo's whole text with syncing_ raised, so the EN_CHANGE from this write is
    // ignored. Afterwards it restores the earlier value instead of clearing it, so a flush inside
    // another syncing write leaves the flag set.
    void flush() override {
        const bool was = syncing_;
        syncing_ = true;
        setWindowText(hwnd(), memo_.text());
        syncing_ = was;
    }

protected:
    void update(Change what, int) override {
        // Only marks the peer dirty in the shared state. The text reaches the window later through
        // flush, and setWindowText skips that write when the window already matches.
        if (what == Change::Lines) state().markDirty(this);
    }

private:
    Memo& memo_;
};

// A push button; whether it gets the default-button style is read from isDefault when the window
// is created.
class ButtonPeer : public WindowPeer {
public:
    explicit ButtonPeer(Button& button) : WindowPeer(button), button_(button) {
        create("BUTTON", (button.isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0,
               button.caption());
    }
    void command(WORD code) override {
        if (code == BN_CLICKED) button_.click();
    }

protected:
    void update(Change what, int) override {
        if (what == Change::Text) setWindowText(hwnd(), button_.caption());
    }

private:
    Button& button_;
};

// The OK glyph button, drawn by the backend: a green tick and its caption.
class BitBtnPeer : public WindowPeer {
public:
    explicit BitBtnPeer(BitBtn& button) : WindowPeer(button), button_(button) {
        create("BUTTON", BS_OWNERDRAW, 0, button.caption());
    }
    void command(WORD code) override {
        if (code == BN_CLICKED) button_.click();
    }
    // Lays out a 16-pixel glyph, a 4-pixel gap and the caption as one block centred in the item.
    // For an item spanning 0 to 100 with text 40 wide, total is 60 and x is 20. The glyph is
    // centred as a 16-high box, and the caption is centred between x + 20 and x + total.
    void drawItem(const DRAWITEMSTRUCT& d) override {
        drawButtonFace(d.hDC, d.rcItem, d.itemState & ODS_SELECTED, d.itemState & ODS_FOCUS);
        HGDIOBJ old = ::SelectObject(d.hDC, state().font(button_.font()));
        const SIZE text = textSize(button_.caption(), button_.font());
        const int total = 16 + 4 + text.cx;
        const int x = (d.rcItem.left + d.rcItem.right - total) / 2;
        const int y = (d.rcItem.top + d.rcItem.bottom - 16) / 2;
        drawOkGlyph(d.hDC, x, y, button_.enabled());
        RECT r{x + 20, d.rcItem.top, x + total, d.rcItem.bottom};
        drawCentredText(d.hDC, r, button_.caption(), button_.enabled());
        ::SelectObject(d.hDC, old);
    }

protected:
    void update(Change what, int) override {
        if (what == Change::Text) setWindowText(hwnd(), button_.caption());
    }

private:
    BitBtn& button_;
};

// A speed button: its picture for the enabled or the disabled state, its caption, and its hint.
class SpeedButtonPeer : public WindowPeer {
public:
    explicit SpeedButtonPeer(SpeedButton& button) : WindowPeer(button), button_(button) {
        create("BUTTON", BS_OWNERDRAW, 0, button.caption());
        updateHint();
    }
    // Removes both tools that updateHint registered. The tooltip window itself belongs to the
    // form's peer, which destroys it.
    ~SpeedButtonPeer() override {
        if (tooltip_) {
            TOOLINFOA ti = tool(false);
            ::SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
            ti = tool(true);
            ::SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }
    void command(WORD code) override {
        if (code == BN_CLICKED) button_.click();
    }
    // Draws the face with no focus mark, shrinks the area by 2 pixels on each side, and shifts it
    // 1 pixel right and down while pushed. Without a caption, the glyph is centred in the whole
    // area. With one, the glyph takes a strip its width plus 4 at the left, and the caption is
    // centred in the rest.
    void drawItem(const DRAWITEMSTRUCT& d) override {
        const bool pushed = (d.itemState & ODS_SELECTED) != 0;
        drawButtonFace(d.hDC, d.rcItem, pushed, false);
        RECT inner = d.rcItem;
        ::InflateRect(&inner, -2, -2);
        if (pushed) ::OffsetRect(&inner, 1, 1);
        const Bitmap* glyph = button_.currentGlyph().get();
        if (glyph && button_.caption().empty()) {
            drawGlyph(d.hDC, inner, *glyph);
        } else if (glyph) {
            RECT left = inner;
            left.right = left.left + glyph->width + 4;
            drawGlyph(d.hDC, left, *glyph);
            inner.left = left.right;
        }
        if (!button_.caption().empty()) {
            HGDIOBJ old = ::SelectObject(d.hDC, state().font(button_.font()));
            drawCentredText(d.hDC, inner, button_.caption(), button_.enabled());
            ::SelectObject(d.hDC, old);
        }
    }

protected:
    void update(Change what, int) override {
        switch (what) {
        case Change::Text:
            setWindowText(hwnd(), button_.caption());
            break;
        case Change::Glyph:
            ::InvalidateRect(hwnd(), nullptr, TRUE);
            break;
        case Change::Hint:
            updateHint();
            break;
        case Change::Bounds:
            // Only the place-based tool has a rectangle to move; the window-based tool follows the
            // button's own window.
            if (tooltip_) {
                TOOLINFOA ti = tool(true);
                ::SendMessageA(tooltip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
            }
            break;
        default:
            break;
        }
    }

private:
    // Centres the bitmap with transparency over the system button-face colour, so the transparent
    // parts match the face.
    void drawGlyph(HDC dc, const RECT& r, const Bitmap& glyph) {
        RECT clipped = r;
        drawPicture(dc, clipped, &glyph, PicturePlace::Centre, true, ::GetSysColor(COLOR_BTNFACE));
    }

    // Two tools carry the hint: the button's window while it is enabled, and its place on the
    // parent while it is disabled (a disabled window gets no mouse messages; its parent does).
    TOOLINFOA tool(bool byPlace) {
        // Both tools name the parent window. The window tool is identified by the button's handle
        // (TTF_IDISHWND); the place tool is identified by its control id and takes the button's
        // bounds as its rectangle. lpszText points into the hint string, so the string must
        // outlive the message that uses it.
        TOOLINFOA ti{};
        ti.cbSize = TTTOOLINFOA_V2_SIZE;
        ti.uFlags = TTF_SUBCLASS | (byPlace ? 0 : TTF_IDISHWND);
        ti.hwnd = parentWindow();
        ti.uId = byPlace ? static_cast<UINT_PTR>(::GetDlgCtrlID(hwnd())) : reinterpret_cast<UINT_PTR>(hwnd());
        const Bounds& b = button_.bounds();
        ti.rect = {b.left, b.top, b.left + b.width, b.top + b.height};
        ti.lpszText = const_cast<char*>(button_.hint().c_str());
        return ti;
    }

    // With no hint and no tooltip yet, nothing is registered. On the first hint, it fetches the
    // owner form's tooltip and adds both tools; after that it only updates their text. If the form
    // gives no tooltip, the next hint change tries again.
    void updateHint() {
        if (button_.hint().empty() && !tooltip_) return;
        if (!tooltip_) {
            tooltip_ = formTooltip(*button_.owner());
            if (!tooltip_) return;
            for (bool byPlace : {false, true}) {
                TOOLINFOA ti = tool(byPlace);
                ::SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
            }
            return;
        }
        for (bool byPlace : {false, true}) {
            TOOLINFOA ti = tool(byPlace);
            ::SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
        }
    }

    SpeedButton& button_;
    HWND tooltip_ = nullptr;
};

class ComboBoxPeer : public WindowPeer {
public:
    // The drop-down list is a separate window, so it is tagged with this peer under the property
    // name. The destructor removes that tag.
    explicit ComboBoxPeer(ComboBox& combo) : WindowPeer(combo), combo_(combo) {
        create("COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL, 0, "");
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (::GetComboBoxInfo(hwnd(), &info) && info.hwndList) {
            list_ = info.hwndList;
            ::SetPropA(list_, "FormsPeer", this);   // its colour comes from this peer too
        }
        // Filling sends CB_SETCURSEL, so the flag is raised while the list fills and any selection
        // notification is ignored. The previous value is then restored.
        const bool was = syncing_;
        syncing_ = true;
        fill();
        syncing_ = was;
    }
    ~ComboBoxPeer() override {
        if (list_) ::RemovePropA(list_, "FormsPeer");
    }
    void command(WORD code) override {
        if (code == CBN_SELCHANGE && !syncing_) {
            // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected, and that value is passed
            // to choose unchanged.
            combo_.choose(static_cast<int>(::SendMessageA(hwnd(), CB_GETCURSEL, 0, 0)));
        }
    }

protected:
    int extraHeight() const override { return 200; }
    void update(Change what, int) override {
        if (what == Change::Items) fill();
        if (what == Change::ItemIndex) ::SendMessageA(hwnd(), CB_SETCURSEL, combo_.itemIndex(), 0);
    }

private:
    // Rebuilds the list from scratch. CBS_SORT is not set, so list positions match item indexes
    // and itemIndex can be reselected directly; -1 clears the selection.
    void fill() {
        ::SendMessageA(hwnd(), CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo_.items().strings()) {
            ::SendMessageA(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        ::SendMessageA(hwnd(), CB_SETCURSEL, combo_.itemIndex(), 0);
    }
    ComboBox& combo_;
    HWND list_ = nullptr;
};

// Group boxes and tab sheets are panels of the backend's own class, so the controls on them
// report to the backend's window procedure.
class GroupBoxPeer : public WindowPeer {
public:
    explicit GroupBoxPeer(GroupBox& group) : WindowPeer(group), group_(group) {
        create(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, group.caption());
    }
    // Paints the group itself. The etched frame starts half a text line down, so the caption,
    // drawn opaque at x 8, sits across the frame's top edge and hides the line behind it. For
    // example, a text height of 13 moves the frame top down by 6.
    bool handle(UINT message, WPARAM, LPARAM, LRESULT* result) override {
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd(), &ps);
        HGDIOBJ old = ::SelectObject(dc, state().font(group_.font()));
        const SIZE text = textSize(group_.caption(), group_.font());
        RECT frame;
        ::GetClientRect(hwnd(), &frame);
        frame.top += text.cy / 2;
        ::DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        ::SetTextColor(dc, colorRef(group_.font().color));
        ::SetBkColor(dc, background());
        ::SetBkMode(dc, OPAQUE);
        ::TextOutA(dc, 8, 0, group_.caption().c_str(), static_cast<int>(group_.caption().size()));
        ::SelectObject(dc, old);
        ::EndPaint(hwnd(), &ps);
        *result = 0;
        return true;
    }

protected:
    void update(Change what, int) override {
        // The caption is drawn by handle, not by the window, so the window is invalidated as well
        // as retitled.
        if (what == Change::Text) {
            ::SetWindowTextA(hwnd(), group_.caption().c_str());
            ::InvalidateRect(hwnd(), nullptr, TRUE);
        }
    }

private:
    GroupBox& group_;
};

// A tab control whose tabs mirror the pages' captions. A tab chosen by the user sets the model's
// active page, and a change to the active page in the model moves the tab selection.
class PageControlPeer : public WindowPeer {
public:
    explicit PageControlPeer(PageControl& pages) : WindowPeer(pages), pages_(pages) {
        create(WC_TABCONTROLA, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "");
        const bool was = syncing_;
        syncing_ = true;
        refreshTabs();
        syncing_ = was;
    }
    LRESULT notify(NMHDR* header) override {
        if (header->code == TCN_SELCHANGE && !syncing_) {
            pages_.setActivePageIndex(static_cast<int>(::SendMessageA(hwnd(), TCM_GETCURSEL, 0, 0)));
        }
        return 0;
    }
    // Deletes every tab and inserts one per page in order, so tab i is page i; the caption is
    // copied because pszText needs a writable pointer. It then reselects the active page and lays
    // the pages out again, since the display area depends on the tabs.
    void refreshTabs() {
        ::SendMessageA(hwnd(), TCM_DELETEALLITEMS, 0, 0);
        for (int i = 0; i < pages_.pageCount(); ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            std::string caption = pages_.page(i).caption();
            item.pszText = &caption[0];
            ::SendMessageA(hwnd(), TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
        }
        ::SendMessageA(hwnd(), TCM_SETCURSEL, pages_.activePageIndex(), 0);
        layoutPages();
    }

protected:
    void update(Change what, int) override {
        switch (what) {
        case Change::Items:
        case Change::Font:
            // Font changes rebuild too, because tab sizes, and with them the display area, follow
            // the font.
            refreshTabs();
            break;
        case Change::ActivePage:
            ::SendMessageA(hwnd(), TCM_SETCURSEL, pages_.activePageIndex(), 0);
            break;
        case Change::Bounds:
            layoutPages();
            break;
        default:
            break;
        }
    }

private:
    // The pages fill the tab control's display area.
    void layoutPages() {
        // TCM_ADJUSTRECT with FALSE turns the control's whole rectangle into its display area.
        // Every page gets that same rectangle, so only the active one needs to be visible.
        RECT r{0, 0, pages_.width(), pages_.height()};
        ::SendMessageA(hwnd(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        for (int i = 0; i < pages_.pageCount(); ++i) {
            pages_.page(i).setBounds({r.left, r.top, r.right - r.left, r.bottom - r.top});
        }
    }
    PageControl& pages_;
};

class TabSheetPeer : public WindowPeer {
public:
    explicit TabSheetPeer(TabSheet& sheet) : WindowPeer(sheet), sheet_(sheet) {
        create(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, sheet.caption());
    }

protected:
    // Only caption changes matter here. The caption is shown on the page control's tab, so the
    // owning PageControlPeer, if there is one, rebuilds all of its tabs.
    void update(Change what, int) override {
        if (what != Change::Text) return;
        ::SetWindowTextA(hwnd(), sheet_.caption().c_str());
        if (auto* pages = dynamic_cast<PageControlPeer*>(sheet_.pageControl().peer())) pages->refreshTabs();
    }

private:
    TabSheet& sheet_;
};

// A picture: drawn by the backend on an owner-drawn static window, over its parent's colour.
class ImagePeer : public WindowPeer {
public:
    explicit ImagePeer(Image& image) : WindowPeer(image), image_(image) {
        create("STATIC", SS_OWNERDRAW, 0, "");
    }
    // Draws the picture stretched to the item or at its top-left corner. With transparency on, the
    // parent's background is the colour behind the picture.
    void drawItem(const DRAWITEMSTRUCT& d) override {
        drawPicture(d.hDC, d.rcItem, image_.picture().get(),
                    image_.stretch() ? PicturePlace::Stretch : PicturePlace::TopLeft, image_.transparent(),
                    parentBackground());
    }

protected:
    void update(Change what, int) override {
        // The picture is drawn only in drawItem, so a new picture just invalidates the window.
        if (what == Change::Picture) ::InvalidateRect(hwnd(), nullptr, TRUE);
    }

private:
    Image& image_;
};

}  // namespace

std::unique_ptr<Peer> makeListViewPeer(ListView& list);
std::unique_ptr<Peer> makeImageListPeer(ImageList& images);
std::unique_ptr<Peer> makeCheckListBoxPeer(CheckListBox& list);

// Picks the peer class from kind(), and each static_cast relies on kind() matching the component's
// actual type. A Form gets null from here; makeFormPeer creates its peer.
std::unique_ptr<Peer> makeControlPeer(Component& c) {
    switch (c.kind()) {
    case ComponentKind::Label: return std::make_unique<LabelPeer>(static_cast<Label&>(c));
    case ComponentKind::Edit: return std::make_unique<EditPeer>(static_cast<Edit&>(c));
    case ComponentKind::Memo: return std::make_unique<MemoPeer>(static_cast<Memo&>(c));
    case ComponentKind::ComboBox: return std::make_unique<ComboBoxPeer>(static_cast<ComboBox&>(c));
    case ComponentKind::Button: return std::make_unique<ButtonPeer>(static_cast<Button&>(c));
    case ComponentKind::BitBtn: return std::make_unique<BitBtnPeer>(static_cast<BitBtn&>(c));
    case ComponentKind::SpeedButton: return std::make_unique<SpeedButtonPeer>(static_cast<SpeedButton&>(c));
    case ComponentKind::GroupBox: return std::make_unique<GroupBoxPeer>(static_cast<GroupBox&>(c));
    case ComponentKind::PageControl: return std::make_unique<PageControlPeer>(static_cast<PageControl&>(c));
    case ComponentKind::TabSheet: return std::make_unique<TabSheetPeer>(static_cast<TabSheet&>(c));
    case ComponentKind::Image: return std::make_unique<ImagePeer>(static_cast<Image&>(c));
    case ComponentKind::ListView: return makeListViewPeer(static_cast<ListView&>(c));
    case ComponentKind::ImageList: return makeImageListPeer(static_cast<ImageList&>(c));
    case ComponentKind::CheckListBox: return makeCheckListBoxPeer(static_cast<CheckListBox&>(c));
    case ComponentKind::Timer: return makeTimerPeer(static_cast<Timer&>(c));
    case ComponentKind::Form: break;
    }
    return nullptr;
}

}  // namespace forms::win32
