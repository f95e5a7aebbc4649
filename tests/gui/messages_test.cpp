/*
 * Tests how the application title is derived from the program path and how the headless backend
 * records message windows. ShowMessage and messageBox each add an entry with its kind, owner,
 * caption, flags and answer. Answers come from answerNext or an onNextMessage action, and
 * otherwise fall back to a default.
 */
#include "forms_fixture.h"

namespace formstest {
namespace {

using namespace forms;
using Kind = headless::ShownMessage::Kind;

// Takes the file name after the last separator of either kind and cuts it at its first dot. The
// first letter is kept as written and the rest lower-cased: "MeterTool" gives "Metertool".
TEST(ApplicationTitle, IsTheProgramNameUpToItsFirstDotWithTheRestInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Ostrane\\Velquor.exe", "Velquor"},
        {"C:\\OSTRANE\\VELQUOR.EXE", "Velquor"},
        {"velquor.exe", "velquor"},
        {"Velquor.v2.exe", "Velquor"},
        {"/opt/bin/MeterTool", "Metertool"},
    };
    for (const auto& [path, title] : cases) EXPECT_EQ(titleFromProgramPath(path), title) << path;
}

TEST_F(FormsTest, MessageWindowsAreRecordedAndAnsweredFromTheScript) {
    TestForm f;
    ShowMessage("Please select BoardID first");
    backend.answerNext(IDNO);
    const int confirmation =
        messageBox(&f, "Do you really do it?", "Pellorin", MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
    // With no scripted answer, a yes/no box answers IDYES and an OK box answers IDOK.
    const int unanswered = messageBox(&f, "Really?", "Pellorin", MB_YESNO);
    const int error = messageBox(nullptr, "Error : 1000", "Pellorin", MB_OK | MB_ICONERROR);

    EXPECT_EQ(confirmation, IDNO);
    EXPECT_EQ(unanswered, IDYES);
    EXPECT_EQ(error, IDOK);
    const auto& shown = backend.messages();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, Kind::Message);
    EXPECT_EQ(shown[0].caption, "Velquor");
    EXPECT_EQ(shown[0].text, "Please select BoardID first");
    EXPECT_EQ(shown[0].answer, IDOK);
    EXPECT_EQ(shown[1].kind, Kind::Box);
    EXPECT_EQ(shown[1].owner, &f);
    EXPECT_EQ(shown[1].caption, "Pellorin");
    // 0x40044 is MB_TOPMOST 0x40000 | MB_ICONINFORMATION 0x40 | MB_YESNO 0x4, kept as passed; 0x10
    // is MB_ICONERROR, since MB_OK is 0.
    EXPECT_EQ(shown[1].flags, 0x40044u);
    EXPECT_EQ(shown[1].answer, IDNO);
    EXPECT_EQ(shown[3].flags, 0x10u);
}

TEST_F(FormsTest, AMessageShownFromAMessageActionIsRecordedInOrder) {
    backend.onNextMessage([](const headless::ShownMessage& m) {
        EXPECT_EQ(m.text, "first");
        // A message shown from inside the action is recorded after the one being answered.
        ShowMessage("second");
        return IDOK;
    });
    ShowMessage("first");
    ASSERT_EQ(backend.messages().size(), 2u);
    EXPECT_EQ(backend.messages()[0].text, "first");
    EXPECT_EQ(backend.messages()[1].text, "second");
}

}  // namespace
}  // namespace formstest
