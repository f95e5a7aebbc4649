// The meter map loaded from dual-port RAM, and the four measurement reads with the host access
// byte protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Tarvik.h"
#include "meter_fixture.h"

using namespace metertest;

namespace {

using MeterMap = MeterFixture;

int countReadsAt(const FakeBoard& board, uint16_t offset) {
    return static_cast<int>(std::count_if(board.dpramLog.begin(), board.dpramLog.end(),
                                          [&](const auto& e) { return e.kind == 'r' && e.offset == offset; }));
}

TEST_F(MeterMap, RepeatedIdTakesItsLaterSlot) {
    listMeters({5, 9, 5});
    uint8_t status = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 5, &status), PM_OK);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
    EXPECT_EQ(lib.meterSlotMap().slot[5], 2);
    EXPECT_EQ(lib.meterSlotMap().slot[9], 1);
    EXPECT_EQ(board.dpramLog.back().offset, 2 * 150 + 144);  // slot 2's status byte
}

TEST_F(MeterMap, LoadedOnceUntilReset) {
    listMeters({3});
    uint8_t status = 0;
    for (int i = 0; i < 3; ++i) lib.getPowerMeterStatus(0, 3, &status);
    EXPECT_EQ(countReadsAt(board, 6750), 1);
}

TEST_F(MeterMap, UnusableCountNeverLoadsAndIsReadAgainEachCall) {
    for (uint8_t count : {0, 46, 255}) {
        board.dpram[6750] = count;
        board.dpramLog.clear();
        uint8_t status = 0x77;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lib.getPowerMeterStatus(0, 0, &status), PM_ERR_METER_NOT_LISTED);
        EXPECT_EQ(status, 0x77);
        EXPECT_FALSE(lib.meterSlotMap().loaded);
        EXPECT_EQ(countReadsAt(board, 6750), 3) << int(count);
    }
}

TEST_F(MeterMap, MeterIdFFIsListedLikeAnyOther) {
    listMeters({0xFF, 1});
    uint16_t count = 0;
    uint8_t buffer[144];
    EXPECT_EQ(lib.readAllDataByte(0, 0xFF, &count, buffer), PM_OK);
    EXPECT_EQ(lib.meterSlotMap().slot[0xFF], 0);
}

// A read that fails (count or any ID) leaves the map not loaded: no value left over from before
// the read is taken, and no ID read before the failure is listed.
TEST_F(MeterMap, FailedReadOfCountOrIdLeavesMapNotLoaded) {
    listMeters({11, 12, 13});
    for (uint16_t failing : {6750, 6753}) {
        board.failReadAt = {failing};
        uint8_t status = 0x55;
        EXPECT_EQ(lib.getPowerMeterStatus(0, 11, &status), PM_ERR_METER_NOT_LISTED) << failing;
        EXPECT_EQ(status, 0x55);
        EXPECT_FALSE(lib.meterSlotMap().loaded);
        EXPECT_EQ(lib.meterSlotMap().slot[11], 0xFF);
    }
    board.failReadAt.clear();
    uint8_t status = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 13, &status), PM_OK);
    EXPECT_TRUE(lib.meterSlotMap().loaded);
}

// A read reported as done that delivers nothing: an undelivered count reads as no list, and an
// undelivered ID fails the load rather than listing a meter (ID 0 least of all) that nobody read;
// an ID 0 that is delivered is listed.
TEST_F(MeterMap, UndeliveredCountOrIdLoadsNoList) {
    listMeters({0, 7, 9});
    for (uint16_t silent : {6750, 6751, 6753}) {  // the count, ID 0, ID 9
        board.shortReadAt = {{silent, 0}};
        uint8_t status = 0x55;
        EXPECT_EQ(lib.getPowerMeterStatus(0, 7, &status), PM_ERR_METER_NOT_LISTED) << silent;
        EXPECT_EQ(status, 0x55);
        EXPECT_FALSE(lib.meterSlotMap().loaded);
        EXPECT_TRUE(std::all_of(std::begin(lib.meterSlotMap().slot), std::end(lib.meterSlotMap().slot),
                                [](uint8_t slot) { return slot == 0xFF; }))
            << silent;
    }
    board.shortReadAt.clear();
    uint8_t status = 0x55;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 0, &status), PM_OK);
    EXPECT_EQ(lib.meterSlotMap().slot[0], 0);
    EXPECT_EQ(lib.meterSlotMap().slot[9], 2);
}

using MeasurementReads = MeterFixture;

// The board library reports the block read as done but writes nothing, or only its first 70
// bytes (the 18th float half): every byte it did not write keeps the caller's value, for the
// byte read and, bit for bit, for the float read (a signalling NaN stays as it was).
TEST_F(MeasurementReads, UndeliveredBlockBytesKeepTheCallersValues) {
    listMeters({4, 6});
    const uint16_t block = 150;
    for (int i = 0; i < 144; ++i) board.dpram[block + i] = static_cast<uint8_t>(i * 7 + 1);
    const uint32_t callerBits = 0x7FA00001;  // a signalling NaN
    auto callerByte = [&](int i) { return static_cast<uint8_t>(callerBits >> (8 * (i % 4))); };

    for (uint16_t delivered : {0, 70}) {
        board.shortReadAt = {{block, delivered}};
        auto expected = [&](int i) { return i < delivered ? board.dpram[block + i] : callerByte(i); };

        uint8_t bytes[200];
        for (int i = 0; i < 200; ++i) bytes[i] = callerByte(i);
        uint16_t count = 0;
        EXPECT_EQ(lib.readAllDataByte(0, 6, &count, bytes), PM_OK);
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(bytes[i], i < 144 ? expected(i) : callerByte(i)) << delivered << " byte " << i;

        float floats[36];
        for (float& f : floats) std::memcpy(&f, &callerBits, sizeof f);
        EXPECT_EQ(lib.readAllDataFloat(0, 6, &count, floats), PM_OK);
        for (int i = 0; i < 36; ++i) {
            uint32_t bits = 0, want = 0;
            std::memcpy(&bits, &floats[i], sizeof bits);
            for (int j = 0; j < 4; ++j) want |= static_cast<uint32_t>(expected(4 * i + j)) << (8 * j);
            EXPECT_EQ(bits, want) << delivered << " float " << i;
        }
    }
}

// An undelivered status byte is not a healthy meter, and an undelivered reading is not 0.0.
TEST_F(MeasurementReads, UndeliveredStatusAndReadingKeepTheCallersValues) {
    listMeters({4, 6});
    board.dpram[150 + 144] = 0;
    board.setFloat(150 + 4 * 3, 12.5f);
    board.shortReadAt = {{150 + 144, 0}, {150 + 4 * 3, 0}};
    uint8_t status = 0x77;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 6, &status), PM_OK);
    EXPECT_EQ(status, 0x77);
    float value = -1.5f;
    EXPECT_EQ(lib.readData(0, 6, 3, &value), PM_OK);
    EXPECT_EQ(value, -1.5f);

    board.shortReadAt.clear();
    EXPECT_EQ(lib.getPowerMeterStatus(0, 6, &status), PM_OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lib.readData(0, 6, 3, &value), PM_OK);
    EXPECT_EQ(value, 12.5f);
}

TEST_F(MeasurementReads, ReadAllDataGivesTheBlockAsBytesAndFloats) {
    listMeters({20, 21});
    for (int i = 0; i < 36; ++i) board.setFloat(static_cast<uint16_t>(150 + 4 * i), 230.5f + i);
    uint16_t count = 0;
    uint8_t bytes[200] = {};
    EXPECT_EQ(lib.readAllDataByte(0, 21, &count, bytes), PM_OK);
    EXPECT_EQ(count, 144);
    EXPECT_EQ(std::memcmp(bytes, board.dpram.data() + 150, 144), 0);
    EXPECT_EQ(bytes[144], 0);  // nothing past the block

    float floats[36] = {};
    EXPECT_EQ(lib.readAllDataFloat(0, 21, &count, floats), PM_OK);
    EXPECT_EQ(count, 36);
    for (int i = 0; i < 36; ++i) EXPECT_FLOAT_EQ(floats[i], 230.5f + i);

    float one = 0;
    EXPECT_EQ(lib.readData(0, 21, 5, &one), PM_OK);
    EXPECT_FLOAT_EQ(one, 235.5f);
}

TEST_F(MeasurementReads, StatusIsReadWithoutTheAccessByte) {
    listMeters({1, 2});
    board.dpram[150 + 144] = 3;
    uint8_t status = 0;
    EXPECT_EQ(lib.getPowerMeterStatus(0, 2, &status), PM_OK);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(std::none_of(board.dpramLog.begin(), board.dpramLog.end(),
                             [](const auto& e) { return e.kind == 'w'; }));
}

TEST_F(MeasurementReads, ReadDataIndexIsNotLimited) {
    listMeters({1});
    board.dpram[144] = 0x00;  // status, then bytes 145..147
    board.dpram[145] = 0x00;
    board.dpram[146] = 0x80;
    board.dpram[147] = 0x3F;
    float value = -1;
    EXPECT_EQ(lib.readData(0, 1, 36, &value), PM_OK);
    EXPECT_FLOAT_EQ(value, 1.0f);

    value = -1;
    EXPECT_EQ(lib.readData(0, 1, -1, &value), BRD_ERR_RANGE);
    EXPECT_FLOAT_EQ(value, -1);
    const auto read = std::find_if(board.dpramLog.rbegin(), board.dpramLog.rend(),
                                   [](const auto& e) { return e.kind == 'm'; });
    EXPECT_EQ(read->offset, 65532);
}

TEST_F(MeasurementReads, ClosedBoardGivesItsCodeWithCountSetAndBufferUntouched) {
    listMeters({8});
    uint8_t status = 0;
    ASSERT_EQ(lib.getPowerMeterStatus(0, 8, &status), PM_OK);  // map loaded while active
    board.active = false;
    uint16_t count = 0;
    uint8_t bytes[144];
    std::memset(bytes, 0xA5, sizeof bytes);
    EXPECT_EQ(lib.readAllDataByte(0, 8, &count, bytes), BRD_ERR_ACCESS);
    EXPECT_EQ(count, 144);
    EXPECT_TRUE(std::all_of(bytes, bytes + 144, [](uint8_t b) { return b == 0xA5; }));
    float floats[36] = {};
    EXPECT_EQ(lib.readAllDataFloat(0, 8, &count, floats), BRD_ERR_ACCESS);
    EXPECT_EQ(count, 36);
}

TEST_F(MeasurementReads, AccessByteIsZeroDuringTheBlockReadAndFFAfterEvenOnFailure) {
    listMeters({1, 2, 3});
    uint8_t status = 0;
    lib.getPowerMeterStatus(0, 3, &status);  // the map is loaded before the log is looked at
    const uint16_t block = 2 * 150;
    for (bool fail : {false, true}) {
        board.failReadAt.clear();
        if (fail) board.failReadAt = {block};
        board.dpramLog.clear();
        uint16_t count = 0;
        uint8_t bytes[144];
        const int rc = lib.readAllDataByte(0, 3, &count, bytes);
        EXPECT_EQ(rc, fail ? BRD_ERR_ACCESS : PM_OK);
        ASSERT_EQ(board.dpramLog.size(), 3u);
        EXPECT_EQ(board.dpramLog[0].kind, 'w');
        EXPECT_EQ(board.dpramLog[0].offset, block + 149);
        EXPECT_EQ(board.dpramLog[0].lengthOrValue, 0x00);
        EXPECT_EQ(board.dpramLog[1].kind, 'm');
        EXPECT_EQ(board.dpramLog[1].accessByteAtRead, 0x00);
        EXPECT_EQ(board.dpramLog[2].offset, block + 149);
        EXPECT_EQ(board.dpramLog[2].lengthOrValue, 0xFF);
        EXPECT_EQ(board.dpram[block + 149], 0xFF);
    }
}

TEST_F(MeasurementReads, UnlistedMeterReadsNothing) {
    listMeters({1});
    board.dpramLog.clear();
    float value = 7;
    uint16_t count = 9;
    uint8_t bytes[144] = {};
    EXPECT_EQ(lib.readData(0, 2, 0, &value), PM_ERR_METER_NOT_LISTED);
    EXPECT_EQ(lib.readAllDataByte(0, 2, &count, bytes), PM_ERR_METER_NOT_LISTED);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(count, 9);
    EXPECT_TRUE(std::none_of(board.dpramLog.begin(), board.dpramLog.end(),
                             [](const auto& e) { return e.kind != 'r'; }));
}

}  // namespace
