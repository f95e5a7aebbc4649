// Dual-port RAM and command mailbox: exact requests, bounds and results over the scripted
// driver; the window and the mailbox's firmware contract over the simulated board.
#include <gtest/gtest.h>

#include <functional>

#include "board_fixture.h"

using namespace tarvik;
using boardtest::ScriptedBoard;
using testsupport::ScriptedDriver;

namespace {

using Bytes = std::vector<uint8_t>;

class Dpram : public ScriptedBoard {
protected:
    Dpram() {
        // Every write request and the mailbox send succeed with an empty answer, because none of
        // them asks for answer bytes; a test that needs a failure queues one for the next call
        // only.
        for (uint32_t code : {IOCTL_BOARD_DPRAM_WRITE_BYTE, IOCTL_BOARD_DPRAM_WRITE_WORD,
                              IOCTL_BOARD_DPRAM_WRITE_DWORD, IOCTL_BOARD_DPRAM_WRITE_BLOCK,
                              IOCTL_BOARD_MAILBOX_SEND})
            driver.setDefault(code, {true, {}});
        // Read defaults are little-endian, so a word read assembles {0x34, 0x12} into 0x1234 and a
        // dword read gives 0x12345678.
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_BYTE, {true, {0x5A}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_WORD, {true, {0x34, 0x12}});
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_DWORD, {true, {0x78, 0x56, 0x34, 0x12}});
        // Seven thousand bytes covers a block read of any length that passes the range check;
        // tests of short answers queue their own.
        driver.setDefault(IOCTL_BOARD_DPRAM_READ_BLOCK, {true, Bytes(7000, 0x66)});
        driver.setDefaultStatus(IOCTL_BOARD_RAISE_INTERRUPT, 0);
        // A receive that answers only this status byte has it returned as receiveCmd's result with
        // length 0, as the NoMessage case below shows.
        driver.setDefaultStatus(IOCTL_BOARD_MAILBOX_RECEIVE, 21);
    }
    // closeBoard's result is ignored, since tests that never activate the board also run this.
    ~Dpram() override { lib.closeBoard(kSwitch); }

    // The one request a call sent.
    ScriptedDriver::Call only() {
        const auto calls = driver.calls();
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? ScriptedDriver::Call{} : calls.back();
    }
};

// ---- Requests and bounds ----

struct Access {
    // Used as the test name and in failure messages.
    const char* name;
    std::function<int(BoardAccess&, uint32_t offset)> call;
    uint32_t lastOffset;  // the highest offset that is sent
    uint32_t code;
    // Builds the exact input bytes expected for a 16-bit offset: byte and word requests carry a
    // one-byte port, a zero byte and a two-byte offset, while dword requests widen both port and
    // offset to four bytes.
    std::function<Bytes(uint16_t offset)> input;
    // Answer buffer the request asks for: the value width for single reads, the block length for
    // block reads, and 0 for every write.
    uint32_t answerSize;
};

// Lets GoogleTest print a parameter by its name rather than dumping the lambdas' bytes.
void PrintTo(const Access& a, std::ostream* os) { *os << a.name; }

// Shared destination for block reads, sized to the whole window, so the capture-less lambdas can
// use it.
uint8_t scratch[7000];

// Each entry calls switch 3, port 2. Values wider than the access are cut to its width: 0x1AB
// writes the byte 0xAB (padded with 0x00), 0xF1234 writes 0x34, 0x12, and a memset value of 0x3EE
// fills with 0xEE.
const Access kAccesses[] = {
    {"ReadByte", [](BoardAccess& l, uint32_t o) { uint8_t v; return l.dpramReadByte(3, 2, o, &v); }, 6999,
     IOCTL_BOARD_DPRAM_READ_BYTE, [](uint16_t o) { return Bytes{2, 0, uint8_t(o), uint8_t(o >> 8)}; }, 1},
    {"ReadWord", [](BoardAccess& l, uint32_t o) { uint16_t v; return l.dpramReadWord(3, 2, o, &v); }, 6998,
     IOCTL_BOARD_DPRAM_READ_WORD, [](uint16_t o) { return Bytes{2, 0, uint8_t(o), uint8_t(o >> 8)}; }, 2},
    {"ReadDword", [](BoardAccess& l, uint32_t o) { uint32_t v; return l.dpramReadDword(3, 2, o, &v); }, 6996,
     IOCTL_BOARD_DPRAM_READ_DWORD,
     [](uint16_t o) { return Bytes{2, 0, 0, 0, uint8_t(o), uint8_t(o >> 8), 0, 0}; }, 4},
    {"WriteByte", [](BoardAccess& l, uint32_t o) { return l.dpramWriteByte(3, 2, o, 0x1AB); }, 6999,
     IOCTL_BOARD_DPRAM_WRITE_BYTE, [](uint16_t o) { return Bytes{2, 0, uint8_t(o), uint8_t(o >> 8), 0xAB, 0x00}; }, 0},
    {"WriteWord", [](BoardAccess& l, uint32_t o) { return l.dpramWriteWord(3, 2, o, 0xF1234); }, 6998,
     IOCTL_BOARD_DPRAM_WRITE_WORD, [](uint16_t o) { return Bytes{2, 0, uint8_t(o), uint8_t(o >> 8), 0x34, 0x12}; }, 0},
    {"WriteDword", [](BoardAccess& l, uint32_t o) { return l.dpramWriteDword(3, 2, o, 0x89ABCDEF); }, 6996,
     IOCTL_BOARD_DPRAM_WRITE_DWORD,
     [](uint16_t o) { return Bytes{2, 0, 0, 0, uint8_t(o), uint8_t(o >> 8), 0, 0, 0xEF, 0xCD, 0xAB, 0x89}; }, 0},
    // Blocks of 10 bytes: offset + length = 7000 is the last that fits.
    {"ReadMultiByte", [](BoardAccess& l, uint32_t o) { return l.dpramReadMultiByte(3, 2, o, scratch, 10); }, 6990,
     IOCTL_BOARD_DPRAM_READ_BLOCK, [](uint16_t o) { return Bytes{2, uint8_t(o), uint8_t(o >> 8), 10, 0}; }, 10},
    {"WriteMultiByte",
     [](BoardAccess& l, uint32_t o) {
         // The block's own bytes, which the expected input repeats after the three-byte header.
         const uint8_t src[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
         return l.dpramWriteMultiByte(3, 2, o, src, 10);
     },
     6990, IOCTL_BOARD_DPRAM_WRITE_BLOCK,
     [](uint16_t o) { return Bytes{2, uint8_t(o), uint8_t(o >> 8), 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }, 0},
    {"Memset", [](BoardAccess& l, uint32_t o) { return l.dpramMemset(3, 2, o, 0x3EE, 10); }, 6990,
     IOCTL_BOARD_DPRAM_WRITE_BLOCK,
     [](uint16_t o) {
         // Block writes carry the port and a two-byte offset but no length field; the data that
         // follows sets the length.
         Bytes b{2, uint8_t(o), uint8_t(o >> 8)};
         // Three header bytes plus ten bytes of 0xEE, the low byte of 0x3EE, make 13.
         b.resize(13, 0xEE);
         return b;
     },
     0},
};

// Runs every row of kAccesses through the same fixture defaults.
class DpramAccess : public Dpram, public ::testing::WithParamInterface<Access> {};

TEST_P(DpramAccess, LastOffsetIsSentAndOneFurtherIsOutOfRange) {
    const Access& a = GetParam();
    activate();
    // Start, an arbitrary middle offset, and the last offset whose access still ends inside the
    // 7000-byte window.
    for (uint32_t offset : {0u, 0x1234u, a.lastOffset}) {
        driver.clearCalls();
        // ASSERT, since the checks on the sent request mean nothing if the call failed.
        ASSERT_EQ(a.call(lib, offset), BRD_OK) << offset;
        const auto c = only();
        EXPECT_EQ(c.code, a.code);
        EXPECT_EQ(c.input, a.input(static_cast<uint16_t>(offset))) << offset;
        EXPECT_EQ(c.answerSize, a.answerSize);
    }
    // Cleared so the emptiness check covers only the two rejected calls.
    driver.clearCalls();
    // For ReadDword, 6997 + 4 = 7001 passes the window's end, so nothing is sent.
    EXPECT_EQ(a.call(lib, a.lastOffset + 1), BRD_ERR_RANGE);
    EXPECT_EQ(a.call(lib, 0xFFFF), BRD_ERR_RANGE);
    EXPECT_TRUE(driver.calls().empty());
    // Only the low 16 bits of the offset count.
    EXPECT_EQ(a.call(lib, 0x10000 + 5), BRD_OK);
    EXPECT_EQ(only().input, a.input(5));
}

TEST_P(DpramAccess, FailedRequestIsAnAccessError) {
    const Access& a = GetParam();
    activate();
    // Only the next request fails; later ones fall back to the fixture's defaults.
    driver.queue(a.code, ScriptedDriver::fail());
    EXPECT_EQ(a.call(lib, 100), BRD_ERR_ACCESS);
}

// Tests are named after each row's name field.
INSTANTIATE_TEST_SUITE_P(Exports, DpramAccess, ::testing::ValuesIn(kAccesses),
                         [](const auto& info) { return std::string(info.param.name); });

// Every export with a port: inactive board gives BRD_ERR_ACCESS even with port 0; on an active
// board port 0 and a port above the count give BRD_ERR_BAD_PORT. Nothing is sent.
TEST_F(Dpram, GuardOrderWithPorts) {
    // Outputs for the guarded calls; none of them is expected to reach the driver.
    uint8_t b = 0, dst[600];
    uint16_t w = 0, len = 0;
    uint32_t d = 0;
    // Every call also carries an out-of-range argument (offset 7000, code 224, length 0), so a
    // call that got past the port guards would give BRD_ERR_RANGE; the expected codes show which
    // guard answers first.
    const std::function<int(uint32_t port)> exports[] = {
        [&](uint32_t p) { return lib.dpramInttToTarvik(kSwitch, p, 224); },
        [&](uint32_t p) { return lib.dpramReadByte(kSwitch, p, 7000, &b); },
        [&](uint32_t p) { return lib.dpramReadWord(kSwitch, p, 7000, &w); },
        [&](uint32_t p) { return lib.dpramReadDword(kSwitch, p, 7000, &d); },
        [&](uint32_t p) { return lib.dpramReadMultiByte(kSwitch, p, 7000, dst, 1); },
        [&](uint32_t p) { return lib.dpramWriteByte(kSwitch, p, 7000, 1); },
        [&](uint32_t p) { return lib.dpramWriteWord(kSwitch, p, 7000, 1); },
        [&](uint32_t p) { return lib.dpramWriteDword(kSwitch, p, 7000, 1); },
        [&](uint32_t p) { return lib.dpramWriteMultiByte(kSwitch, p, 7000, dst, 1); },
        [&](uint32_t p) { return lib.dpramMemset(kSwitch, p, 7000, 1, 1); },
        [&](uint32_t p) { return lib.sendCmd(kSwitch, p, dst, 0); },
        [&](uint32_t p) { return lib.receiveCmd(kSwitch, p, dst, &len); },
    };
    // A library over a driver with no boards, used below to call clearReceiveCmd before any
    // discovery.
    ScriptedDriver none;
    BoardAccess fresh(none);
    for (const auto& call : exports) {
        // lib has not yet counted boards here, since totalBoard is first called below.
        EXPECT_EQ(call(1), BRD_ERR_NO_DEVICE);  // no discovery is run
    }
    EXPECT_EQ(none.countDevicesCalls(), 0);

    // Discovery finds the fixture's single scripted board.
    ASSERT_EQ(lib.totalBoard(), 1);
    driver.clearCalls();
    for (const auto& call : exports) {
        // Before activation the inactive-board check answers, even for port 0.
        EXPECT_EQ(call(0), BRD_ERR_ACCESS);
        EXPECT_EQ(call(1), BRD_ERR_ACCESS);
    }
    activate();
    for (const auto& call : exports) {
        EXPECT_EQ(call(0), BRD_ERR_BAD_PORT);
        // Port 3 is above the board's port count.
        EXPECT_EQ(call(3), BRD_ERR_BAD_PORT);
        EXPECT_EQ(call(0x100), BRD_ERR_BAD_PORT);  // the low byte is port 0
    }
    // None of the rejected calls above reached the driver.
    EXPECT_TRUE(driver.calls().empty());
    // Switch 5 is not among the discovered boards.
    EXPECT_EQ(lib.dpramReadByte(5, 1, 0, &b), BRD_ERR_NO_SUCH_BOARD);
    // Clear does nothing, for any arguments, even before discovery.
    EXPECT_EQ(fresh.clearReceiveCmd(99, 99), BRD_OK);
    EXPECT_EQ(lib.clearReceiveCmd(kSwitch, 0), BRD_OK);
    EXPECT_TRUE(driver.calls().empty());
}

TEST_F(Dpram, ReadsStoreTheAnsweredValueOrNothing) {
    activate();
    uint8_t b = 0;
    uint16_t w = 0;
    uint32_t d = 0;
    EXPECT_EQ(lib.dpramReadByte(kSwitch, 1, 6750, &b), BRD_OK);
    EXPECT_EQ(lib.dpramReadWord(kSwitch, 1, 0, &w), BRD_OK);
    EXPECT_EQ(lib.dpramReadDword(kSwitch, 1, 0, &d), BRD_OK);
    // These match the fixture's little-endian defaults.
    EXPECT_EQ(b, 0x5A);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(d, 0x12345678u);

    // Failed or short answers leave the outputs as they were.
    b = 0xEE, w = 0xEEEE, d = 0xEEEEEEEE;
    // One failed request and two answers shorter than the value each read expects.
    driver.queue(IOCTL_BOARD_DPRAM_READ_BYTE, ScriptedDriver::fail());
    driver.queue(IOCTL_BOARD_DPRAM_READ_WORD, {true, {0x01}});
    driver.queue(IOCTL_BOARD_DPRAM_READ_DWORD, {true, {1, 2, 3}});
    EXPECT_EQ(lib.dpramReadByte(kSwitch, 1, 0, &b), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.dpramReadWord(kSwitch, 1, 0, &w), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.dpramReadDword(kSwitch, 1, 0, &d), BRD_ERR_ACCESS);
    EXPECT_EQ(b, 0xEE);
    EXPECT_EQ(w, 0xEEEE);
    EXPECT_EQ(d, 0xEEEEEEEEu);

    uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // An answer exactly as long as the requested block is copied into dst.
    driver.queue(IOCTL_BOARD_DPRAM_READ_BLOCK, {true, {1, 2, 3, 4}});
    EXPECT_EQ(lib.dpramReadMultiByte(kSwitch, 1, 10, dst, 4), BRD_OK);
    EXPECT_EQ(Bytes(dst, dst + 4), (Bytes{1, 2, 3, 4}));
    // Two bytes for a four-byte read count as an access error, and dst keeps the previous bytes
    // (checked below).
    driver.queue(IOCTL_BOARD_DPRAM_READ_BLOCK, {true, {9, 9}});
    EXPECT_EQ(lib.dpramReadMultiByte(kSwitch, 1, 10, dst, 4), BRD_ERR_ACCESS);
    driver.queue(IOCTL_BOARD_DPRAM_READ_BLOCK, ScriptedDriver::fail());
    EXPECT_EQ(lib.dpramReadMultiByte(kSwitch, 1, 10, dst, 4), BRD_ERR_ACCESS);
    EXPECT_EQ(Bytes(dst, dst + 4), (Bytes{1, 2, 3, 4}));
}

TEST_F(Dpram, ZeroLengthBlocksAreSent) {
    activate();
    // A null buffer is accepted when the length is 0, and the request is still sent.
    EXPECT_EQ(lib.dpramReadMultiByte(kSwitch, 1, 100, nullptr, 0), BRD_OK);
    EXPECT_EQ(lib.dpramWriteMultiByte(kSwitch, 1, 100, nullptr, 0), BRD_OK);
    // 7000 + 0 does not pass the window's end, so offset 7000 is in range for an empty block.
    EXPECT_EQ(lib.dpramMemset(kSwitch, 1, 7000, 0xFF, 0), BRD_OK);  // ends at the window's end
    const auto calls = driver.calls();
    ASSERT_EQ(calls.size(), 3u);
    // Port, two-byte offset 100, two-byte length 0.
    EXPECT_EQ(calls[0].input, (Bytes{1, 100, 0, 0, 0}));
    EXPECT_EQ(calls[0].answerSize, 0u);
    EXPECT_EQ(calls[1].input, (Bytes{1, 100, 0}));
    // 7000 is 0x1B58, sent low byte first.
    EXPECT_EQ(calls[2].input, (Bytes{1, 0x58, 0x1B}));
    // A whole window at once.
    static uint8_t window[7000];
    driver.clearCalls();
    // Seven thousand data bytes plus the three-byte header.
    EXPECT_EQ(lib.dpramWriteMultiByte(kSwitch, 1, 0, window, 7000), BRD_OK);
    EXPECT_EQ(only().input.size(), 7003u);
    // 1 + 7000 = 7001 passes the window's end.
    EXPECT_EQ(lib.dpramWriteMultiByte(kSwitch, 1, 1, window, 7000), BRD_ERR_RANGE);
}

TEST_F(Dpram, InterruptCodesAndStatus) {
    activate();
    // 223 is the highest interrupt code accepted.
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 223), BRD_OK);
    const auto c = only();
    EXPECT_EQ(c.code, IOCTL_BOARD_RAISE_INTERRUPT);
    EXPECT_EQ(c.input, (Bytes{2, 223}));
    // The request asks for a single status byte.
    EXPECT_EQ(c.answerSize, 1u);
    driver.clearCalls();
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 224), BRD_ERR_RANGE);
    EXPECT_TRUE(driver.calls().empty());
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 0x100 | 7), BRD_OK);  // the low byte is the code
    // A status byte the driver answers is returned as the call's result.
    driver.queueStatus(IOCTL_BOARD_RAISE_INTERRUPT, 5);
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 1), 5);
    // A failed request and an empty answer both give BRD_ERR_ACCESS.
    driver.queue(IOCTL_BOARD_RAISE_INTERRUPT, ScriptedDriver::fail());
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 1), BRD_ERR_ACCESS);
    driver.queue(IOCTL_BOARD_RAISE_INTERRUPT, {true, {}});
    EXPECT_EQ(lib.dpramInttToTarvik(kSwitch, 2, 1), BRD_ERR_ACCESS);  // no status byte answered
}

// ---- Mailbox ----

using Mailbox = Dpram;

TEST_F(Mailbox, SendTakesOneToFiveHundredTwelveBytes) {
    activate();
    // 513 bytes whose values are their index mod 256, so each copied byte shows its own position.
    Bytes command(513);
    for (size_t i = 0; i < command.size(); ++i) command[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(lib.sendCmd(kSwitch, 1, command.data(), 0), BRD_ERR_RANGE);
    EXPECT_EQ(lib.sendCmd(kSwitch, 1, command.data(), 513), BRD_ERR_RANGE);
    EXPECT_EQ(lib.sendCmd(kSwitch, 1, command.data(), 0x10000), BRD_ERR_RANGE);  // low 16 bits: 0
    EXPECT_TRUE(driver.calls().empty());

    // 512 is the largest command accepted.
    EXPECT_EQ(lib.sendCmd(kSwitch, 1, command.data(), 512), BRD_OK);
    auto c = only();
    EXPECT_EQ(c.code, IOCTL_BOARD_MAILBOX_SEND);
    // The port byte followed by all 512 command bytes.
    ASSERT_EQ(c.input.size(), 513u);
    EXPECT_EQ(c.input[0], 1);
    EXPECT_EQ(Bytes(c.input.begin() + 1, c.input.end()), Bytes(command.begin(), command.begin() + 512));
    EXPECT_EQ(c.answerSize, 0u);

    driver.clearCalls();
    // Starting at index 7 sends the single byte 7.
    EXPECT_EQ(lib.sendCmd(kSwitch, 2, command.data() + 7, 1), BRD_OK);
    EXPECT_EQ(only().input, (Bytes{2, 7}));
    driver.queue(IOCTL_BOARD_MAILBOX_SEND, ScriptedDriver::fail());
    EXPECT_EQ(lib.sendCmd(kSwitch, 1, command.data(), 6), BRD_ERR_ACCESS);
}

struct Receipt {
    const char* name;
    // Queued as the next receive answer: byte 0 is a status, then the reply.
    ScriptedDriver::Reply answer;
    // Expected return value of receiveCmd.
    int result;
    // Expected length afterwards; 0xEEEE means the call did not write it.
    uint16_t length;
    size_t copied;  // bytes written to dst, from answer byte 1 on
};

class MailboxReceive : public Mailbox, public ::testing::WithParamInterface<Receipt> {};

TEST_P(MailboxReceive, CopiesOnlyTheAnsweredReply) {
    const Receipt& r = GetParam();
    activate();
    driver.queue(IOCTL_BOARD_MAILBOX_RECEIVE, r.answer);
    // Sentinel 0xEE bytes show every byte the call wrote.
    Bytes dst(600, 0xEE);
    uint16_t length = 0xEEEE;
    EXPECT_EQ(lib.receiveCmd(kSwitch, 2, dst.data(), &length), r.result);
    EXPECT_EQ(length, r.length);
    for (size_t i = 0; i < dst.size(); ++i) {
        // Byte i of dst must be answer byte i + 1 for the first `copied` bytes, and untouched
        // after them.
        const uint8_t expected = i < r.copied ? r.answer.bytes[i + 1] : 0xEE;
        ASSERT_EQ(dst[i], expected) << i;
    }
    const auto c = only();
    EXPECT_EQ(c.code, IOCTL_BOARD_MAILBOX_RECEIVE);
    EXPECT_EQ(c.input, Bytes{2});
    // One status byte plus the largest reply of 512 bytes.
    EXPECT_EQ(c.answerSize, 513u);
}

// Builds a status byte followed by replyLength bytes holding i * 3 mod 256, so cut and shifted
// copies are caught.
Bytes reply(size_t replyLength, uint8_t status = 0x99) {
    Bytes b(replyLength + 1);
    b[0] = status;  // not examined when a reply follows
    for (size_t i = 1; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 3);
    return b;
}

// A 601-byte answer is cut to 512. An answer of only a status byte returns that byte as the result
// with length 0: 0 gives BRD_OK and 21 gives 21. An empty or failed answer gives BRD_ERR_ACCESS
// and leaves length as it was.
INSTANTIATE_TEST_SUITE_P(
    Answers, MailboxReceive,
    ::testing::Values(Receipt{"FullReply", {true, reply(512)}, BRD_OK, 512, 512},
                      Receipt{"OversizedAnswerIsCut", {true, reply(600)}, BRD_OK, 512, 512},
                      Receipt{"ShortReply", {true, reply(6)}, BRD_OK, 6, 6},
                      Receipt{"EmptyReply", {true, {0}}, BRD_OK, 0, 0},
                      Receipt{"NoMessage", {true, {21}}, 21, 0, 0},
                      Receipt{"NoByteAtAll", {true, {}}, BRD_ERR_ACCESS, 0xEEEE, 0},
                      Receipt{"Failed", ScriptedDriver::fail(), BRD_ERR_ACCESS, 0xEEEE, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Over the simulated board ----

// A firmware that echoes each command reversed and counts the host's looks.
struct EchoFirmware : boardsim::PortFirmware {
    // Incremented on each host access the simulator reports.
    int hostAccesses = 0;
    int resets = 0;
    // The command reversed is queued as the port's next mailbox reply.
    void onCommand(boardsim::SimPort& port, const std::vector<uint8_t>& command) override {
        port.mailboxReplies.emplace_back(command.rbegin(), command.rend());
    }
    void onHostAccess(boardsim::SimPort& port) override {
        ++hostAccesses;
        // The low byte of the count lands at offset 0, so a host read there shows whether this ran
        // first.
        port.dpram[0] = static_cast<uint8_t>(hostAccesses);
    }
    void onHardwareReset(boardsim::SimPort&) override { ++resets; }
};

TEST(SimulatedDpram, WindowAndMailboxPerPort) {
    plat::VirtualClock clock;
    plat::ScopedClock scoped(clock);
    boardsim::Scenario scenario;
    // Switch 1 with ports 1 and 2, as the calls below use.
    scenario.devices.push_back({boardsim::SimBoardConfig{0xC101, 1, 2}});
    boardsim::SimulatedDriver sim(scenario);
    auto* firmware = new EchoFirmware;
    // The port's holder takes the firmware; the raw pointer is kept only to read its counters.
    sim.boardBySwitch(1)->port(1)->firmware.reset(firmware);
    BoardAccess lib(sim);
    ASSERT_EQ(lib.activeBoard(1), BRD_OK);

    // Values and blocks land little-endian in the port's own window.
    EXPECT_EQ(lib.dpramWriteDword(1, 2, 6996, 0x11223344), BRD_OK);
    EXPECT_EQ(lib.dpramWriteWord(1, 2, 10, 0xBEEF), BRD_OK);
    EXPECT_EQ(lib.dpramWriteByte(1, 2, 12, 0x7F), BRD_OK);
    EXPECT_EQ(lib.dpramMemset(1, 2, 100, 0xA5, 50), BRD_OK);
    const uint8_t block[3] = {7, 8, 9};
    // The block starts on the last memset byte, 149, and overwrites it.
    EXPECT_EQ(lib.dpramWriteMultiByte(1, 2, 149, block, 3), BRD_OK);
    boardsim::SimPort& port2 = *sim.boardBySwitch(1)->port(2);
    // 0x11223344 written at the last dword offset 6996 is stored low byte first, ending at 6999.
    EXPECT_EQ(port2.dpram[6996], 0x44);
    EXPECT_EQ(port2.dpram[6999], 0x11);
    uint32_t d = 0;
    uint16_t w = 0;
    uint8_t b = 0;
    EXPECT_EQ(lib.dpramReadDword(1, 2, 6996, &d), BRD_OK);
    EXPECT_EQ(lib.dpramReadWord(1, 2, 10, &w), BRD_OK);
    EXPECT_EQ(lib.dpramReadByte(1, 2, 12, &b), BRD_OK);
    EXPECT_EQ(d, 0x11223344u);
    EXPECT_EQ(w, 0xBEEF);
    EXPECT_EQ(b, 0x7F);
    uint8_t read[53] = {};
    // From offset 99: read[0] is untouched offset 99, read[1..49] are memset offsets 100 to 148,
    // and read[50..52] are the block at 149 to 151.
    EXPECT_EQ(lib.dpramReadMultiByte(1, 2, 99, read, 53), BRD_OK);
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(read[1], 0xA5);
    EXPECT_EQ(read[49], 0xA5);
    EXPECT_EQ(Bytes(read + 50, read + 53), (Bytes{7, 8, 9}));
    EXPECT_EQ(sim.boardBySwitch(1)->port(1)->dpram[6996], 0);  // port 1 untouched

    // Port 1's firmware sees each command, and catches up before every read of the host.
    const int before = firmware->hostAccesses;
    EXPECT_EQ(lib.dpramReadByte(1, 1, 0, &b), BRD_OK);
    EXPECT_EQ(firmware->hostAccesses, before + 1);
    // The byte read equals the new count, so the hook ran before the read was served.
    EXPECT_EQ(b, before + 1);
    const uint8_t command[] = {0x40, 0x03, 0x00, 0x21, 0x01, 0x00};
    EXPECT_EQ(lib.sendCmd(1, 1, command, sizeof command), BRD_OK);
    uint8_t dst[512];
    uint16_t length = 0;
    EXPECT_EQ(lib.receiveCmd(1, 1, dst, &length), BRD_OK);
    // Across the send and the receive, only one more host access is counted.
    EXPECT_EQ(firmware->hostAccesses, before + 2);
    // The echo firmware replied with the command reversed.
    EXPECT_EQ(Bytes(dst, dst + length), (Bytes{0x00, 0x01, 0x21, 0x00, 0x03, 0x40}));
    // The only reply was taken, so the next receive finds none and sets length to 0.
    EXPECT_EQ(lib.receiveCmd(1, 1, dst, &length), BRD_ERR_NO_MESSAGE);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(lib.receiveCmd(1, 2, dst, &length), BRD_ERR_NO_MESSAGE);  // port 2 has no firmware
    // The simulated board accepts the highest interrupt code too.
    EXPECT_EQ(lib.dpramInttToTarvik(1, 2, 223), BRD_OK);

    // Memset goes over the block-write request, so failing that request fails it.
    sim.failRequest(IOCTL_BOARD_DPRAM_WRITE_BLOCK);
    EXPECT_EQ(lib.dpramMemset(1, 2, 0, 0, 10), BRD_ERR_ACCESS);
    EXPECT_EQ(lib.closeBoard(1), BRD_OK);
}

}  // namespace
