// Drives the real Velquor.exe over the simulated board through the window API, as an operator
// would, and checks what its windows show. Every wait is bounded; a failure names what it waited
// for. With --show it goes only as far as one window shows live values and leaves the program
// running (for the demo's pictures): the main window with readings of a selected meter, the
// information dialog filled from the gateway, or the advanced dialog with the first meter's
// firmware version and ratios read.
//
//   velquor_e2e.exe PATH\Velquor.exe [--show [main|information|advanced]]
//   velquor_e2e.exe --close        closes a running Velquor, with its open dialog, and waits for
//                                  its window to go
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "forms/win32/window_names.h"

namespace {

const char* const kCaption = "Ostrane (Quelm-TarvikU) v1.1";
int failures = 0;

[[noreturn]] void fatal(const std::string& what) {
    std::fprintf(stderr, "FAILED: %s\n", what.c_str());
    std::fflush(stderr);
    std::exit(1);
}

void check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

// The program's main window once found; a program that has gone is waited for no longer.
HWND watched = nullptr;

// Polls until the condition holds; false after the time-out.
bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (watched && !::IsWindow(watched)) fatal("the program's main window has gone");
        if (::GetTickCount() - start > timeoutMs) return false;
        ::Sleep(50);
    }
}

std::string textOf(HWND w) {
    DWORD_PTR length = 0;
    ::SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    ::SendMessageTimeoutA(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000,
                          &got);
    text.resize(got <= length ? got : length);
    return text;
}

HWND named(HWND top, const char* name) {
    HWND w = forms::win32::findNamedWindow(top, name);
    if (!w) fatal(std::string("no window named ") + name);
    return w;
}

void press(HWND top, const char* button) { ::PostMessageA(named(top, button), BM_CLICK, 0, 0); }

// ---- The keyboard ----

using Keys = std::vector<WORD>;
const Keys kShift{VK_SHIFT}, kCtrl{VK_CONTROL}, kCtrlShift{VK_CONTROL, VK_SHIFT};

// Types a key through the system's input, as the keyboard does: it goes to the window with the
// focus in the active window, and the program sees the keys held with it (Shift, Ctrl).
void typeKey(WORD key, const Keys& held = {}) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (WORD h : held) add(h, 0);
    add(key, 0);
    add(key, KEYEVENTF_KEYUP);
    for (auto h = held.end(); h != held.begin();) add(*--h, KEYEVENTF_KEYUP);
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The name of the control that has the focus in a window of the program.
std::string focusName(HWND top) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(top, nullptr), &info)) return {};
    return forms::win32::windowName(info.hwndFocus);
}

// Types the key and waits for the focus to come to the named control; false if it does not.
bool focusGoes(HWND top, WORD key, const Keys& held, const std::string& to) {
    typeKey(key, held);
    return waitFor([&] { return focusName(top) == to; }, 3000);
}

// Tab goes through the window's stops in order and round to the first, Shift+Tab back round to the
// last. The first stop is reached by Tab from wherever the focus is.
void checkTabOrder(HWND top, const std::vector<std::string>& stops, const std::string& when) {
    bool reached = focusName(top) == stops.front();
    for (size_t i = 0; !reached && i <= stops.size(); ++i) reached = focusGoes(top, VK_TAB, {}, stops.front());
    check(reached, "Tab reaches " + stops.front() + " " + when);
    if (!reached) return;
    for (bool back : {false, true}) {
        std::string path = stops.front();
        bool ok = true;
        for (size_t step = 1; ok && step <= stops.size(); ++step) {
            const std::string& next = stops[(back ? stops.size() - step : step) % stops.size()];
            ok = focusGoes(top, VK_TAB, back ? kShift : Keys{}, next);
            path += " > " + (ok ? next : "(stays on " + focusName(top) + ")");
        }
        check(ok, std::string(back ? "Shift+Tab" : "Tab") + " goes round " + when + ": " + path);
    }
}

// A buffer inside the program's process, for the list view messages that carry pointers.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size) : process_(process) {
        at_ = ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!at_) fatal("cannot allocate memory in the program");
    }
    ~RemoteBuffer() { ::VirtualFreeEx(process_, at_, 0, MEM_RELEASE); }
    void* at() const { return at_; }
    void write(const void* data, size_t size, size_t offset = 0) {
        ::WriteProcessMemory(process_, static_cast<char*>(at_) + offset, data, size, nullptr);
    }
    void read(void* data, size_t size, size_t offset = 0) {
        ::ReadProcessMemory(process_, static_cast<char*>(at_) + offset, data, size, nullptr);
    }

private:
    HANDLE process_;
    void* at_;
};

struct ListItem {
    std::string caption;
    int image;
};

std::vector<ListItem> listItems(HANDLE process, HWND list) {
    std::vector<ListItem> items;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    RemoteBuffer remote(process, sizeof(LVITEMA) + 256);
    for (int i = 0; i < count; ++i) {
        LVITEMA item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = static_cast<char*>(remote.at()) + sizeof(LVITEMA);
        item.cchTextMax = 256;
        remote.write(&item, sizeof item);
        ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(remote.at()));
        remote.read(&item, sizeof item);
        char text[256] = {};
        remote.read(text, sizeof text - 1, sizeof(LVITEMA));
        items.push_back({text, item.iImage});
    }
    return items;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

bool visible(HWND w) { return (::GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

HWND waitForTopWindow(const char* caption, DWORD timeoutMs) {
    HWND found = nullptr;
    waitFor([&] { return (found = ::FindWindowA(nullptr, caption)) != nullptr && visible(found); }, timeoutMs);
    return found;
}

// The text of a message box: its longest static text (the other one holds the icon).
std::string boxText(HWND box) {
    std::string longest;
    for (HWND w = ::FindWindowExA(box, nullptr, "Static", nullptr); w; w = ::FindWindowExA(box, w, "Static", nullptr)) {
        std::string text = textOf(w);
        if (text.size() > longest.size()) longest = text;
    }
    return longest;
}

const char* const kInformationCaption = "Form_Information";
const char* const kAdvancedCaption = "Advanced Parameter";

// Activates the first board and selects the second meter, whose readings then go live.
void showLiveReadings(HWND main) {
    // The program pauses a second after the activation.
    check(textOf(named(main, "Edit_TotalBoard")) != "0", "boards are listed");
    press(main, "SpeedButton_ActiveBoard");
    HWND list = named(main, "ListView_AllMeter");
    if (!waitFor([&] { return ::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0; }, 20000)) {
        fatal("the meter list stayed empty after activation");
    }
    check(!::IsWindowEnabled(named(main, "SpeedButton_ActiveBoard")), "activate button disabled");

    // Select the second meter with the keyboard (Home, then Down) as the list's own input.
    ::PostMessageA(list, WM_KEYDOWN, VK_HOME, 0);
    ::PostMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    HWND memo2 = named(main, "Memo2");
    const std::regex voltage("V_b: -?[0-9]+\\.[0-9]{6}");
    std::string line;
    const bool live = waitFor([&] {
        line = firstLine(textOf(memo2));
        return std::regex_match(line, voltage) && line != "V_b: 0.000000";
    }, 15000);
    check(live, "Memo2 shows live readings: \"" + line + "\"");
}

void checkMeterList(HANDLE process, HWND main) {
    const std::vector<ListItem> items = listItems(process, named(main, "ListView_AllMeter"));
    std::string captions;
    for (const auto& item : items) captions += item.caption + "(" + std::to_string(item.image) + ") ";
    const std::vector<ListItem> expected = {
        {"ID = 0x01", 1}, {"ID = 0x02", 1}, {"ID = 0x05", 1}, {"ID = 0x1F", 0}, {"ID = 0xA0", 1}};
    bool same = items.size() == expected.size();
    for (size_t i = 0; same && i < items.size(); ++i) {
        same = items[i].caption == expected[i].caption && items[i].image == expected[i].image;
    }
    check(same, "meter list in gateway order, offline 0x1F grey: " + captions);
}

// Opens the information dialog and checks what it read from the gateway.
HWND openInformation(HWND main) {
    press(main, "SpeedButton_Information");
    HWND info = waitForTopWindow(kInformationCaption, 15000);
    if (!info) fatal("the information dialog did not open");
    HWND count = named(info, "Label_MeterCount");
    waitFor([&] { return textOf(count).find("Meters Selected") != std::string::npos; }, 10000);
    HWND baud = named(info, "ComboBox_BaudRate");
    const LRESULT baudIndex = ::SendMessageA(baud, CB_GETCURSEL, 0, 0);
    check(baudIndex >= 0 && baudIndex <= 2, "baud rate shown: " + textOf(baud));
    const std::string time = textOf(named(info, "Edit_AutoRespTime"));
    check(!time.empty() && time.find_first_not_of("0123456789") == std::string::npos, "response time shown: " + time);
    HWND checks = named(info, "CheckListBox_PMIDs");
    std::string checked;
    for (int id = 0; id < 256; ++id) {
        if (::SendMessageA(checks, LB_GETITEMDATA, id, 0) == 1) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X ", id);
            checked += hex;
        }
    }
    check(checked == "01 02 05 1F A0 ", "checked meters: " + checked);
    check(textOf(count) == "( 5 Meters Selected )", "meter count: " + textOf(count));
    check(!textOf(named(info, "Edit_FirmwareVer")).empty(), "firmware version: " + textOf(named(info, "Edit_FirmwareVer")));
    check(textOf(named(info, "Edit_DLLVer")) == "1.10", "library version: " + textOf(named(info, "Edit_DLLVer")));
    return info;
}

// Opens the advanced dialog and reads the first listed meter's firmware version and ratios.
HWND openAdvanced(HWND main) {
    press(main, "SpeedButton_AdvancedParameter");
    HWND advanced = waitForTopWindow(kAdvancedCaption, 15000);
    if (!advanced) fatal("the advanced parameter dialog did not open");
    HWND version = named(advanced, "Label_PMFirmwareVer");
    waitFor([&] { return textOf(version) == "No Information"; }, 5000);
    press(advanced, "SpeedButton_ReadPMFirmwareVer");
    const std::regex versionFormat("   [0-9]{4}\\.0");
    const bool versionRead = waitFor([&] { return std::regex_match(textOf(version), versionFormat); }, 15000);
    check(versionRead, "meter firmware version: \"" + textOf(version) + "\"");
    press(advanced, "SpeedButton_ReadRatio");
    HWND meterRatio = named(advanced, "Edit_MeterRatio");
    HWND ptRatio = named(advanced, "Edit_PTRatio");
    HWND ctRatio = named(advanced, "Edit_CTRatio");
    const bool ratiosRead = waitFor([&] { return !textOf(meterRatio).empty() && !textOf(ctRatio).empty(); }, 15000);
    check(ratiosRead, "ratios: " + textOf(meterRatio) + ", " + textOf(ptRatio) + ", " + textOf(ctRatio));
    return advanced;
}

// The information dialog closes only with its OK button; the advanced dialog with its close box.
bool closeDialog(HWND dialog) {
    HWND ok = forms::win32::findNamedWindow(dialog, "BitBtn1");
    if (ok) {
        ::PostMessageA(ok, BM_CLICK, 0, 0);
    } else {
        ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    return waitFor([&] { return !visible(dialog); }, 10000);
}

// In the advanced dialog the page control's tabs are a stop ahead of the page's controls; Left and
// Right on them, and Ctrl+Tab and Ctrl+Shift+Tab anywhere on the page control, turn the page.
void checkPageKeys(HWND advanced) {
    HWND tabs = named(advanced, "PageControl1");
    HWND onFirst = named(advanced, "Edit_MeterRatio");
    HWND onSecond = named(advanced, "ComboBox_OldPMID");
    auto shows = [&](int page) {
        return waitFor([&] {
            return ::SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == page && ::IsWindowVisible(page == 0 ? onFirst : onSecond) &&
                   !::IsWindowVisible(page == 0 ? onSecond : onFirst);
        }, 3000);
    };
    auto focusOn = [&](const std::string& name) { return waitFor([&] { return focusName(advanced) == name; }, 3000); };
    checkTabOrder(advanced, {"PageControl1", "ComboBox_PMIDs", "Edit_MeterRatio", "Edit_PTRatio", "Edit_CTRatio"},
                  "on the first page");
    typeKey(VK_TAB, kCtrl);
    check(shows(1) && focusOn("PageControl1"), "Ctrl+Tab on the tabs shows the second page");
    checkTabOrder(advanced, {"PageControl1", "ComboBox_OldPMID", "ComboBox_NewPMID"}, "on the second page");
    check(focusGoes(advanced, VK_TAB, kShift, "ComboBox_NewPMID"), "Shift+Tab from the tabs to the page's last control");
    typeKey(VK_TAB, kCtrlShift);
    check(shows(0) && focusOn("ComboBox_PMIDs"), "Ctrl+Shift+Tab on the second page shows the first, its first control focused");
    typeKey(VK_TAB, kCtrl);
    check(shows(1) && focusOn("ComboBox_OldPMID"), "Ctrl+Tab on the first page shows the second, its first control focused");
    check(focusGoes(advanced, VK_TAB, kShift, "PageControl1"), "Shift+Tab from the page's first control to the tabs");
    typeKey(VK_LEFT);
    check(shows(0), "Left on the tabs shows the first page");
    typeKey(VK_RIGHT);
    check(shows(1), "Right on the tabs shows the second page");
    typeKey(VK_LEFT);
    check(shows(0), "Left on the tabs shows the first page again");
}

// The dialog's message box showing text that contains `part`; null if none comes.
HWND waitForBox(const std::string& part) {
    HWND found = nullptr;
    waitFor([&] {
        found = ::FindWindowA("#32770", "Pellorin");
        return found && visible(found) && boxText(found).find(part) != std::string::npos;
    }, 10000);
    return found;
}

// A ratio entry of 5,000 characters is refused with a message that carries all of it.
void checkLongEntryRefused(HWND advanced) {
    const std::string entry(5000, '1');
    ::SendMessageA(named(advanced, "Edit_MeterRatio"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    press(advanced, "SpeedButton_WriteRatio");
    HWND confirm = waitForBox("Do you really do it?");
    if (!confirm) fatal("no confirmation box for the ratio write");
    ::PostMessageA(::GetDlgItem(confirm, IDYES), BM_CLICK, 0, 0);
    HWND refusal = waitForBox("The Meter Ratio");
    if (!refusal) fatal("no refusal of the 5,000-character meter ratio");
    const std::string text = boxText(refusal);
    const std::string expected = "The Meter Ratio ( " + entry + " ) is not a correct number. \r\n Please check again!!";
    check(text == expected, "a 5,000-character meter ratio is refused with all of it, " + std::to_string(text.size()) +
                                " characters ending \"" + text.substr(text.size() > 30 ? text.size() - 30 : 0) + "\"");
    ::PostMessageA(::GetDlgItem(refusal, IDOK), BM_CLICK, 0, 0);
    if (!waitFor([&] { return !::IsWindow(refusal) || !visible(refusal); }, 10000)) fatal("the refusal stays open");
}

// Closes a running program, first the dialog it may show, and waits for its main window to go.
int closeProgram() {
    HWND main = ::FindWindowA(nullptr, kCaption);
    if (!main) fatal("no Velquor window to close");
    for (const char* caption : {kInformationCaption, kAdvancedCaption}) {
        HWND dialog = ::FindWindowA(nullptr, caption);
        if (dialog && visible(dialog) && !closeDialog(dialog)) fatal(std::string("cannot close ") + caption);
    }
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    return waitFor([] { return ::FindWindowA(nullptr, kCaption) == nullptr; }, 20000) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: velquor_e2e PATH\\Velquor.exe [--show [main|information|advanced]] | --close";
    if (argc < 2) fatal(usage);
    if (std::string(argv[1]) == "--close") return closeProgram();
    // The window to leave showing; none for the whole test.
    std::string show;
    if (argc > 2) {
        if (std::string(argv[2]) != "--show") fatal(usage);
        show = argc > 3 ? argv[3] : "main";
        if (show != "main" && show != "information" && show != "advanced") fatal(usage);
    }
    // Lets the display paint what the window shows before it is pictured.
    auto shown = [] {
        ::Sleep(500);
        return failures ? 1 : 0;
    };
    std::string program = argv[1];
    std::string folder = program.substr(0, program.find_last_of("\\/") + 1);

    // A window of another run would be found in place of this one's.
    if (::FindWindowA(nullptr, kCaption)) fatal("a Velquor window is open already; close it first");

    STARTUPINFOA si{sizeof si};
    PROCESS_INFORMATION pi{};
    std::string commandLine = "\"" + program + "\"";
    if (!::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        fatal("cannot start " + program);
    }
    HWND main = waitForTopWindow(kCaption, 30000);
    if (!main) fatal(std::string("no main window captioned \"") + kCaption + "\" within 30 s");
    check(true, "main window found by its caption");
    watched = main;

    const std::vector<std::string> mainStops = {"Edit_TotalBoard", "ComboBox_BoardID", "ListView_AllMeter", "Memo1",
                                                "Memo2", "Memo3", "Memo4"};
    if (show.empty()) checkTabOrder(main, mainStops, "before activation");
    showLiveReadings(main);
    if (show == "main") return shown();

    HWND canOk = named(main, "Image_CANOK");
    HWND canFail = named(main, "Image_CANFail");
    if (show.empty()) {
        checkMeterList(pi.hProcess, main);
        const bool green = waitFor([&] { return visible(canOk) && !visible(canFail); }, 5000);
        check(green, "CAN status picture green");
        checkTabOrder(main, mainStops, "after activation");

        HWND info = openInformation(main);
        check(closeDialog(info), "information dialog closed with OK");
    } else if (show == "information") {
        openInformation(main);
        return shown();
    }

    HWND advanced = openAdvanced(main);
    if (show == "advanced") return shown();
    checkPageKeys(advanced);
    checkLongEntryRefused(advanced);
    check(closeDialog(advanced), "advanced dialog closed");

    // Stopping the gateway's automatic response turns the CAN status grey.
    press(main, "SpeedButton_StopAutoResp");
    check(waitFor([&] { return !visible(canOk) && visible(canFail); }, 15000), "CAN status picture grey after stop");

    // Closing the main window ends the program.
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    const bool ended = ::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
    DWORD code = 1;
    if (ended) ::GetExitCodeProcess(pi.hProcess, &code);
    check(ended && code == 0, "program ended with exit code 0");
    if (!ended) ::TerminateProcess(pi.hProcess, 1);
    std::printf("%s\n", failures ? "END-TO-END TEST FAILED" : "END-TO-END TEST PASSED");
    return failures ? 1 : 0;
}
