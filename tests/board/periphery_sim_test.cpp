// End to end over the simulated board: frames carried by the simulated CAN bus between the ports
// of two boards, cyclic frames, a firmware download, and the controller's registers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board_access.h"
#include "driver/ioctl_codes.h"
#include "driver/loader_layouts.h"
#include "sim_status.h"
#include "simulated_driver.h"
#include "virtual_clock.h"

using namespace tarvik;
using Bytes = std::vector<uint8_t>;

namespace {

// Runs BoardAccess end to end over a simulated driver with two boards whose ports share a
// simulated CAN bus. A port only hears frames sent on another configured port at the same bit
// rate. The fixture activates both boards before each test and closes them after. A receive too
// soon after the last one is held back, so tests advance the clock with later() before draining a
// port. Firmware download, refusal of block 0 for the wrong board kind and the controller's
// register view are checked against the simulator's own state.
constexpr uint8_t kTarvik = 1;  // two ports
constexpr uint8_t kOsmire = 2;  // four ports
// Bit rate indexes as configWithoutStruct takes them; ports hear each other only when these match.
constexpr uint32_t kBaud500k = 3;
constexpr uint32_t kBaud125k = 5;

boardsim::Scenario twoBoards() {
    boardsim::Scenario scenario;
    // Each board's config holds its type code, its switch number and its number of ports.
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, kTarvik, 2}});
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC104, kOsmire, 4}});
    return scenario;
}

class SimulatedBus : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(lib.activeBoard(kTarvik), BRD_OK);
        ASSERT_EQ(lib.activeBoard(kOsmire), BRD_OK);
    }
    void TearDown() override {
        EXPECT_EQ(lib.closeBoard(kTarvik), BRD_OK);
        EXPECT_EQ(lib.closeBoard(kOsmire), BRD_OK);
    }
    void configure(uint8_t board, uint8_t port, uint32_t baudIndex) {
        // The mask 0xFFFFFFFF is passed with the chosen bit rate index; any failure stops the
        // calling test.
        ASSERT_EQ(lib.configWithoutStruct(board, port, 0, 0xFFFFFFFF, baudIndex, 0, 0), BRD_OK);
    }
    // Every frame waiting on the port, oldest first.
    std::vector<CanMsg> drain(uint8_t board, uint8_t port) {
        // Reading stops at BRD_ERR_NO_MESSAGE. Any other error fails the test and ends the drain
        // with the frames read so far.
        std::vector<CanMsg> got;
        for (;;) {
            CanMsg msg{};
            const int rc = lib.receiveMsg(board, port, &msg);
            if (rc == BRD_ERR_NO_MESSAGE) return got;
            EXPECT_EQ(rc, BRD_OK);
            if (rc != BRD_OK) return got;
            got.push_back(msg);
        }
    }
    // Lets the receive-count throttle pass before the next look.
    void later(uint32_t ms = 20) { clock.advance(ms); }

    // The members are built in declaration order, so the scoped clock is installed before the
    // simulator and the library exist, and both see virtual time from the start.
    plat::VirtualClock clock;
    plat::ScopedClock scoped{clock};
    boardsim::SimulatedDriver sim{twoBoards()};
    BoardAccess lib{sim};
};

// Osmire ports 2 and 4 share Tarvik port 1's 500k rate, while port 3 runs at 125k.
TEST_F(SimulatedBus, AFrameSentOnOnePortArrivesOnTheOthersAtTheSameBitRate) {
    configure(kTarvik, 1, kBaud500k);
    configure(kOsmire, 2, kBaud500k);
    configure(kOsmire, 4, kBaud500k);
    configure(kOsmire, 3, kBaud125k);
    later();
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    const uint32_t sentAt = clock.now();
    ASSERT_EQ(lib.sendWithoutStruct(kTarvik, 1, 1, 0x1ABCDE, 0, 5, data), BRD_OK);

    for (uint8_t port : {2, 4}) {
        later();
        const std::vector<CanMsg> got = drain(kOsmire, port);
        ASSERT_EQ(got.size(), 1u) << int(port);
        EXPECT_EQ(got[0].mode, 1);
        EXPECT_EQ(got[0].id, 0x1ABCDEu);
        EXPECT_EQ(got[0].rtr, 0);
        EXPECT_EQ(got[0].dlc, 5);
        // The frame's five data bytes arrive with the unused three bytes set to zero, and the time
        // stamp is the moment it was sent.
        EXPECT_EQ(Bytes(got[0].data, got[0].data + 8), (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));
        EXPECT_EQ(got[0].timeStamp, sentAt);
    }
    later();
    EXPECT_TRUE(drain(kOsmire, 3).empty());  // another bit rate
    later();
    EXPECT_TRUE(drain(kTarvik, 1).empty());  // not to the sender itself
    later();
    EXPECT_TRUE(drain(kTarvik, 2).empty());  // not configured

    // A remote frame back the other way leaves the receiver's data as they were.
    ASSERT_EQ(lib.sendWithoutStruct(kOsmire, 2, 0, 0x7FF, 1, 4, data), BRD_OK);
    later();
    CanMsg msg;
    // Filling the message with 0xEE shows which fields a remote frame writes: its data bytes are
    // left as they were.
    std::memset(&msg, 0xEE, sizeof msg);
    ASSERT_EQ(lib.receiveMsg(kTarvik, 1, &msg), BRD_OK);
    EXPECT_EQ(msg.mode, 0);
    EXPECT_EQ(msg.id, 0x7FFu);
    EXPECT_EQ(msg.rtr, 1);
    EXPECT_EQ(msg.dlc, 4);
    EXPECT_EQ(Bytes(msg.data, msg.data + 8), Bytes(8, 0xEE));
    // Receiving the one waiting frame brings the port's pending count back to 0.
    EXPECT_EQ(lib.table().slots[kTarvik].pendingRx[0], 0);
}

TEST_F(SimulatedBus, AControllerThatIsOffNeitherSendsNorReceives) {
    configure(kTarvik, 1, kBaud500k);
    configure(kOsmire, 1, kBaud500k);
    const uint8_t data[1] = {0x42};
    // A disabled controller refuses to send with the simulator's controller-off status.
    ASSERT_EQ(lib.disableSJA1000(kOsmire, 1), BRD_OK);
    EXPECT_EQ(lib.sendWithoutStruct(kOsmire, 1, 0, 0x10, 0, 1, data), boardsim::kSimStatusControllerOff);
    ASSERT_EQ(lib.sendWithoutStruct(kTarvik, 1, 0, 0x10, 0, 1, data), BRD_OK);
    later();
    EXPECT_TRUE(drain(kOsmire, 1).empty());

    ASSERT_EQ(lib.enableSJA1000(kOsmire, 1), BRD_OK);
    ASSERT_EQ(lib.sendWithoutStruct(kTarvik, 1, 0, 0x10, 0, 1, data), BRD_OK);
    later();
    // The frame sent while the controller was off is lost rather than held, so only the frame sent
    // after enabling arrives.
    EXPECT_EQ(drain(kOsmire, 1).size(), 1u);
}

TEST_F(SimulatedBus, ACyclicFrameArrivesAtItsPeriodWhileEnabled) {
    configure(kTarvik, 2, kBaud500k);
    configure(kOsmire, 1, kBaud500k);
    const uint8_t data[2] = {0xCA, 0xFE};
    uint8_t index = 0xEE;
    // The cyclic frame has a period of 10 ms and gets slot index 0, which is written back through
    // the pointer.
    ASSERT_EQ(lib.addCyclicTxMsg(kTarvik, 2, 0, 0x100, 0, 2, data, 10, 0, &index), BRD_OK);
    EXPECT_EQ(index, 0);
    later(50);
    EXPECT_TRUE(drain(kOsmire, 1).empty());  // added, not yet enabled

    const uint32_t enabledAt = clock.now();  // the request goes at once, the polls follow
    ASSERT_EQ(lib.enableCyclicTxMsg(kTarvik, 2, index), BRD_OK);
    later(35);
    std::vector<CanMsg> got = drain(kOsmire, 1);
    // Time stamps fall at 10, 20 and 30 ms after the enable, which gives three frames within 35
    // ms.
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, 0x100u);
        EXPECT_EQ(got[i].data[1], 0xFE);
        EXPECT_EQ(got[i].timeStamp, enabledAt + 10 * (i + 1));
    }
    later(30);
    EXPECT_EQ(drain(kOsmire, 1).size(), 3u);  // at 40, 50 and 60 ms

    ASSERT_EQ(lib.disableCyclicTxMsg(kTarvik, 2, index), BRD_OK);
    later(100);
    EXPECT_TRUE(drain(kOsmire, 1).empty());

    ASSERT_EQ(lib.deleteCyclicTxMsg(kTarvik, 2, index), BRD_OK);
    // After the delete, the slot no longer exists. Adding a frame with period 0 is refused as a
    // bad period.
    EXPECT_EQ(lib.enableCyclicTxMsg(kTarvik, 2, index), boardsim::kSimStatusCyclicNoSlot);
    EXPECT_EQ(lib.addCyclicTxMsg(kTarvik, 2, 0, 0x100, 0, 2, data, 0, 0, &index),
              boardsim::kSimStatusCyclicBadPeriod);
}

TEST_F(SimulatedBus, AFirmwareImageDownloadsInBlocksAndItsInformationReadsBack) {
    uint8_t info[25] = {};
    // The simulated Tarvik board starts with a stored image named APPC101.BIN. After a delete, all
    // 25 info bytes read 0xFF and there is no program to run.
    ASSERT_EQ(lib.loadInit(kTarvik), BRD_OK);
    ASSERT_EQ(lib.loadGetFirmwareInfo(kTarvik, info), BRD_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(info), "APPC101.BIN");
    ASSERT_EQ(lib.loadDeleteFirmware(kTarvik), BRD_OK);
    ASSERT_EQ(lib.loadGetFirmwareInfo(kTarvik, info), BRD_OK);
    EXPECT_EQ(Bytes(info, info + 25), Bytes(25, 0xFF));
    EXPECT_EQ(lib.loadRunProgram(kTarvik), boardsim::kSimStatusNoProgram);

    Bytes image(20000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    FirmwareDescriptor d{};
    // Copying 10 bytes includes the name's terminator; the remaining descriptor bytes stay zero
    // apart from the size.
    std::memcpy(d.bytes, "NEWFW.BIN", 10);
    d.bytes[21] = 0x20;  // 20000 = 0x4E20
    d.bytes[22] = 0x4E;
    ASSERT_EQ(lib.loadDownloadInfo(kTarvik, d), BRD_OK);
    uint16_t blockNo = 1;
    // The 20000-byte image goes out in blocks numbered from 1, each carrying at most kMaxPayload
    // bytes.
    for (size_t offset = 0; offset < image.size(); offset += LoaderBlock::kMaxPayload, ++blockNo) {
        const size_t len = std::min<size_t>(LoaderBlock::kMaxPayload, image.size() - offset);
        if (blockNo == 3) {  // a block out of order is refused, and the next right one taken
            EXPECT_EQ(lib.loadDownloadData(kTarvik, 4, image.data() + offset, len),
                      boardsim::kSimStatusBlockOutOfOrder);
        }
        ASSERT_EQ(lib.loadDownloadData(kTarvik, blockNo, image.data() + offset, len), BRD_OK);
    }
    // The loop stops after three blocks, so the image fits in three.
    EXPECT_EQ(blockNo, 4);
    ASSERT_EQ(lib.loadGetFirmwareInfo(kTarvik, info), BRD_OK);
    EXPECT_EQ(Bytes(info, info + 25), Bytes(d.bytes, d.bytes + 25));
    EXPECT_EQ(sim.boardBySwitch(kTarvik)->loader.image, image);

    // Running the program switches the board from the loader to the application and clears the
    // library's download mode, so loader exports are refused again.
    ASSERT_EQ(lib.loadRunProgram(kTarvik), BRD_OK);
    EXPECT_EQ(lib.table().slots[kTarvik].downloadMode, 0);
    EXPECT_TRUE(sim.boardBySwitch(kTarvik)->state.applicationRunning);
    EXPECT_FALSE(sim.boardBySwitch(kTarvik)->state.loaderRunning);
    EXPECT_EQ(lib.loadGetFirmwareInfo(kTarvik, info), BRD_ERR_NOT_IN_DOWNLOAD_MODE);
}

TEST_F(SimulatedBus, TheLoaderRefusesAnImageForAnotherKindOfBoard) {
    ASSERT_EQ(lib.loadIntoDownloadMode(kOsmire), BRD_OK);
    // Block 0 as the library builds it for a Tarvik board, sent straight to the Osmire board.
    const DeviceHandle device = lib.table().slots[kOsmire].device;
    // Sends one ioctl straight to the simulator, bypassing the library's checks, and returns the
    // one status byte it answers.
    auto raw = [&](uint32_t code, const Bytes& input) {
        uint8_t status = 0xEE;
        uint32_t answered = 0;
        EXPECT_TRUE(sim.ioctl(device, code, input.data(), static_cast<uint32_t>(input.size()),
                              &status, 1, &answered));
        return status;
    };
    BoardKindBytes tarvik{};
    ASSERT_TRUE(boardKindBytes(KIND_TARVIK, tarvik));
    FirmwareDescriptor d{};
    std::memcpy(d.bytes, "X.BIN", 6);
    Bytes block(LoaderBlock::kBlockZeroSize);
    LoaderBlock::encodeBlockZero(block.data(), tarvik, d.bytes);

    raw(IOCTL_BOARD_LOADER_START_DOWNLOAD, {});
    // Each step answers busy on its first poll and gives its result on the next.
    EXPECT_EQ(raw(IOCTL_BOARD_POLL_STEP, {STEP_DOWNLOAD_STARTED}), STATUS_BUSY);
    EXPECT_EQ(raw(IOCTL_BOARD_POLL_STEP, {STEP_DOWNLOAD_STARTED}), STATUS_DONE);
    raw(IOCTL_BOARD_LOADER_BLOCK, block);
    EXPECT_EQ(raw(IOCTL_BOARD_POLL_STEP, {STEP_BLOCK_ACCEPTED}), STATUS_BUSY);
    EXPECT_EQ(raw(IOCTL_BOARD_POLL_STEP, {STEP_BLOCK_ACCEPTED}), boardsim::kSimStatusWrongBoardKind);
    EXPECT_TRUE(sim.boardBySwitch(kOsmire)->loader.imageStored);  // the stored image stays

    // The same descriptor through the library carries the Osmire board's own bytes.
    EXPECT_EQ(lib.loadDownloadInfo(kOsmire, d), BRD_OK);
}

TEST_F(SimulatedBus, TheControllersRegistersFollowItsConfiguration) {
    // Register 16 holds the first byte of the acceptance code and register 23 the last byte of the
    // mask, so 16..23 carry the code then the mask, most significant byte first. The last two
    // arguments appear in registers 6 and 7.
    ASSERT_EQ(lib.sja1000Config(kOsmire, 3, 0xA1B2C3D4, 0x11223344, 0, 0x5A, 0x6B), BRD_OK);
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 16), 0xA1);  // acceptance code, first identifier byte first
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 23), 0x44);
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 6), 0x5A);
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 7), 0x6B);
    // Bit 0 of register 0 is clear while the controller runs and is set once it is disabled.
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 0) & 1, 0);
    ASSERT_EQ(lib.disableSJA1000(kOsmire, 3), BRD_OK);
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 0) & 1, 1);
    lib.outputByte(kOsmire, 3, 0x20, 0x99);
    EXPECT_EQ(lib.inputByte(kOsmire, 3, 0x20), 0x99);
    // Each port keeps its own register bytes. A port the board does not have reads 0.
    EXPECT_EQ(lib.inputByte(kOsmire, 2, 0x20), 0x00);  // each port has its own
    EXPECT_EQ(lib.inputByte(kOsmire, 5, 0x20), 0x00);  // no such port
}

}  // namespace
