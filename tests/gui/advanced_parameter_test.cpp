/*
 * Tests the advanced parameter dialog headlessly, driving its button handlers directly against the
 * fake board library on board 4, with a fake clock and a backend that records message boxes. Each
 * test fills the global meter list with listMeters, then calls open(), which shows the dialog so
 * its activation fills the page and clears earlier calls and messages. The checks then cover the
 * library calls made, the boxes shown with their flags, the clock's advance for pauses, and the
 * controls' contents. Ratio entries are validated only after the confirmation box is answered.
 */
#include "velquor_fixture.h"

namespace velquortest {
namespace {

using Kind = forms::headless::ShownMessage::Kind;

class AdvancedDialogTest : public VelquorTest {
protected:
    void SetUp() override {
        fake.boards = {4};
        start();
    }
    // Writes the global meter count and list that the dialog reads when it is activated, so it
    // must run before open().
    void listMeters(std::vector<uint8_t> ids) {
        velquor::PMIDCount = static_cast<uint8_t>(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) velquor::PMIDList[i] = ids[i];
    }
    // Opens the dialog (its activation fills it) and leaves it open for the test.
    void open() {
        advanced().show();
        // Clears what the activation itself called and showed, so later checks see only what the
        // test's own clicks do.
        fake.calls.clear();
        backend.clearMessages();
    }
    // A shown box reduced to its text and flags; operator<< lets a failed comparison print each
    // box readably.
    struct Box {
        std::string text;
        unsigned flags;
        bool operator==(const Box& o) const { return text == o.text && flags == o.flags; }
        friend std::ostream& operator<<(std::ostream& os, const Box& b) {
            return os << '"' << b.text << "\" 0x" << std::hex << b.flags << std::dec;
        }
    };
    std::vector<Box> boxes() {
        std::vector<Box> out;
        // Besides collecting the boxes, it checks that every recorded message is a box captioned
        // "Pellorin" and owned by this dialog.
        for (const auto& m : backend.messages()) {
            EXPECT_EQ(m.kind, Kind::Box);
            EXPECT_EQ(m.caption, "Pellorin");
            EXPECT_EQ(m.owner, &advanced());
            out.push_back({m.text, m.flags});
        }
        return out;
    }
};

// Box flags as the dialog passes them: an error, a result, and a confirmation that asks Yes or No.
constexpr unsigned kError = 0x10;
constexpr unsigned kResult = 0x40;
constexpr unsigned kConfirm = 0x40044;
const char* const kRatioConfirm =
    "This will change the Meter , PT and CT ratio of the Power Meter to the new values.  \nDo you really do it?";

TEST_F(AdvancedDialogTest, OpeningListsTheMetersAndResetsTheFirstPage) {
    listMeters({0x0A, 0x64});
    // Stale contents are set before opening so the test can show that activation resets them when
    // meters are listed.
    advanced().Label_PMFirmwareVer.setCaption("   0003.0");
    advanced().Edit_MeterRatio.setText("7");
    open();
    EXPECT_EQ(advanced().ComboBox_PMIDs.items().strings(), (Strings{"0x0A (10 Dec)", "0x64 (100 Dec)"}));
    EXPECT_EQ(advanced().ComboBox_PMIDs.itemIndex(), 0);
    EXPECT_EQ(advanced().Label_PMFirmwareVer.caption(), "No Information");
    EXPECT_EQ(advanced().Edit_MeterRatio.text(), "");
    EXPECT_EQ(advanced().Edit_PTRatio.text(), "");
    EXPECT_EQ(advanced().Edit_CTRatio.text(), "");
    EXPECT_EQ(advanced().ComboBox_OldPMID.text(), "Old ID = 0x00");
    EXPECT_EQ(advanced().ComboBox_NewPMID.items()[0xFF], "New ID = 0xFF");
}

// With an empty meter list the combo stays empty, and the activation leaves the first page as it
// was.
TEST_F(AdvancedDialogTest, WithNoMeterThePageKeepsItsContentsAndTheButtonsSendNothing) {
    advanced().Label_PMFirmwareVer.setCaption("   0003.0");
    advanced().Edit_MeterRatio.setText("7");
    open();
    EXPECT_EQ(advanced().ComboBox_PMIDs.items().count(), 0);
    EXPECT_EQ(advanced().Label_PMFirmwareVer.caption(), "   0003.0");
    EXPECT_EQ(advanced().Edit_MeterRatio.text(), "7");
    advanced().SpeedButton_ReadPMFirmwareVerClick();
    advanced().SpeedButton_ReadRatioClick();
    advanced().SpeedButton_WriteRatioClick();
    EXPECT_TRUE(fake.commandCalls().empty());
    EXPECT_TRUE(backend.messages().empty());
}

TEST_F(AdvancedDialogTest, ReadsTheFirmwareVersionAfterAPause) {
    listMeters({0x0A, 0x64});
    open();
    advanced().ComboBox_PMIDs.choose(1);
    fake.meterFirmwareVersion = 21;
    const uint32_t before = clock.now();
    advanced().SpeedButton_ReadPMFirmwareVerClick();
    // A successful read pauses 500 ms between the command and the fetch, and both go to the chosen
    // meter 0x64. Version 21 is shown zero-padded to four digits.
    EXPECT_EQ(clock.now() - before, 500u);
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"GetPMFirmVerCMD", {4, 0x64}}, {"GetPMFirmVerValue", {4, 0x64}}}));
    EXPECT_EQ(advanced().Label_PMFirmwareVer.caption(), "   0021.0");
    EXPECT_TRUE(backend.messages().empty());
}

TEST_F(AdvancedDialogTest, ReadsTheRatiosIntoTheEdits) {
    listMeters({0x0A});
    open();
    fake.ratios[0] = 500, fake.ratios[1] = 100, fake.ratios[2] = 5;
    advanced().SpeedButton_ReadRatioClick();
    EXPECT_EQ(advanced().Edit_MeterRatio.text(), "500");
    EXPECT_EQ(advanced().Edit_PTRatio.text(), "100");
    EXPECT_EQ(advanced().Edit_CTRatio.text(), "5");
}

TEST_F(AdvancedDialogTest, AFailedRequestIsShownAtOnceWithoutAPauseOrAFetch) {
    listMeters({0x0A});
    open();
    // The command failing is shown at once with its code (1000 here). The clock does not move and
    // no fetch follows.
    fake.willReturn("GetRatioCMD", {PM_ERR_METER_NOT_LISTED});
    const uint32_t before = clock.now();
    advanced().SpeedButton_ReadRatioClick();
    EXPECT_EQ(clock.now(), before);
    EXPECT_TRUE(fake.callsOf("GetRatioValue").empty());
    EXPECT_EQ(boxes(), (std::vector<Box>{{"Getting Meter Ratio Command from Power Meter(ID = 0x0A) Error : 1000", kError}}));
    EXPECT_EQ(advanced().Edit_MeterRatio.text(), "");
}

TEST_F(AdvancedDialogTest, AFetchIsRepeatedOnceAndOnlyTheSecondFailureIsShown) {
    listMeters({0x0A});
    open();
    // A single reply of PM_ERR_NO_REPLY makes only the first fetch fail. The repeated fetch
    // succeeds, so two pauses pass (1000 ms) and no box is shown.
    fake.willReturn("GetPMFirmVerValue", {PM_ERR_NO_REPLY});
    uint32_t before = clock.now();
    advanced().SpeedButton_ReadPMFirmwareVerClick();
    EXPECT_EQ(clock.now() - before, 1000u);
    EXPECT_EQ(fake.callsOf("GetPMFirmVerValue").size(), 2u);
    EXPECT_TRUE(backend.messages().empty());
    EXPECT_EQ(advanced().Label_PMFirmwareVer.caption(), "   0021.0");

    // Both fetches fail here. Only the second code, 0x0102, is reported, in decimal as 258, and
    // the label keeps its caption.
    fake.willReturn("GetPMFirmVerValue", {PM_ERR_NO_REPLY, 0x0102});
    advanced().Label_PMFirmwareVer.setCaption("No Information");
    advanced().SpeedButton_ReadPMFirmwareVerClick();
    EXPECT_EQ(boxes(), (std::vector<Box>{{"Getting Firmware Version Value from Power Meter(ID = 0x0A) Error : 258", kError}}));
    EXPECT_EQ(advanced().Label_PMFirmwareVer.caption(), "No Information");
}

TEST_F(AdvancedDialogTest, RatioWriteAsksFirstAndNoSendsNothing) {
    listMeters({0x0A});
    open();
    // An invalid entry proves that answering No stops the write before any validation.
    advanced().Edit_MeterRatio.setText("abc");   // not even checked after No
    backend.answerNext(IDNO);
    advanced().SpeedButton_WriteRatioClick();
    EXPECT_EQ(boxes(), (std::vector<Box>{{kRatioConfirm, kConfirm}}));
    EXPECT_TRUE(fake.commandCalls().empty());
}

TEST_F(AdvancedDialogTest, RatioEntriesAreCheckedInOrderBeforeAnythingIsSent) {
    listMeters({0x0A});
    open();
    // An entry longer than any fixed buffer is quoted whole.
    const std::string longEntry(5000, '1');
    // Each case also ends in a refusal, and the order is significant. Case two shows that the
    // number format of all three entries is checked before any sign. For example, meter "-1"
    // passes the format check, so PT "x" is refused first. Values above 65535, such as 65536 and
    // 70000, are refused as not correct numbers.
    const struct {
        std::string meter, pt, ct;
        std::string refusal;
    } cases[] = {
        {"12a", "1", "1", "The Meter Ratio ( 12a ) is not a correct number. \r\n Please check again!!"},
        {"-1", "x", "1", "The PT Ratio ( x ) is not a correct number. \r\n Please check again!!"},
        {"1", "2", "", "The CT Ratio (  ) is not a correct number. \r\n Please check again!!"},
        {"-1", "-2", "1", "The Meter Ratio ( -1 ) is not a postive number. \r\n Please check again!!"},
        {"1", "-2", "-3", "The PT Ratio ( -2 ) is not a postive number. \r\n Please check again!!"},
        {"1", "2", "-3", "The CT Ratio ( -3 ) is not a postive number. \r\n Please check again!!"},
        {"65536", "1", "1", "The Meter Ratio ( 65536 ) is not a correct number. \r\n Please check again!!"},
        {"1", "1", "70000", "The CT Ratio ( 70000 ) is not a correct number. \r\n Please check again!!"},
        {longEntry, "1", "1", "The Meter Ratio ( " + longEntry + " ) is not a correct number. \r\n Please check again!!"},
    };
    for (const auto& c : cases) {
        backend.clearMessages();
        advanced().Edit_MeterRatio.setText(c.meter);
        advanced().Edit_PTRatio.setText(c.pt);
        advanced().Edit_CTRatio.setText(c.ct);
        advanced().SpeedButton_WriteRatioClick();
        // Each write shows the confirmation and then exactly one refusal; the first 20 characters
        // name the failing case.
        EXPECT_EQ(boxes(), (std::vector<Box>{{kRatioConfirm, kConfirm}, {c.refusal, kError}})) << c.meter.substr(0, 20);
    }
    EXPECT_TRUE(fake.commandCalls().empty());
}

TEST_F(AdvancedDialogTest, RatioWriteSendsTheRatiosAndReportsTheResult) {
    listMeters({0x0A});
    open();
    // Zero in every entry is accepted. The next write shows that 65535 is still accepted for CT.
    advanced().Edit_MeterRatio.setText("0");
    advanced().Edit_PTRatio.setText("0");
    advanced().Edit_CTRatio.setText("0");
    advanced().SpeedButton_WriteRatioClick();
    advanced().Edit_CTRatio.setText("65535");
    // A non-zero return from the command is reported as a Command Error with that code, here 7.
    fake.willReturn("SetRatioCMD", {7});
    advanced().SpeedButton_WriteRatioClick();
    // The response is repeated once like a fetch: a no-reply first, then 5, so only 5 is reported.
    fake.willReturn("SetRatioResp", {PM_ERR_NO_REPLY, 5});
    advanced().SpeedButton_WriteRatioClick();
    // The third command carries the same ratios because the edits were not changed between the
    // last two writes.
    EXPECT_EQ(fake.callsOf("SetRatioCMD"), (std::vector<Call>{{"SetRatioCMD", {4, 0x0A, 0, 0, 0}},
                                                              {"SetRatioCMD", {4, 0x0A, 0, 0, 65535}},
                                                              {"SetRatioCMD", {4, 0x0A, 0, 0, 65535}}}));
    EXPECT_EQ(boxes(),
              (std::vector<Box>{
                  {kRatioConfirm, kConfirm},
                  {"The Meter, PT and CT ratio have been changed successfully!", kResult},
                  {kRatioConfirm, kConfirm},
                  {"Setting the  Meter , PT and CT ratio of the Power Meter ID(0x0A) Command Error : 7", kError},
                  {kRatioConfirm, kConfirm},
                  {"Setting the  Meter , PT and CT ratio of the Power Meter ID(0x0A) Response Error : 5", kError},
              }));
}

TEST_F(AdvancedDialogTest, IdChangeSendsOldAndNewAndFetchesWithTheNewId) {
    open();
    // No answer is queued, so the backend's default answer lets both confirmations proceed.
    advanced().ComboBox_OldPMID.choose(5);
    advanced().ComboBox_NewPMID.choose(6);
    advanced().SpeedButton_ChangePMIDClick();
    // The response is fetched with the new ID 6, not the old one.
    EXPECT_EQ(fake.commandCalls(), (std::vector<Call>{{"SetNewPMIDCMD", {4, 5, 6}}, {"SetNewPMIDResp", {4, 6}}}));
    fake.willReturn("SetNewPMIDCMD", {PM_ERR_NO_REPLY});
    advanced().SpeedButton_ChangePMIDClick();
    EXPECT_EQ(boxes(),
              (std::vector<Box>{
                  {"This will change the software ID of the Power Meter to new ID value.  \nDo you really do it?", kConfirm},
                  {"The ID have been changed successfully!", kResult},
                  {"This will change the software ID of the Power Meter to new ID value.  \nDo you really do it?", kConfirm},
                  {"Changing the Power Meter Command from old ID(0x05) to new ID(0x06) Error : 10023", kError},
              }));
    // The global meter count is 0 after these two ID changes.
    EXPECT_EQ(velquor::PMIDCount, 0);
}

TEST_F(AdvancedDialogTest, ClosingEndsTheModalRunWithOk) {
    // The callback runs once the modal run has begun; closing the form there makes showModal
    // return mrOk.
    backend.onNextModal([](forms::Form& f) { f.close(); });
    EXPECT_EQ(advanced().showModal(), forms::mrOk);
    EXPECT_FALSE(advanced().visible());
}

TEST_F(AdvancedDialogTest, TheDipSwitchPictureDecodesToItsFullSize) {
    // The Image1 picture must be present and decode to 334 by 189 pixels.
    const auto& picture = advanced().component<forms::Image>("Image1").picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 334);
    EXPECT_EQ(picture->height, 189);
}

}  // namespace
}  // namespace velquortest
