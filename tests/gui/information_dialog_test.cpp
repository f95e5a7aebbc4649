/*
 * Tests of the program's information dialog against the fake meter library, run on the VelquorTest
 * fixture. SetUp reports one board with switch number 4, starts the program and then forgets the
 * calls made during startup, so each test compares only its own library calls. A test either opens
 * the dialog through the main window's information button, with the backend's modal hook running
 * its checks inside the run, or calls the dialog's button handlers directly. It then compares
 * field texts, shown messages and recorded calls.
 */
#include "velquor_fixture.h"

namespace velquortest {
namespace {

class InformationDialogTest : public VelquorTest {
protected:
    void SetUp() override {
        // One board with switch number 4, so every board argument below is 4.
        fake.boards = {4};
        start();
        fake.calls.clear();
    }
    // Opens the dialog, runs the action inside it and closes it again.
    void open(std::function<void()> inside = nullptr) {
        backend.onNextModal([inside](forms::Form&) {
            if (inside) inside();
        });
        main().SpeedButton_InformationClick();
    }
    // Adds each item's checked flag as 0 or 1 over the 256 ids 0x00 to 0xFF.
    int checkedCount() {
        int n = 0;
        for (int i = 0; i < 256; ++i) n += information().CheckListBox_PMIDs.checked(i);
        return n;
    }
    // Unchecks all 256 items first, so only the given ids remain checked.
    void checkOnly(std::vector<int> ids) {
        for (int i = 0; i < 256; ++i) information().CheckListBox_PMIDs.setChecked(i, false);
        for (int id : ids) information().CheckListBox_PMIDs.setChecked(id, true);
    }
};

// The gateway reports 0x05 before 0x01, yet both end up checked. The reads go out in the order
// firmware, library version, baud rate, response time and meter list.
TEST_F(InformationDialogTest, OpeningShowsTheVersionsSettingsAndTheCheckedMeters) {
    fake.meterIds = {0x05, 0x01};
    fake.baudCode = PM_BAUD_250K;
    fake.autoRespTime = 1500;
    fake.firmwareVersion = 0x203;
    open();
    EXPECT_EQ(information().Edit_FirmwareVer.text(), "2.03");
    EXPECT_EQ(information().Edit_DLLVer.text(), "1.10");
    EXPECT_EQ(information().ComboBox_BaudRate.text(), "250K bps");
    EXPECT_EQ(information().Edit_AutoRespTime.text(), "1500");
    EXPECT_TRUE(information().CheckListBox_PMIDs.checked(0x01));
    EXPECT_TRUE(information().CheckListBox_PMIDs.checked(0x05));
    EXPECT_FALSE(information().CheckListBox_PMIDs.checked(0xFF));
    EXPECT_EQ(checkedCount(), 2);
    EXPECT_EQ(information().Label_MeterCount.caption(), "( 2 Meters Selected )");
    EXPECT_EQ(information().CheckListBox_PMIDs.items()[0xAB], "ID = 0xAB");
    EXPECT_TRUE(backend.messages().empty());
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"GetFirmwareVersion", {4}}, {"GetDLLVersion", {}},
                                                      {"GetBaudRate", {4}}, {"GetAutoRespTime", {4}},
                                                      {"GetPMIDs", {4}}}));
}

// The failure code comes back in place of a version and is formatted as one. Baud code 3 matches
// no entry, so the combo selects nothing.
TEST_F(InformationDialogTest, AFailedFirmwareVersionShowsItsCodeAsAVersionAndABadBaudCodeSelectsNothing) {
    fake.willReturn("GetFirmwareVersion", {PM_ERR_NO_REPLY});
    fake.baudCode = 3;
    open();
    EXPECT_EQ(information().Edit_FirmwareVer.text(), "7.27");
    EXPECT_EQ(information().ComboBox_BaudRate.itemIndex(), -1);
}

// A failed baud read ends the opening at once: the time and list are never asked for, and both
// fields keep their unfilled texts.
TEST_F(InformationDialogTest, AFailedBaudReadStopsTheOpeningAfterItsMessage) {
    fake.meterIds = {0x01};
    fake.willReturn("GetBaudRate", {PM_ERR_NO_REPLY});
    open();
    EXPECT_EQ(messageTexts(), Strings{"Read Baud Rate Error 10023"});
    EXPECT_TRUE(fake.callsOf("GetAutoRespTime").empty());
    EXPECT_TRUE(fake.callsOf("GetPMIDs").empty());
    EXPECT_EQ(information().Edit_AutoRespTime.text(), "");
    EXPECT_EQ(information().Label_MeterCount.caption(), "(  Meters)");
}

// The first open fills the time with 1000 and checks 0x01. On the second open, the failed list
// read clears the checks and shows the only message, while the failed time read shows none.
TEST_F(InformationDialogTest, AFailedListReadLeavesNothingChecked) {
    fake.meterIds = {0x01};
    open();
    fake.willReturn("GetPMIDs", {PM_ERR_NO_REPLY});
    fake.willReturn("GetAutoRespTime", {PM_ERR_NO_REPLY});
    open();
    EXPECT_EQ(messageTexts(), Strings{"Error : 10023"});
    EXPECT_EQ(checkedCount(), 0);
    EXPECT_EQ(information().Edit_AutoRespTime.text(), "1000");   // a failed time read leaves it
}

TEST_F(InformationDialogTest, CheckingAndUncheckingMoveTheCount) {
    fake.meterIds = {0x05, 0x01};
    open([&] {
        information().CheckListBox_PMIDs.toggle(0x30);
        EXPECT_EQ(information().Label_MeterCount.caption(), "( 3 Meters Selected )");
        information().CheckListBox_PMIDs.toggle(0x30);
        EXPECT_EQ(information().Label_MeterCount.caption(), "( 2 Meters Selected )");
    });
}

// Entries under 100, including 0 and negatives, are raised to 100, with the edit rewritten and a
// notice before the success message. Text that is not a plain decimal number is refused and
// nothing is sent, including empty text, a trailing space and an eleven-digit value.
TEST_F(InformationDialogTest, TheTimeIsCheckedAndRaisedToTheMinimumBeforeItIsSent) {
    const char* minimum = "The minimal response time is 100ms. The response time have been changed to 100ms!!";
    const char* ok = "Set Auto Response Time OK! \n You need to reset the firmware to make the change enable!!";
    const char* notDecimal = "Auto Response time must be decimal value";
    const struct {
        const char* entry;
        Strings messages;
        std::vector<int64_t> sent;   // empty: nothing sent
        const char* after;
    } cases[] = {
        {"50", {minimum, ok}, {4, 100}, "100"},
        {"-5", {minimum, ok}, {4, 100}, "100"},
        {"0", {minimum, ok}, {4, 100}, "100"},
        {"100", {ok}, {4, 100}, "100"},
        {"2500", {ok}, {4, 2500}, "2500"},
        {"abc", {notDecimal}, {}, "abc"},
        {"", {notDecimal}, {}, ""},
        {"12 ", {notDecimal}, {}, "12 "},
        {"99999999999", {notDecimal}, {}, "99999999999"},
    };
    // Messages and calls are cleared for each case, so each comparison sees only that case.
    for (const auto& c : cases) {
        backend.clearMessages();
        fake.calls.clear();
        information().Edit_AutoRespTime.setText(c.entry);
        information().Button_SetAutoRespTimeClick();
        EXPECT_EQ(messageTexts(), c.messages) << c.entry;
        const auto sent = fake.callsOf("SetAutoRespTime");
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty()) << c.entry;
        } else {
            EXPECT_EQ(sent, (std::vector<Call>{{"SetAutoRespTime", c.sent}})) << c.entry;
        }
        EXPECT_EQ(information().Edit_AutoRespTime.text(), c.after);
    }
    // A library failure is reported with its code in parentheses.
    backend.clearMessages();
    information().Edit_AutoRespTime.setText("200");
    fake.willReturn("SetAutoRespTime", {PM_ERR_NO_REPLY});
    information().Button_SetAutoRespTimeClick();
    EXPECT_EQ(messageTexts(), Strings{"Error(10023)"});
}

// With no rate chosen, only the prompt is shown. choose(2) then sends code 2.
TEST_F(InformationDialogTest, TheBaudRateIsSentOnlyWhenOneIsChosen) {
    information().Button_SetBaudRateClick();
    EXPECT_TRUE(fake.callsOf("SetBaudRate").empty());
    EXPECT_EQ(messageTexts(), Strings{"Please select the CAN Baud Rate first"});

    backend.clearMessages();
    information().ComboBox_BaudRate.choose(2);
    information().Button_SetBaudRateClick();
    // Scripted after the first click, so only the second send fails, with the same arguments.
    fake.willReturn("SetBaudRate", {PM_ERR_NO_REPLY});
    information().Button_SetBaudRateClick();
    EXPECT_EQ(fake.callsOf("SetBaudRate"), (std::vector<Call>{{"SetBaudRate", {4, 2}}, {"SetBaudRate", {4, 2}}}));
    EXPECT_EQ(messageTexts(),
              (Strings{"Set Baud Rate OK! \n You need to reset the firmware to make the change enable!!",
                       "Error(10023)"}));
}

// The ids go out in ascending order, whatever the order they were checked in.
TEST_F(InformationDialogTest, TheCheckedMetersGoOutAscendingAndAtMost45) {
    const char* ok = "Set New Power Meter OK! \n You need to reset the firmware to make the change enable!!";
    // Checked in the order 0x20, 0x03, 0x10.
    for (int id : {0x20, 0x03, 0x10}) information().CheckListBox_PMIDs.toggle(id);
    information().Button_SetPMIDsClick();
    EXPECT_EQ(fake.callsOf("SetPMIDs").back(), (Call{"SetPMIDs", {4, 3, 0x03, 0x10, 0x20}}));

    std::vector<int> ids;
    // 46 ids from 0 to 225 in steps of 5, one over the limit, so the list is refused and nothing
    // is sent.
    for (int i = 0; i < 46; ++i) ids.push_back(i * 5);
    checkOnly(ids);
    fake.calls.clear();
    information().Button_SetPMIDsClick();
    EXPECT_TRUE(fake.callsOf("SetPMIDs").empty());
    EXPECT_EQ(messageTexts().back(), "You have selected more than 45 Power meters! Please check again!");

    // Dropping the last id leaves 45, which are sent with count 45 after the board and count.
    ids.pop_back();
    checkOnly(ids);
    information().Button_SetPMIDsClick();
    ASSERT_EQ(fake.callsOf("SetPMIDs").size(), 1u);
    EXPECT_EQ(fake.callsOf("SetPMIDs")[0].args.size(), 2u + 45u);
    EXPECT_EQ(fake.callsOf("SetPMIDs")[0].args[1], 45);

    // With nothing checked, the board and a count of 0 are still sent, and the success message is
    // shown.
    checkOnly({});
    information().Button_SetPMIDsClick();
    EXPECT_EQ(fake.callsOf("SetPMIDs").back(), (Call{"SetPMIDs", {4, 0}}));
    EXPECT_EQ(messageTexts().back(), ok);

    fake.willReturn("SetPMIDs", {PM_ERR_NO_REPLY});
    information().Button_SetPMIDsClick();
    EXPECT_EQ(messageTexts().back(), "Error : 10023");
}

}  // namespace
}  // namespace velquortest
