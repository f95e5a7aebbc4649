/*
 * Tests the meter list and the four reading panes of the main window. The window runs against a
 * fake gateway library (fake) and a headless backend whose advance(n) moves simulated time forward
 * and fires due timers. startActivated(ids) brings the window to an activated board 1 with the
 * given meter IDs. A 200-unit tick refreshes each meter's status ball and the CAN picture. A
 * 10-unit refresh reads the selected meter's 36 floats into four panes of nine lines each.
 */
#include "velquor_fixture.h"

namespace velquortest {
namespace {

// Builds a 36-value reading with all values zero except one. Index = (pane - 1) * 9 + line: 9 is
// the voltage of group b, 35 the kVAh of group d, and 6 the kWh of group a.
std::array<float, 36> readingsWith(int index, float value) {
    std::array<float, 36> r{};
    r[index] = value;
    return r;
}

TEST_F(VelquorTest, TheListIsBuiltOnceInGatewayOrderWithAStatusBallPerMeter) {
    // A status of 3 gives image 0 (grey); the healthy meters get image 1.
    fake.meterStatus[0x1F] = 3;   // offline
    startActivated({0x01, 0x1F, 0xA0});
    // Rows follow the order in which the gateway returned the IDs, and each ID is shown as two
    // uppercase hex digits.
    EXPECT_EQ(listCaptions(), (Strings{"ID = 0x01", "ID = 0x1F", "ID = 0xA0"}));
    EXPECT_EQ(listImages(), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(main().Image_CANOK.visible());
    EXPECT_FALSE(main().Image_CANFail.visible());

    // A status going bad turns its ball grey on the next tick, and green again when it recovers.
    fake.meterStatus[0x01] = 1;
    // The status tick falls at 200: after 199 nothing has changed, and one more unit turns 0x01
    // grey.
    backend.advance(199);
    EXPECT_EQ(listImages(), (std::vector<int>{1, 0, 1}));
    backend.advance(1);
    EXPECT_EQ(listImages(), (std::vector<int>{0, 0, 1}));
    fake.meterStatus[0x01] = 0;
    // The three scripted codes go to this tick's three status calls in list order, so only the
    // third meter, 0xA0, fails and turns grey, while 0x01 recovers.
    fake.willReturn("GetPowerMeterStatus", {0, 0, PM_ERR_METER_NOT_LISTED});   // 0xA0 unreadable
    backend.advance(200);
    EXPECT_EQ(listImages(), (std::vector<int>{1, 0, 0}));
    // Status ticks repaint the balls but never add or remove rows.
    EXPECT_EQ(listCaptions().size(), 3u);
}

TEST_F(VelquorTest, TheCanStatusPictureIsGreyWhenTheStatusIsBadOrItsCommandFails) {
    startActivated({0x01});
    const struct {
        int rc;
        uint8_t status;
        bool ok;
    } cases[] = {{PM_OK, 0, true}, {PM_OK, 1, false}, {PM_ERR_NO_REPLY, 0, false}, {PM_OK, 0, true}};
    for (const auto& c : cases) {
        fake.canStatus = c.status;
        if (c.rc) fake.willReturn("GetCANStatus", {c.rc});
        backend.advance(200);
        EXPECT_EQ(main().Image_CANOK.visible(), c.ok) << c.rc << " " << int(c.status);
        // The OK and failed pictures are always in opposite states.
        EXPECT_NE(main().Image_CANFail.visible(), c.ok);
    }
    // Neither a bad status nor a failed command shows a message.
    EXPECT_TRUE(backend.messages().empty());
}

TEST_F(VelquorTest, TheSelectedMetersReadingsFillNineLinesPerPane) {
    fake.readings[0x02] = readingsWith(9, 230.5f);   // voltage of group b
    fake.readings[0x02][35] = 12.25f;               // kVAh of group d
    startActivated({0x01, 0x02});
    main().ListView_AllMeter.clickItem(1);
    EXPECT_EQ(velquor::SelectedPMIndex, 1);
    backend.advance(10);

    // The read passes the board (1) and the meter's ID 0x02, not the row index 1 held in
    // SelectedPMIndex.
    EXPECT_EQ(fake.callsOf("ReadAllData_BYTE").back(), (Call{"ReadAllData_BYTE", {1, 0x02}}));
    EXPECT_EQ(pane(2), (Strings{"V_b: 230.500000", "I_b: 0.000000", "kW_b: 0.000000", "kvar_b: 0.000000",
                                "kVA_b: 0.000000", "PF_b: 0.000000", "kWh_b: 0.000000", "kvarh_b: 0.000000",
                                "kVAh_b: 0.000000"}));
    EXPECT_EQ(pane(1)[0], "V_a: 0.000000");
    EXPECT_EQ(pane(4)[8], "kVAh_d: 12.250000");
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(pane(n).size(), 9u);
}

TEST_F(VelquorTest, WithNoMeterSelectedNothingIsReadAndThePanesShowZeros) {
    fake.readings[0x01] = readingsWith(0, 5.0f);
    startActivated({0x01});
    main().ListView_AllMeter.clickItem(0);
    backend.advance(10);
    EXPECT_EQ(pane(1)[0], "V_a: 5.000000");

    // Clicking index -1 clears the selection to 0xFF, and no further reads are made.
    main().ListView_AllMeter.clickItem(-1);   // the empty part of the list
    EXPECT_EQ(velquor::SelectedPMIndex, 0xFF);
    fake.calls.clear();
    backend.advance(100);
    EXPECT_TRUE(fake.callsOf("ReadAllData_BYTE").empty());
    for (int n = 1; n <= 4; ++n) {
        // The panes are reset to zeros; they do not keep the 5.0 read earlier.
        for (const std::string& line : pane(n)) EXPECT_NE(line.find(": 0.000000"), std::string::npos) << line;
    }
}

TEST_F(VelquorTest, AFailedReadShowsZerosWhereTheLibraryWroteNothing) {
    fake.readings[0x01] = readingsWith(0, 5.0f);
    startActivated({0x01});
    main().ListView_AllMeter.clickItem(0);
    // Every read in this refresh returns code 2, and the test expects zeros where the fake wrote
    // no data.
    fake.willReturn("ReadAllData_BYTE", {2, 2, 2});
    backend.advance(10);
    EXPECT_EQ(pane(1)[0], "V_a: 0.000000");
    EXPECT_TRUE(backend.messages().empty());
}

TEST_F(VelquorTest, TheChineseSetHasNoGroupLetterAndIsStoredAsCodePage950) {
    // 0x0404 selects the non-English label set, which TheLanguageChoosesTheLabelSet checks in the
    // other test file.
    setLanguage(0x0404);
    fake.readings[0x01] = readingsWith(0, 230.5f);
    fake.readings[0x01][6] = 7.0f;
    startActivated({0x01});
    main().ListView_AllMeter.clickItem(0);
    backend.advance(10);
    // The six quantity names carry no group letter, so pane 3 starts with the same bytes as pane
    // 1. The three energy lines keep their units with a space before the colon.
    const Strings expected = {
        "\xB9\x71\xC0\xA3: 230.500000",                  // voltage
        "\xB9\x71\xAC\x79: 0.000000",                    // current
        "\xB9\xEA\xA5\x5C\xB2\x76: 0.000000",            // real power
        "\xA5\x46\xA5\x5C\xB2\x76: 0.000000",            // reactive power
        "\xB5\xF8\xA6\x62\xA5\x5C\xB2\x76: 0.000000",    // apparent power
        "\xA5\x5C\xB2\x76\xA6\x5D\xBC\xC6: 0.000000",    // power factor
        "kWh : 7.000000",
        "kvarh : 0.000000",
        "kVAh : 0.000000",
    };
    EXPECT_EQ(pane(1), expected);
    EXPECT_EQ(pane(3)[0], "\xB9\x71\xC0\xA3: 0.000000");
}

TEST_F(VelquorTest, TheReadingsRefreshTenMillisecondsAfterEachRefreshEnds) {
    startActivated({0x01});
    main().ListView_AllMeter.clickItem(0);
    fake.calls.clear();
    backend.advance(100);
    // Ten reads in 100 units: each new refresh is scheduled 10 units after the previous one ends.
    EXPECT_EQ(fake.callsOf("ReadAllData_BYTE").size(), 10u);
}

}  // namespace
}  // namespace velquortest
