// The program's three windows as the window system draws them, with the fonts they ask for: every
// label's text fits its control, no two visible controls on one parent cover each other, and the
// reading panes have no scroll bar.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advanced_parameter_form.h"
#include "fake_meter_api.h"
#include "forms/forms.h"
#include "forms/win32/win32_backend.h"
#include "forms/win32/window_names.h"
#include "information_form.h"
#include "main_form.h"
#include "program.h"
#include "program_pictures.h"

namespace {

using forms::win32::windowName;

std::string textOf(HWND w) {
    char text[512] = {};
    ::GetWindowTextA(w, text, sizeof text);
    return text;
}

bool isLabel(HWND w) {
    char name[16] = {};
    ::GetClassNameA(w, name, sizeof name);
    return lstrcmpiA(name, "Static") == 0 && (::GetWindowLongPtrA(w, GWL_STYLE) & SS_TYPEMASK) != SS_OWNERDRAW;
}

bool shown(HWND w) { return (::GetWindowLongPtrA(w, GWL_STYLE) & WS_VISIBLE) != 0; }

// The place of a window on its parent's client area.
RECT placeOf(HWND w) {
    RECT r;
    ::GetWindowRect(w, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A window's device context with the font the window draws its text in.
class FontDc {
public:
    explicit FontDc(HWND w)
        : window_(w), dc_(::GetDC(w)),
          old_(::SelectObject(dc_, reinterpret_cast<HGDIOBJ>(::SendMessageA(w, WM_GETFONT, 0, 0)))) {}
    ~FontDc() {
        ::SelectObject(dc_, old_);
        ::ReleaseDC(window_, dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ old_;
};

SIZE textExtent(HWND w, const std::string& text) {
    FontDc dc(w);
    SIZE size{};
    ::GetTextExtentPoint32A(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

std::string faceOf(HWND w) {
    FontDc dc(w);
    char face[LF_FACESIZE] = {};
    ::GetTextFaceA(dc.get(), sizeof face, face);
    return face;
}

std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> out;
    for (HWND w = ::GetWindow(parent, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) out.push_back(w);
    return out;
}

// The controls on `parent` and on every container below it: each lies inside its parent, each
// label's text fits its label, and no two visible controls side by side overlap. Containers (group
// boxes, page controls, pages) hold their controls as child windows, so only siblings can cover
// each other.
void checkControls(HWND parent) {
    const std::vector<HWND> children = childrenOf(parent);
    RECT area;
    ::GetClientRect(parent, &area);
    for (HWND w : children) {
        RECT place = placeOf(w), inside;
        ::IntersectRect(&inside, &place, &area);
        EXPECT_TRUE(::EqualRect(&inside, &place)) << windowName(w) << " reaches out of " << windowName(parent);
        if (isLabel(w)) {
            RECT client;
            ::GetClientRect(w, &client);
            const SIZE text = textExtent(w, textOf(w));
            EXPECT_LE(text.cx, client.right) << windowName(w) << " \"" << textOf(w) << "\" is cut";
            EXPECT_LE(text.cy, client.bottom) << windowName(w) << " \"" << textOf(w) << "\" is cut";
        }
        checkControls(w);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        for (size_t j = i + 1; j < children.size(); ++j) {
            if (!shown(children[i]) || !shown(children[j])) continue;
            RECT a = placeOf(children[i]), b = placeOf(children[j]), both;
            EXPECT_FALSE(::IntersectRect(&both, &a, &b))
                << windowName(children[i]) << " and " << windowName(children[j]) << " overlap by "
                << both.right - both.left << " x " << both.bottom - both.top;
        }
    }
}

// The three windows shown, as the user sees them, over the fake library.
class Win32LayoutTest : public ::testing::Test {
protected:
    Win32LayoutTest() {
        velquor::setMeterApi(fake.api());
        fake.boards = {1};
        velquor::installJpegDecoder();
        velquor::installBuiltInPictures();
        velquor::createWindows(app);
        for (forms::Form* form : forms()) form->show();
    }

    static std::vector<forms::Form*> forms() {
        return {velquor::Form_Velquor, velquor::Form_Information, velquor::Form_AdvancedParameter};
    }

    velquortest::FakeMeterApi fake;
    forms::win32::Win32Backend backend;
    forms::Application app{backend};
};

BOOL CALLBACK collect(HWND w, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(w);
    return TRUE;
}

HWND windowOf(const forms::Form& form) {
    std::vector<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        if (windowName(w) == form.name()) return w;
    }
    ADD_FAILURE() << "no window of " << form.name();
    return nullptr;
}

TEST_F(Win32LayoutTest, EveryLabelIsWholeAndNoControlCoversAnother) {
    // Measured with another face, the places would prove nothing about the windows.
    ASSERT_EQ(faceOf(forms::win32::findNamedWindow(windowOf(*velquor::Form_Velquor), "Label6")), "MS Sans Serif")
        << "the system lacks the font the windows ask for (under Wine: Wine's own fonts in the prefix)";
    // Labels checked with the longest texts their handlers write.
    velquor::Form_Information->component<forms::Label>("Label_MeterCount").setCaption("( 255 Meters Selected )");
    auto& version = velquor::Form_AdvancedParameter->component<forms::Label>("Label_PMFirmwareVer");
    for (const char* text : {"No Information", "   65535.0"}) {
        SCOPED_TRACE(text);
        version.setCaption(text);
        for (forms::Form* form : forms()) {
            SCOPED_TRACE(form->name());
            checkControls(windowOf(*form));
        }
    }
}

TEST_F(Win32LayoutTest, TheReadingPanesHaveNoScrollBars) {
    for (const char* pane : {"Memo1", "Memo2", "Memo3", "Memo4"}) {
        HWND w = forms::win32::findNamedWindow(windowOf(*velquor::Form_Velquor), pane);
        ASSERT_NE(w, nullptr) << pane;
        EXPECT_FALSE(::GetWindowLongPtrA(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) << pane;
    }
}

}  // namespace
