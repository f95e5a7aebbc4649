// The firmware loader over the scripted driver: download mode, the step polls, the descriptor and
// block checks, block 0's bytes, and the CRC.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "driver/loader_layouts.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;
using Bytes = std::vector<uint8_t>;

namespace {

// Drives the loader exports of BoardAccess over a scripted driver that records every ioctl and
// answers with queued or default replies. Each test then checks the exact requests, the step byte
// each poll carries, the result and the time spent on the virtual clock. The Loader fixture
// answers every loader command and step poll with 0 by default, so a test queues only the answers
// it cares about. enterDownloadMode must come before the exports that need download mode, and it
// leaves an empty call log. Two tests build their own driver: one checks block 0 for three board
// kinds, the other checks that the CRC touches no board.
FirmwareDescriptor descriptor(const std::string& name, uint32_t size) {
    FirmwareDescriptor d{};
    std::memcpy(d.bytes, name.data(), std::min<size_t>(name.size(), 21));
    // Bytes after the name's terminator are filled with non-zero padding, so the first zero is
    // always the terminator at name.size(), which stays 0 from the value-initialised descriptor. A
    // name of 21 or more characters gets no padding.
    for (size_t i = name.size() + 1; i < 21; ++i) d.bytes[i] = static_cast<uint8_t>(0x60 + i);
    // The image size goes into bytes 21..24, least significant byte first; for example 0x12345
    // becomes 45 23 01 00.
    for (int i = 0; i < 4; ++i) d.bytes[21 + i] = static_cast<uint8_t>(size >> (8 * i));
    return d;
}

class Loader : public ScriptedBoard {
protected:
    void SetUp() override {
        // Every loader command answers status 0 unless a test queues or sets something else.
        for (uint32_t code : {IOCTL_BOARD_LOADER_INIT, IOCTL_BOARD_LOADER_DELETE_FIRMWARE,
                              IOCTL_BOARD_LOADER_RUN_PROGRAM, IOCTL_BOARD_LOADER_RESET,
                              IOCTL_BOARD_LOADER_ENTER_DOWNLOAD, IOCTL_BOARD_LOADER_START_DOWNLOAD,
                              IOCTL_BOARD_LOADER_BLOCK})
            driver.setDefaultStatus(code, 0);
        // The info request succeeds with an empty answer, so the firmware information can only
        // come from the step polls.
        driver.setDefault(IOCTL_BOARD_LOADER_REQUEST_INFO, {true, {}});
        driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0);
        activate();
    }
    void enterDownloadMode() {
        // ASSERT inside a helper ends only the helper, so callers cannot rely on being in download
        // mode after a failure here. The call log is cleared so that later checks see only the
        // test's own requests.
        ASSERT_EQ(lib.loadIntoDownloadMode(kSwitch), BRD_OK);
        driver.clearCalls();
    }
    Bytes steps() const {
        Bytes s;
        // Each step poll's first input byte names the step being waited for, so this is the
        // sequence of steps polled, in order.
        for (const auto& c : driver.callsOf(IOCTL_BOARD_POLL_STEP)) s.push_back(c.input.at(0));
        return s;
    }
};

// Each of these exports must return NOT_IN_DOWNLOAD_MODE before it reaches the driver, both before
// any init and after a successful run program has dropped the mode flag.
TEST_F(Loader, OutsideDownloadModeTheOtherExportsSendNothing) {
    uint8_t info[25] = {};
    const uint8_t data[1] = {0};
    auto refusedAll = [&] {
        EXPECT_EQ(lib.loadGetFirmwareInfo(kSwitch, info), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
        EXPECT_EQ(lib.loadDeleteFirmware(kSwitch), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
        EXPECT_EQ(lib.loadRunProgram(kSwitch), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
        EXPECT_EQ(lib.loadReset(kSwitch), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
        EXPECT_EQ(lib.loadDownloadInfo(kSwitch, descriptor("A", 1)), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
        EXPECT_EQ(lib.loadDownloadData(kSwitch, 1, data, 1), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
    };
    refusedAll();
    EXPECT_TRUE(driver.calls().empty());

    ASSERT_EQ(lib.loadInit(kSwitch), BRD_OK);
    EXPECT_EQ(boardSlot().downloadMode, 1);
    // Running the program leaves download mode, which is why the same refusals hold again
    // afterwards.
    EXPECT_EQ(lib.loadRunProgram(kSwitch), BRD_OK);
    EXPECT_EQ(boardSlot().downloadMode, 0);
    driver.clearCalls();
    refusedAll();
    EXPECT_TRUE(driver.calls().empty());
}

// A loader that always answers STATUS_LOADER_NOT_READY exhausts 100 polls of STEP_LOADER_ALIVE
// with no pause between them. The 300 ms are the fixed waits around the request.
TEST_F(Loader, InitWaitsForTheLoaderAndOnlySevenMeansNotYet) {
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, STATUS_LOADER_NOT_READY);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.loadInit(kSwitch), BRD_ERR_NOT_READY);
    EXPECT_EQ(clock.now() - start, 300u);  // 100 ms before the request, 200 ms after, no pause between polls
    EXPECT_EQ(steps(), Bytes(100, STEP_LOADER_ALIVE));
    EXPECT_EQ(boardSlot().downloadMode, 0);

    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0);
    enterDownloadMode();
    // Two not-ready answers keep the poll going and 5 ends it at once, which gives three polls;
    // any status other than not-ready is returned as the result.
    driver.queueStatus(IOCTL_BOARD_POLL_STEP, STATUS_LOADER_NOT_READY, 2);
    driver.queueStatus(IOCTL_BOARD_POLL_STEP, 5);
    EXPECT_EQ(lib.loadInit(kSwitch), 5);
    EXPECT_EQ(steps().size(), 3u);
    EXPECT_EQ(boardSlot().downloadMode, 0);  // dropped when init starts
    EXPECT_TRUE(driver.callsOf(IOCTL_BOARD_LOADER_INIT).at(0).input.empty());
}

// From mode 0, a loader that never answers leaves the flag at 0 after 1000 ms. Once in download
// mode, a non-zero status or a failed poll returns its error but leaves the flag set at 1.
TEST_F(Loader, IntoDownloadModeKeepsTheModeWhenTheLoaderDoesNotAnswer) {
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, STATUS_LOADER_NOT_READY);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.loadIntoDownloadMode(kSwitch), BRD_ERR_NOT_READY);
    EXPECT_EQ(clock.now() - start, 1000u);
    EXPECT_EQ(boardSlot().downloadMode, 0);
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0);
    enterDownloadMode();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0x19);
    EXPECT_EQ(lib.loadIntoDownloadMode(kSwitch), 0x19);
    EXPECT_EQ(boardSlot().downloadMode, 1);
    driver.setDefault(IOCTL_BOARD_POLL_STEP, ScriptedDriver::fail());
    EXPECT_EQ(lib.loadIntoDownloadMode(kSwitch), BRD_ERR_ACCESS);
    EXPECT_EQ(boardSlot().downloadMode, 1);
}

// One row per loader command that is confirmed by polling a single step. It holds the command's
// ioctl, the step byte its polls must carry and the export to call through a member pointer.
struct StepCommand {
    const char* name;
    uint32_t code;
    uint8_t step;
    int (BoardAccess::*call)(uint32_t);
};

class LoaderCommand : public Loader, public ::testing::WithParamInterface<StepCommand> {};

// 50 answers of 0x31 followed by not-ready show that any non-zero status means "not yet". After
// 100 polls 10 ms apart, the export returns the last status seen and has sent its request once.
TEST_P(LoaderCommand, PollsItsStepEveryTenMillisecondsAndGivesTheLastStatus) {
    const StepCommand& c = GetParam();
    enterDownloadMode();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, STATUS_LOADER_NOT_READY);
    driver.queueStatus(IOCTL_BOARD_POLL_STEP, 0x31, 50);  // every non-zero status means not yet
    const uint32_t start = clock.now();
    EXPECT_EQ((lib.*c.call)(kSwitch), STATUS_LOADER_NOT_READY);
    EXPECT_EQ(clock.now() - start, 1000u);
    EXPECT_EQ(steps(), Bytes(100, c.step));
    EXPECT_EQ(driver.count(c.code), 1u);

    driver.clearCalls();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0);
    EXPECT_EQ((lib.*c.call)(kSwitch), BRD_OK);
    EXPECT_EQ(steps(), Bytes{c.step});
    // Download mode is entered again because Run leaves it, and the failing request must get past
    // the mode check.
    enterDownloadMode();
    driver.setDefault(c.code, ScriptedDriver::fail());
    EXPECT_EQ((lib.*c.call)(kSwitch), BRD_ERR_ACCESS);
    // A failed command request ends the export before any step is polled.
    EXPECT_TRUE(steps().empty());
}

INSTANTIATE_TEST_SUITE_P(
    All, LoaderCommand,
    ::testing::Values(
        StepCommand{"Delete", IOCTL_BOARD_LOADER_DELETE_FIRMWARE, STEP_FIRMWARE_DELETED, &BoardAccess::loadDeleteFirmware},
        StepCommand{"Run", IOCTL_BOARD_LOADER_RUN_PROGRAM, STEP_PROGRAM_STARTED, &BoardAccess::loadRunProgram},
        StepCommand{"Reset", IOCTL_BOARD_LOADER_RESET, STEP_LOADER_ALIVE, &BoardAccess::loadReset}),
    [](const auto& info) { return std::string(info.param.name); });

// While the step poll only answers one byte, the export keeps polling: 100 polls in 20 ms in all.
// It returns the last status, which it also writes to info[0].
TEST_F(Loader, FirmwareInfoIsTheFirstAnswerLongerThanOneByte) {
    enterDownloadMode();
    uint8_t info[25] = {};
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, STATUS_LOADER_NOT_READY);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.loadGetFirmwareInfo(kSwitch, info), STATUS_LOADER_NOT_READY);
    EXPECT_EQ(info[0], STATUS_LOADER_NOT_READY);
    EXPECT_EQ(steps(), Bytes(100, STEP_FIRMWARE_INFO));
    EXPECT_EQ(clock.now() - start, 20u);
    const auto request = driver.callsOf(IOCTL_BOARD_LOADER_REQUEST_INFO);
    ASSERT_EQ(request.size(), 1u);
    // The info request asks for no answer bytes; the firmware information comes back through a
    // step poll instead.
    EXPECT_EQ(request[0].answerSize, 0u);

    driver.clearCalls();
    Bytes full(25);
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<uint8_t>(0x40 + i);
    // The first poll answers the single status byte 23, the second answers 25 bytes. Those 25
    // bytes end the poll, are copied whole into info and show that every poll asks for a 25-byte
    // answer.
    driver.queueStatus(IOCTL_BOARD_POLL_STEP, 23);
    driver.queue(IOCTL_BOARD_POLL_STEP, {true, full});
    EXPECT_EQ(lib.loadGetFirmwareInfo(kSwitch, info), BRD_OK);
    EXPECT_EQ(Bytes(info, info + 25), full);
    EXPECT_EQ(driver.callsOf(IOCTL_BOARD_POLL_STEP).at(1).answerSize, 25u);
}

TEST_F(Loader, DescriptorChecksComeBeforeAnyRequest) {
    enterDownloadMode();
    struct Case {
        FirmwareDescriptor d;
        int expected;
    };
    // With 13 letters, the terminator falls at byte 13, one past the last byte that may hold it.
    FirmwareDescriptor noNul = descriptor("ABCDEFGHIJKLM", 10);  // 13 characters
    noNul.bytes[13] = 'N';
    noNul.bytes[14] = 0;  // a NUL, but not among bytes 0..12
    // The name needs a NUL within bytes 0..12, and the size may be at most 384000. A descriptor
    // that fails either check sends nothing; one that passes sends its requests.
    const Case cases[] = {
        {descriptor("ABCDEFGHIJKL", 10), BRD_OK},
        {descriptor("ABCDEFGHIJKLM", 10), BRD_ERR_DOWNLOAD_PARAM},
        {noNul, BRD_ERR_DOWNLOAD_PARAM},
        {descriptor("", 384000), BRD_OK},
        {descriptor("IMAGE", 384001), BRD_ERR_DOWNLOAD_PARAM},
        {descriptor("IMAGE", 0xFFFFFFFF), BRD_ERR_DOWNLOAD_PARAM},
    };
    for (const Case& c : cases) {
        driver.clearCalls();
        EXPECT_EQ(lib.loadDownloadInfo(kSwitch, c.d), c.expected);
        EXPECT_EQ(driver.calls().empty(), c.expected != BRD_OK);
    }
}

TEST(LoaderBlockZero, CarriesTheBoardKindBytesAndTheDescriptor) {
    const FirmwareDescriptor d = descriptor("GATEWAY.BIN", 0x12345);
    Bytes tail(d.bytes, d.bytes + 25);
    Bytes previousKind;
    // Each kind must give its own three kind bytes in block 0, checked against boardKindBytes for
    // the unmasked kind.
    for (uint16_t kind : {uint16_t{0xC101}, uint16_t{0xC104}, uint16_t{0xC108}}) {
        plat::VirtualClock clock;
        plat::ScopedClock scoped(clock);
        ScriptedDriver driver;
        // The kind is read from the type code under the mask: bits 4..7 do not count.
        driver.addBoard(static_cast<uint16_t>(kind | 0x50), 3, 1);
        // Activating and closing the board also go through the driver, so every ioctl on that path
        // answers 0.
        for (uint32_t code : {IOCTL_BOARD_QUERY_IN_USE, IOCTL_BOARD_ACTIVATE, IOCTL_BOARD_LINK_ON,
                              IOCTL_BOARD_LOADER_ENTER_DOWNLOAD, IOCTL_BOARD_LOADER_START_DOWNLOAD,
                              IOCTL_BOARD_LOADER_BLOCK, IOCTL_BOARD_POLL_STEP,
                              IOCTL_BOARD_START_CLOSE, IOCTL_BOARD_POLL_CLOSE, IOCTL_BOARD_LINK_OFF})
            driver.setDefaultStatus(code, 0);
        driver.setDefault(IOCTL_BOARD_FETCH_EVENTS, {true, {}});
        BoardAccess lib(driver);
        ASSERT_EQ(lib.activeBoard(3), BRD_OK);
        ASSERT_EQ(lib.loadIntoDownloadMode(3), BRD_OK);
        driver.clearCalls();
        const uint32_t start = clock.now();
        ASSERT_EQ(lib.loadDownloadInfo(3, d), BRD_OK);
        EXPECT_EQ(clock.now() - start, 40u);  // 20 ms before each of the two polls

        const auto calls = driver.calls();
        // Exactly four calls: the start request, its step poll, block 0 and the poll for the
        // block's acceptance.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].code, IOCTL_BOARD_LOADER_START_DOWNLOAD);
        EXPECT_EQ(calls[1].input, Bytes{STEP_DOWNLOAD_STARTED});
        EXPECT_EQ(calls[2].code, IOCTL_BOARD_LOADER_BLOCK);
        EXPECT_EQ(calls[3].input, Bytes{STEP_BLOCK_ACCEPTED});
        const Bytes& block = calls[2].input;
        ASSERT_EQ(block.size(), 32u);
        // Header: payload length plus 2, then the block number, both 16-bit little-endian. Block 0
        // carries 3 kind bytes and the 25-byte descriptor, 28 bytes in all, so the length field is
        // 28 + 2 = 30 = 0x1E and the number is 0.
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{0x1E, 0x00, 0x00, 0x00}));
        EXPECT_EQ(Bytes(block.begin() + 7, block.end()), tail);
        BoardKindBytes expected{};
        ASSERT_TRUE(boardKindBytes(kind, expected));
        const Bytes kindBytes(block.begin() + 4, block.begin() + 7);
        EXPECT_EQ(kindBytes, Bytes(expected.bytes, expected.bytes + 3));
        EXPECT_NE(kindBytes, previousKind);
        previousKind = kindBytes;
        EXPECT_EQ(lib.closeBoard(3), BRD_OK);
    }
}

// If the start is never confirmed, the step is polled 100 times and its last status is returned,
// and block 0 is never sent.
TEST_F(Loader, DownloadInfoStopsAtAStartThatIsNotConfirmed) {
    enterDownloadMode();
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0x0C);
    EXPECT_EQ(lib.loadDownloadInfo(kSwitch, descriptor("A", 1)), 0x0C);
    EXPECT_EQ(steps(), Bytes(100, STEP_DOWNLOAD_STARTED));
    EXPECT_EQ(driver.count(IOCTL_BOARD_LOADER_BLOCK), 0u);
}

TEST_F(Loader, DataBlocksCarryTheirLengthAndNumber) {
    enterDownloadMode();
    // 8187 bytes is one more than the largest payload a block accepts.
    Bytes payload(8187);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 13);
    struct Case {
        uint32_t len, blockNo;
        int expected;
        Bytes head;
    };
    // The length field is payload plus 2, and the number is cut to 16 bits. For example, 8186 + 2
    // = 8188 = 0x1FFC is sent as FC 1F, and block 0x10005 is sent as 05 00. A payload that is too
    // long is refused before any call.
    const Case cases[] = {{8186, 0x0102, BRD_OK, {0xFC, 0x1F, 0x02, 0x01}},
                          {0, 7, BRD_OK, {0x02, 0x00, 0x07, 0x00}},
                          {1, 0x10005, BRD_OK, {0x03, 0x00, 0x05, 0x00}},  // low 16 bits
                          {8187, 1, BRD_ERR_DOWNLOAD_PARAM, {}}};
    for (const Case& c : cases) {
        driver.clearCalls();
        EXPECT_EQ(lib.loadDownloadData(kSwitch, c.blockNo, payload.data(), c.len), c.expected);
        const auto sent = driver.callsOf(IOCTL_BOARD_LOADER_BLOCK);
        if (c.expected != BRD_OK) {
            EXPECT_TRUE(driver.calls().empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].input.size(), c.len + 4);
        EXPECT_EQ(Bytes(sent[0].input.begin(), sent[0].input.begin() + 4), c.head);
        EXPECT_TRUE(std::equal(payload.begin(), payload.begin() + c.len, sent[0].input.begin() + 4));
        EXPECT_EQ(steps(), Bytes{STEP_BLOCK_ACCEPTED});
    }
    // A non-zero answer to the acceptance poll never ends it: 100 polls with 20 ms before each
    // make 2000 ms, and the last status is the result.
    driver.setDefaultStatus(IOCTL_BOARD_POLL_STEP, 0x0D);
    const uint32_t start = clock.now();
    EXPECT_EQ(lib.loadDownloadData(kSwitch, 1, payload.data(), 4), 0x0D);
    EXPECT_EQ(clock.now() - start, 2000u);
}

TEST(LoaderCrc, IsCrc16XmodemAndTouchesNoBoard) {
    ScriptedDriver driver;
    BoardAccess lib(driver);
    const char* digits = "123456789";
    const auto* bytes = reinterpret_cast<const uint8_t*>(digits);
    // 0x31C3 is the standard check value of CRC-16/XMODEM for "123456789". Getting it twice shows
    // that no state carries over between calls.
    EXPECT_EQ(lib.loadCalculatedCRC(bytes, 9), 0x31C3);
    EXPECT_EQ(lib.loadCalculatedCRC(bytes, 9), 0x31C3);
    // The register starts at 0, so no input gives 0. A single 0x01 byte gives the polynomial
    // 0x1021 itself, and any run of zero bytes leaves the register at 0.
    EXPECT_EQ(lib.loadCalculatedCRC(nullptr, 0), 0);
    const uint8_t one[1] = {0x01};
    EXPECT_EQ(lib.loadCalculatedCRC(one, 1), 0x1021);
    const Bytes zeros(70000, 0);  // more than 16 bits of length
    EXPECT_EQ(lib.loadCalculatedCRC(zeros.data(), static_cast<uint32_t>(zeros.size())), 0);
    // The CRC is computed locally: no device is listed and no ioctl is sent.
    EXPECT_EQ(driver.countDevicesCalls(), 0);
    EXPECT_TRUE(driver.calls().empty());
}

}  // namespace
