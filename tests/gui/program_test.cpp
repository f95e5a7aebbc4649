#include <stdexcept>

#include "velquor_fixture.h"

namespace velquortest {
namespace {

// Stands in for StartAutoResp in the copied table; it throws so that the exception starts inside a
// click handler and has to reach the program's own handling.
int MERROWIN_API throwingCall(uint8_t) { throw std::runtime_error("boom"); }

TEST(Program, CreatesItsThreeWindowsInOrderRunsTheMainWindowAndEndsWithZero) {
    plat::VirtualClock clock{0};
    plat::ScopedClock scopedClock{clock};
    forms::headless::HeadlessBackend backend{clock, "C:\\Ostrane\\VELQUOR.EXE"};
    FakeMeterApi fake;
    // The program's windows and state are globals, so they are reset first or state left by an
    // earlier test would carry over.
    velquor::resetMainState();
    // The listing finds board 2 alone, so the CloseBoard call expected at the end carries that id.
    fake.boards = {2};
    Strings created;
    bool mainShown = false, dialogsHidden = false;
    std::string title;
    backend.onMainLoop([&](forms::Form& mainForm) {
        for (forms::Form* f : forms::Application::current().forms()) created.push_back(f->name());
        title = forms::Application::current().title();
        mainShown = &mainForm == velquor::Form_Velquor && mainForm.visible();
        dialogsHidden = !velquor::Form_Information->visible() && !velquor::Form_AdvancedParameter->visible();
    });
    EXPECT_EQ(velquor::runProgram(backend, fake.api()), 0);
    EXPECT_EQ(created, (Strings{"Form_Velquor", "Form_Information", "Form_AdvancedParameter"}));
    EXPECT_EQ(title, "Velquor");
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(dialogsHidden);
    // Closing the main window closes the board the listing chose.
    EXPECT_EQ(fake.callsOf("CloseBoard"), (std::vector<Call>{{"CloseBoard", {2}}}));
}

TEST(Program, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    plat::VirtualClock clock{0};
    plat::ScopedClock scopedClock{clock};
    forms::headless::HeadlessBackend backend{clock, "Velquor.exe"};
    FakeMeterApi fake;
    velquor::resetMainState();
    // A copy of the fake's table with a single entry replaced; every other call still reaches the
    // fake and is recorded.
    static velquor::MeterApi throwing;
    throwing = fake.api();
    throwing.StartAutoResp = &throwingCall;
    fake.boards = {1};
    backend.onMainLoop([&](forms::Form&) {
        velquor::Form_Velquor->SpeedButton_ActiveBoard.click();
        velquor::Form_Velquor->SpeedButton_StartAutoResp.click();
        velquor::Form_Velquor->SpeedButton_StopAutoResp.click();
    });
    EXPECT_EQ(velquor::runProgram(backend, throwing), 0);
    // Only the StartAutoResp click throws, so exactly one message is shown.
    ASSERT_EQ(backend.messages().size(), 1u);
    EXPECT_EQ(backend.messages()[0].kind, forms::headless::ShownMessage::Kind::Exception);
    EXPECT_EQ(backend.messages()[0].text, "boom");
    // StopAutoResp still reached the fake after the exception, so the program went on handling the
    // clicks.
    EXPECT_EQ(fake.callsOf("StopAutoResp").size(), 1u);
}

}  // namespace
}  // namespace velquortest
