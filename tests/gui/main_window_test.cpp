/*
 * Tests the main window's board handling against the fake library. This covers listing the
 * reported boards, activating through ActiveBoard and GetPMIDs, enabling buttons and timers, the
 * one-second pauses on failed activation and on firmware reset, redirecting calls after another
 * board is chosen, the auto-response commands, the choice of label set by language, and modal
 * dialogs. The tests read the namespace globals BoardID, PMIDCount, SelectedPMIndex and
 * EnglishLabels directly. Pauses advance clock.now().
 */
#include "velquor_fixture.h"

namespace velquortest {
namespace {

using velquor::BoardID;

// With no board listed the combo box index is -1, activation is refused with a prompt, and closing
// still sends CloseBoard for board 1.
TEST_F(VelquorTest, WithNoBoardNothingIsListedAndClosingAddressesBoardOne) {
    start();
    EXPECT_EQ(main().Edit_TotalBoard.text(), "0");
    EXPECT_EQ(main().ComboBox_BoardID.items().count(), 0);
    EXPECT_EQ(main().ComboBox_BoardID.itemIndex(), -1);

    main().SpeedButton_ActiveBoard.click();
    EXPECT_EQ(messageTexts(), Strings{"Please select BoardID first"});
    EXPECT_EQ(backend.messages()[0].caption, "Velquor");
    // The refused click makes no library call and leaves the button enabled for another try.
    EXPECT_TRUE(fake.callsOf("ActiveBoard").empty());
    EXPECT_TRUE(main().SpeedButton_ActiveBoard.enabled());

    main().close();
    EXPECT_EQ(fake.callsOf("CloseBoard"), (std::vector<Call>{{"CloseBoard", {1}}}));
    EXPECT_TRUE(app.terminated());
}

TEST_F(VelquorTest, BoardsAreListedInTheLibrarysOrderAndTheFirstIsChosen) {
    fake.boards = {3, 7};
    start();
    EXPECT_EQ(main().Edit_TotalBoard.text(), "2");
    EXPECT_EQ(main().ComboBox_BoardID.items().strings(), (Strings{"3", "7"}));
    EXPECT_EQ(main().ComboBox_BoardID.itemIndex(), 0);
    // BoardID takes the chosen board's number, 3, not its index 0.
    EXPECT_EQ(BoardID, 3);
}

TEST_F(VelquorTest, SixteenBoardsAreAllListedAndTheLastCanBeChosen) {
    // Boards 0 to 15 are listed; their numbers equal their indexes, so choosing index 15 gives
    // BoardID 15.
    for (uint8_t s = 0; s < 16; ++s) fake.boards.push_back(s);
    start();
    EXPECT_EQ(main().Edit_TotalBoard.text(), "16");
    ASSERT_EQ(main().ComboBox_BoardID.items().count(), 16);
    EXPECT_EQ(main().ComboBox_BoardID.items()[15], "15");
    main().ComboBox_BoardID.choose(15);
    EXPECT_EQ(BoardID, 15);
}

TEST_F(VelquorTest, ActivationEnablesTheGatewayButtonsAndStartsBothTimers) {
    fake.boards = {3};
    fake.meterIds = {0x01, 0x02};
    start();
    // Before activation only Timer2 runs; Timer1 starts on activation.
    EXPECT_FALSE(main().Timer1.enabled());
    EXPECT_TRUE(main().Timer2.enabled());
    main().SpeedButton_ActiveBoard.click();

    EXPECT_TRUE(backend.messages().empty());
    // Even a successful activation advances the clock by 1000.
    EXPECT_EQ(clock.now(), 1000u);
    // TotalTarvikBoard comes from start(), followed by activation of board 3 and the fetch of its
    // meter IDs.
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"TotalTarvikBoard", {}}, {"ActiveBoard", {3}}, {"GetPMIDs", {3}}}));
    EXPECT_EQ(velquor::PMIDCount, 2);
    EXPECT_FALSE(main().SpeedButton_ActiveBoard.enabled());
    for (auto* b : {&main().SpeedButton_ResetFirmware, &main().SpeedButton_StartAutoResp,
                    &main().SpeedButton_StopAutoResp, &main().SpeedButton_Information,
                    &main().SpeedButton_AdvancedParameter}) {
        EXPECT_TRUE(b->enabled()) << b->name();
    }
    EXPECT_TRUE(main().Timer1.enabled());
    EXPECT_TRUE(main().Timer2.enabled());
}

TEST_F(VelquorTest, FailedActivationIsShownAndTheWindowIsActivatedAllTheSameAfterASecond) {
    fake.boards = {3};
    // Both activation calls fail with 10002, but only the ActiveBoard error is shown, as a single
    // message.
    fake.willReturn("ActiveBoard", {10002});
    fake.willReturn("GetPMIDs", {10002});
    start();
    uint32_t pauseStartedAt = 0;
    // The action runs while the message is up. Recording the time here proves the 1000-unit pause
    // comes after the OK, and the still-enabled button shows that the buttons change only after
    // it.
    backend.onNextMessage([&](const forms::headless::ShownMessage&) {
        pauseStartedAt = clock.now();
        EXPECT_TRUE(main().SpeedButton_ActiveBoard.enabled());   // the buttons wait for the OK
        return IDOK;
    });
    main().SpeedButton_ActiveBoard.click();
    EXPECT_EQ(messageTexts(), Strings{"ActiveBoard Error(10002)"});
    EXPECT_EQ(clock.now() - pauseStartedAt, 1000u);
    EXPECT_FALSE(main().SpeedButton_ActiveBoard.enabled());
    EXPECT_TRUE(main().SpeedButton_AdvancedParameter.enabled());
    EXPECT_TRUE(main().Timer1.enabled());
    // GetPMIDs failed, so no meter is counted.
    EXPECT_EQ(velquor::PMIDCount, 0);

    fake.calls.clear();
    // Two list ticks pass; with no meters they make no GetCANStatus call and the CAN picture stays
    // in its failed state.
    backend.advance(400);   // nothing listed: the list tick does nothing
    EXPECT_TRUE(fake.callsOf("GetCANStatus").empty());
    EXPECT_EQ(main().ListView_AllMeter.count(), 0);
    EXPECT_TRUE(main().Image_CANFail.visible());
}

// After index 1 (board 7) is chosen, every call from timers, buttons and close must carry 7 as its
// first argument.
TEST_F(VelquorTest, ChoosingAnotherBoardAfterActivationRepointsEveryLaterCall) {
    fake.boards = {3, 7};
    fake.meterIds = {0x01};
    start();
    main().SpeedButton_ActiveBoard.click();
    backend.advance(200);
    main().ListView_AllMeter.clickItem(0);
    main().ComboBox_BoardID.choose(1);
    fake.calls.clear();

    backend.advance(200);
    main().SpeedButton_StartAutoResp.click();
    main().SpeedButton_StopAutoResp.click();
    main().SpeedButton_ResetFirmware.click();
    main().close();

    ASSERT_FALSE(fake.calls.empty());
    for (const Call& c : fake.calls) {
        ASSERT_FALSE(c.args.empty()) << c.name;
        EXPECT_EQ(c.args[0], 7) << c.name;
    }
    // This confirms that each call was actually made, so the loop above is not satisfied by an
    // empty record.
    for (const char* name : {"ReadAllData_BYTE", "GetPowerMeterStatus", "GetCANStatus", "StartAutoResp",
                             "StopAutoResp", "ResetFirmware", "GetPMIDs", "CloseBoard"}) {
        EXPECT_FALSE(fake.callsOf(name).empty()) << name;
    }
}

TEST_F(VelquorTest, FirmwareResetEmptiesTheListStopsThePanesForASecondAndRebuildsOnTheNextTick) {
    startActivated({0x01, 0x02});
    main().ListView_AllMeter.clickItem(0);
    ASSERT_EQ(main().ListView_AllMeter.count(), 2);
    fake.meterIds = {0x05};
    fake.calls.clear();

    const uint32_t before = clock.now();
    main().SpeedButton_ResetFirmware.click();
    // Reset holds the window for 1000 units, empties the list and fetches the new IDs, and reads
    // nothing from the panes meanwhile.
    EXPECT_EQ(clock.now() - before, 1000u);
    EXPECT_EQ(main().ListView_AllMeter.count(), 0);
    // No refresh of the panes during the pause.
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"ResetFirmware", {1}}, {"GetPMIDs", {1}}}));
    EXPECT_TRUE(fake.callsOf("ReadAllData_BYTE").empty());
    EXPECT_TRUE(main().Timer1.enabled());

    // The list tick that fell due during the pause builds the list from the new ID 0x05.
    backend.runDueTimers();   // the list tick that fell due during the pause
    EXPECT_EQ(listCaptions(), Strings{"ID = 0x05"});
}

TEST_F(VelquorTest, StartAndStopOfTheAutomaticResponseAreOneCallEachAndShowNothing) {
    startActivated({0x01});
    // StopAutoResp fails with 10023, and still no message is shown.
    fake.willReturn("StopAutoResp", {10023});
    fake.calls.clear();
    main().SpeedButton_StartAutoResp.click();
    main().SpeedButton_StopAutoResp.click();
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"StartAutoResp", {1}}, {"StopAutoResp", {1}}}));
    EXPECT_TRUE(backend.messages().empty());
}

TEST_F(VelquorTest, TheLanguageChoosesTheLabelSet) {
    // The three IDs whose low byte is 0x04 (primary language Chinese in a Windows language ID)
    // select the non-English set; 0x0409 and 0x0407 select English.
    const std::pair<uint16_t, uint8_t> cases[] = {{0x0404, 0}, {0x0804, 0}, {0x0C04, 0}, {0x0409, 1}, {0x0407, 1}};
    for (const auto& [language, english] : cases) {
        setLanguage(language);
        // A new form is built for each case, and EnglishLabels is read after its construction.
        velquor::TForm_Velquor form;
        EXPECT_EQ(velquor::EnglishLabels, english) << std::hex << language;
    }
}

TEST_F(VelquorTest, TheDialogsOpenModallyWhileTheMainWindowKeepsTicking) {
    startActivated({0x01});
    fake.calls.clear();
    bool sawInformation = false;
    // Inside the modal call, advancing 400 still fires two of the main window's status ticks,
    // hence two GetCANStatus calls.
    backend.onNextModal([&](forms::Form& f) {
        sawInformation = &f == &information();
        backend.advance(400);
    });
    main().SpeedButton_Information.click();
    EXPECT_TRUE(sawInformation);
    EXPECT_EQ(fake.callsOf("GetCANStatus").size(), 2u);
    // The dialog is hidden again once its modal call returns.
    EXPECT_FALSE(information().visible());

    backend.onNextModal([&](forms::Form& f) { EXPECT_EQ(&f, &advanced()); });
    main().SpeedButton_AdvancedParameter.click();
    EXPECT_FALSE(advanced().visible());
}

}  // namespace
}  // namespace velquortest
