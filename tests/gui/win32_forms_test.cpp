// The Win32 backend under the window API: a form's controls are real windows of the standard
// classes that a program outside can find by name and read, and the user's input reaches the
// components' events.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/win32/win32_backend.h"
#include "forms/win32/window_names.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// Each handler appends one line naming its event and the state it reads at that moment, so a test
// compares the whole sequence of events at once.
class WindowForm : public FormOf<WindowForm> {
public:
    WindowForm();
    void ButtonClick() { log.push_back("click"); }
    void OkClick() { log.push_back("ok"); }
    void ComboChange() { log.push_back("combo " + std::to_string(Combo.itemIndex())); }
    void ListChange() { log.push_back("list " + std::to_string(List.selectedIndex())); }
    void ChecksClickCheck() {
        const int i = Checks.itemIndex();
        log.push_back("check " + std::to_string(i) + (Checks.checked(i) ? " on" : " off"));
    }
    // onTick is empty until a test sets it, so ticks do nothing by default.
    void TickTimer() { if (onTick) onTick(); }

    Log log;
    std::function<void()> onTick;
    // These references are initialised after the FormOf base, whose construction from kLayout
    // builds the controls they look up by name.
    ComboBox& Combo = component<ComboBox>("Combo");
    ListView& List = component<ListView>("List");
    CheckListBox& Checks = component<CheckListBox>("Checks");
    Memo& Memo2 = component<Memo>("Memo2");
    Timer& Tick = component<Timer>("Tick");
};

// Each control kind the backend turns into a window, plus a speed button created disabled, a timer
// created off, and a two-page page control whose second page alone holds a label.
const FormLayout kLayout = form("Form_Window")
    .caption("Forms window test")
    .outerSize(500, 400)
    .centredOnScreen()
    .dialogBorder()
    .controls({
        label("Label1").at(8, 8).caption("Total Boards : "),
        edit("Edit1").at(84, 6, 65, 21).text("0").readOnly().color(clLime).bold(),
        comboBox("Combo").at(84, 30, 65, 21).items({"3", "7"}).selected(0).onChange("ComboChange"),
        memo("Memo2").at(160, 8, 185, 189).color(clMoneyGreen),
        memo("Notes").at(8, 355, 150, 40).scrollBars(ScrollBars::Vertical),
        imageList("Icons").pictures({"grey", "green"}),
        listView("List").at(8, 60, 133, 200).column("Power Meter", 110).images("Icons").readOnly()
            .onChange("ListChange"),
        groupBox("Group").at(160, 200, 200, 60).caption("Ratios"),
        button("Button1").in("Group").at(10, 20, 80, 25).caption("Read").onClick("ButtonClick"),
        speedButton("Speed").at(380, 8, 65, 61).hint("Reset Firmware").disabled().onClick("ButtonClick"),
        checkListBox("Checks").at(8, 270, 300, 80).columns(4).itemHeight(20)
            .items({"ID = 0x00", "ID = 0x01", "ID = 0x02"}).onClickCheck("ChecksClickCheck"),
        image("Picture").at(380, 100, 25, 25).transparent(),
        okButton("BitBtn1").at(400, 330, 75, 25).onClick("OkClick"),
        pageControl("Pages").at(320, 270, 170, 55),
        tabSheet("Sheet1").in("Pages").caption("Power Meter Parameter"),
        tabSheet("Sheet2").in("Pages").caption("Change Power Meter ID"),
        label("OnSecond").in("Sheet2").at(2, 2).caption("Old Power Meter ID :"),
        timer("Tick").interval(10).disabled().onTimer("TickTimer"),
    });

// Ties each event name used in kLayout to its member function; an event named in the layout
// without an entry here reaches no handler.
const Handlers<WindowForm> kHandlers = {
    {"ButtonClick", &WindowForm::ButtonClick},
    {"OkClick", &WindowForm::OkClick},
    {"ComboChange", &WindowForm::ComboChange},
    {"ListChange", &WindowForm::ListChange},
    {"ChecksClickCheck", &WindowForm::ChecksClickCheck},
    {"TickTimer", &WindowForm::TickTimer},
};

WindowForm::WindowForm() : FormOf(kLayout, kHandlers) {}

// The buffer starts zeroed, so a window that answers nothing reads as empty; longer text is cut to
// fit 511 characters.
std::string textOf(HWND w) {
    char text[512] = {};
    ::SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string classOf(HWND w) {
    char name[64] = {};
    ::GetClassNameA(w, name, sizeof name);
    return name;
}

// Lets posted messages (the deferred pane texts) through.
void drain() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class Win32FormsTest : public ::testing::Test {
protected:
    // Members initialise in declaration order: the backend, then the application on it, then the
    // form, whose top-level window must exist before FindWindowA looks it up by class and caption.
    win32::Win32Backend backend;
    Application app{backend};
    WindowForm& form = app.createForm<WindowForm>();
    HWND top = ::FindWindowA("FormsForm", "Forms window test");

    // Finds a control below the form's window by the name it has in kLayout.
    HWND named(const char* name) { return win32::findNamedWindow(top, name); }
};

TEST_F(Win32FormsTest, ControlsAreStandardWindowsFoundByName) {
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(win32::windowName(top), "Form_Window");
    // The standard class each control must be: speed and OK buttons are Buttons, the picture is a
    // Static, the check list box a ListBox.
    const std::pair<const char*, const char*> kinds[] = {
        {"Label1", "Static"}, {"Edit1", "Edit"}, {"Combo", "ComboBox"}, {"Memo2", "Edit"},
        {"List", "SysListView32"}, {"Button1", "Button"}, {"Speed", "Button"}, {"Checks", "ListBox"},
        {"Picture", "Static"}, {"BitBtn1", "Button"},
    };
    for (const auto& [name, cls] : kinds) {
        HWND w = named(name);
        ASSERT_NE(w, nullptr) << name;
        // Window class names are matched case-insensitively.
        EXPECT_EQ(lstrcmpiA(classOf(w).c_str(), cls), 0) << name << " is a " << classOf(w);
    }
    EXPECT_EQ(textOf(named("Label1")), "Total Boards : ");
    EXPECT_EQ(textOf(named("Edit1")), "0");
    // An OK button given no caption shows OK.
    EXPECT_EQ(textOf(named("BitBtn1")), "OK");
    // Button1 is placed in Group, so its window is a child of the group box's window.
    EXPECT_EQ(::GetParent(named("Button1")), named("Group"));
    EXPECT_FALSE(::IsWindowEnabled(named("Speed")));
    // A memo has scroll bars only where its layout asks for them.
    EXPECT_FALSE(::GetWindowLongPtrA(named("Memo2"), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
    // Notes asks for vertical scroll bars only, so WS_VSCROLL alone of the two bits is set.
    EXPECT_EQ(::GetWindowLongPtrA(named("Notes"), GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL);
    // The combo box has two items, 3 and 7, and the first is selected.
    EXPECT_EQ(::SendMessageA(named("Combo"), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(::SendMessageA(named("Combo"), CB_GETCURSEL, 0, 0), 0);
    // A label without a designed size takes its caption's.
    EXPECT_GT(form.component<Label>("Label1").width(), 0);
}

TEST_F(Win32FormsTest, PropertiesReachTheWindows) {
    form.component<Edit>("Edit1").setText("16");
    form.Memo2.lines().clear();
    form.Memo2.lines().add("V_b: 230.500000");
    form.Memo2.lines().add("I_b: 0.000000");
    // The memo's lines reach its window by posted message, so they are let through before reading.
    drain();
    EXPECT_EQ(textOf(named("Edit1")), "16");
    // Lines are joined with CR LF, with none after the last.
    EXPECT_EQ(textOf(named("Memo2")), "V_b: 230.500000\r\nI_b: 0.000000");

    form.List.add("ID = 0x01");
    form.List.add("ID = 0x1F");
    // Item 1 takes image 1 of Icons.
    form.List.setImageIndex(1, 1);
    HWND list = named("List");
    ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    char text[64] = {};
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = 1;
    item.pszText = text;
    // The text buffer's size is given in characters; with the ANSI message that is its size in
    // bytes.
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "ID = 0x1F");
    EXPECT_EQ(item.iImage, 1);

    // Hiding the control clears WS_VISIBLE on its window.
    form.component<Image>("Picture").setVisible(false);
    EXPECT_FALSE(::GetWindowLongPtrA(named("Picture"), GWL_STYLE) & WS_VISIBLE);
    form.component<SpeedButton>("Speed").setEnabled(true);
    EXPECT_TRUE(::IsWindowEnabled(named("Speed")));
}

TEST_F(Win32FormsTest, TheUsersInputRaisesTheEvents) {
    form.List.add("ID = 0x01");
    form.List.add("ID = 0x1F");
    form.log.clear();

    ::SendMessageA(named("Button1"), BM_CLICK, 0, 0);
    ::SendMessageA(named("Speed"), BM_CLICK, 0, 0);   // disabled: nothing

    // CB_SETCURSEL alone sends no notification, so the test sends the CBN_SELCHANGE command a
    // user's pick would give the parent.
    HWND combo = named("Combo");
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    ::SendMessageA(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));

    // Setting the selected state makes the list view notify its parent of the change, which raises
    // ListChange for item 1.
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    ::SendMessageA(named("List"), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));

    // A button press and release inside row 1's rectangle, 5 pixels in from its top left corner,
    // is a user's click on that row, which ticks its check box.
    HWND checks = named("Checks");
    RECT r;
    ::SendMessageA(checks, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    ::SendMessageA(checks, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 5));
    ::SendMessageA(checks, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 5));

    // One entry per input, in input order; the click on the disabled speed button adds nothing.
    EXPECT_EQ(form.log, (Log{"click", "combo 1", "list 1", "check 1 on"}));
    // Row 1's item data holds its check state, 1 after the click.
    EXPECT_EQ(::SendMessageA(checks, LB_GETITEMDATA, 1, 0), 1);
    EXPECT_EQ(form.Combo.itemIndex(), 1);
}

TEST_F(Win32FormsTest, TabsShowOnePageAtATime) {
    HWND tabs = named("Pages");
    HWND onSecond = named("OnSecond");
    ASSERT_EQ(::SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    // The label's parent is its page's window, which is itself a child of the tab control.
    EXPECT_EQ(::GetParent(::GetParent(onSecond)), tabs);
    auto shown = [](HWND w) { return (::GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0; };
    // The first page shows at start, so the second page's window is hidden.
    EXPECT_FALSE(shown(::GetParent(onSecond)));

    // The user picks the second tab.
    ::SendMessageA(tabs, TCM_SETCURSEL, 1, 0);
    // TCM_SETCURSEL sends no notification, so the test sends the TCN_SELCHANGE a user's pick would
    // send to the tab control's parent.
    NMHDR header{tabs, static_cast<UINT_PTR>(::GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageA(::GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(form.component<PageControl>("Pages").activePageIndex(), 1);
    EXPECT_TRUE(shown(::GetParent(onSecond)));
    EXPECT_FALSE(shown(named("Sheet1")));
}

// ShowMessage waits in its own message loop until OK is pressed, so the timer, switched on before
// it, has to tick inside that loop; its later ticks, during showModal, find no message window and
// press BitBtn1, ending the run with mrOk.
TEST_F(Win32FormsTest, TimersTickInModalRunsAndMessageWindows) {
    // The timer closes the message window through the window API, then ends the modal run.
    int ticks = 0;
    std::string seenCaption, seenText;
    form.onTick = [&] {
        ++ticks;
        // The message window is found by the class the backend gives it.
        HWND message = ::FindWindowA("FormsMessage", nullptr);
        if (message) {
            char caption[64] = {};
            ::GetWindowTextA(message, caption, sizeof caption);
            seenCaption = caption;
            // The first Static child of the message window holds its text.
            HWND label = ::FindWindowExA(message, nullptr, "Static", nullptr);
            seenText = textOf(label);
            ::SendMessageA(::FindWindowExA(message, nullptr, "Button", "OK"), BM_CLICK, 0, 0);
        } else if (form.visible()) {
            ::SendMessageA(named("BitBtn1"), BM_CLICK, 0, 0);
        }
    };
    form.Tick.setEnabled(true);
    ShowMessage("Please select BoardID first");
    EXPECT_EQ(seenCaption, app.title());
    EXPECT_EQ(seenText, "Please select BoardID first");
    EXPECT_EQ(form.showModal(), mrOk);
    EXPECT_FALSE(form.visible());
    // At least one tick closed the message window and one ended the modal run.
    EXPECT_GE(ticks, 2);
}

// The keys a user types, as the keyboard delivers them: to the window with the focus, through the
// program's message loop.
void typeKey(UINT key) {
    // Keys are posted to the focused window rather than sent, so they pass through the modal run's
    // message loop; lParam 1 is a repeat count of one, and 0xC0000001 also sets the previous-state
    // and transition bits a key-up carries.
    HWND focus = ::GetFocus();
    ::PostMessageA(focus, WM_KEYDOWN, key, 1);
    ::PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

// Nonzero while the combo box's list is open.
bool dropped(HWND combo) { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

// type runs inside a modal run: the first tick focuses the control, opens its list if asked and
// posts the keys; the second tick reads the result and cancels. A result of mrCancel means the
// keys left the form open, mrOk that the default button was pressed.
class EnterKeyTest : public Win32FormsTest {
protected:
    struct Seen {
        int modalResult = mrNone;
        bool droppedBeforeKeys = false, droppedAfterKeys = false;
    };

    // Opens the form modally, focuses a control, drops it down if asked, types the keys, and ends
    // the modal run if they left it open.
    Seen type(HWND focus, bool drop, std::vector<UINT> keys) {
        form.log.clear();
        Seen seen;
        // Counts ticks: the first sees step 0 and leaves it 1, the second leaves it 2 and acts;
        // later ticks do nothing.
        int step = 0;
        form.onTick = [&] {
            if (step++ == 0) {
                ::SetFocus(focus);
                if (drop) ::SendMessageA(focus, CB_SHOWDROPDOWN, TRUE, 0);
                seen.droppedBeforeKeys = dropped(focus);
                for (UINT key : keys) typeKey(key);
            } else if (step == 2) {   // the keys are through: posted messages come before ticks
                seen.droppedAfterKeys = dropped(focus);
                form.setModalResult(mrCancel);
            }
        };
        form.Tick.setEnabled(true);
        seen.modalResult = form.showModal();
        // The tick lambda refers to locals of this call, so the timer is switched off before they
        // go out of scope.
        form.Tick.setEnabled(false);
        return seen;
    }
};

TEST_F(EnterKeyTest, EnterInADroppedDownListPicksTheItemAndLeavesTheFormOpen) {
    // Down moves the open list from item 0 to item 1; Enter closes the list and keeps that item,
    // raising ComboChange without pressing the default button.
    const Seen seen = type(named("Combo"), true, {VK_DOWN, VK_RETURN});
    EXPECT_TRUE(seen.droppedBeforeKeys);
    EXPECT_FALSE(seen.droppedAfterKeys);
    EXPECT_EQ(seen.modalResult, mrCancel);
    EXPECT_EQ(form.log, Log{"combo 1"});
    EXPECT_EQ(form.Combo.itemIndex(), 1);

    // An editable drop-down combo box, which the form library does not make: the key goes to its
    // edit.
    HWND editable = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN,
                                      200, 360, 100, 120, top, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(editable, nullptr);
    for (const char* item : {"125K bps", "250K bps"}) {
        ::SendMessageA(editable, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    ::SendMessageA(editable, CB_SETCURSEL, 0, 0);
    const Seen inEditable = type(editable, true, {VK_DOWN, VK_RETURN});
    EXPECT_TRUE(inEditable.droppedBeforeKeys);
    EXPECT_FALSE(inEditable.droppedAfterKeys);
    EXPECT_EQ(inEditable.modalResult, mrCancel);
    // Down then Enter leave the second item's text in the combo's edit.
    EXPECT_EQ(textOf(editable), "250K bps");
}

TEST_F(EnterKeyTest, EnterInAMultiLineEditStartsALine) {
    // Enter in the memo inserts a line break, turning the empty memo into two lines without
    // pressing the default button.
    const Seen seen = type(named("Memo2"), false, {VK_RETURN});
    EXPECT_EQ(seen.modalResult, mrCancel);
    EXPECT_EQ(form.log, Log{});
    EXPECT_EQ(form.Memo2.lines().count(), 2);
}

TEST_F(EnterKeyTest, EnterElsewherePressesTheDefaultButton) {
    // With the combo closed, or in the read-only edit, Enter presses the OK button, which ends the
    // run with mrOk.
    for (const char* name : {"Combo", "Edit1"}) {
        SCOPED_TRACE(name);
        const Seen seen = type(named(name), false, {VK_RETURN});
        EXPECT_EQ(seen.modalResult, mrOk);
        EXPECT_EQ(form.log, Log{"ok"});
    }
    // Enter on the closed combo left its selection where it was.
    EXPECT_EQ(form.Combo.itemIndex(), 0);
}

TEST_F(EnterKeyTest, EnterOnAFocusedButtonPressesThatButton) {
    // A focused push button takes Enter itself: it clicks, and the form stays open.
    const Seen seen = type(named("Button1"), false, {VK_RETURN});
    EXPECT_EQ(seen.modalResult, mrCancel);
    EXPECT_EQ(form.log, Log{"click"});
}

}  // namespace
