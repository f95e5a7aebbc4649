// What the gateway makes of each command frame: the reply's layout, and the error replies to
// frames it cannot take.
#include "gateway_fixture.h"

namespace simtest {
namespace {

// The four version bytes go out in the order given, after a length field of 4.
TEST_F(GatewayTest, NormalReplyCarriesHeaderLengthAndPayload) {
    gw->setFirmwareVersion(0x12, 0x03, 0x04, 0x05);
    const auto reply = transactRaw(frame(GW_CMD_GET_GATEWAY_VERSION));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (std::vector<uint8_t>{'$', 1, 0, '!', 4, 0, 0x12, 0x03, 0x04, 0x05}));
}

TEST_F(GatewayTest, MeterListReadWithLengthOneAndNoByteIsAnswered) {
    // The host library sends this read with a length field of 1 and no payload byte.
    const auto reply = transactRaw({0x40, 0x03, 0x00, 0x21, 0x01, 0x00});
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (std::vector<uint8_t>{'$', 3, 0, '!', 3, 0, 0x01, 0x05, 0x09}));
}

// echoedCode is the command code expected back in the error reply; frames too broken for a code to
// be read echo 0.
struct RefusedCase {
    const char* what;
    std::vector<uint8_t> command;
    uint16_t error;
    uint16_t echoedCode;
};

TEST_F(GatewayTest, FramesItCannotTakeGetAnErrorReplyAndChangeNothing) {
    // 46 IDs is one more than the 45 the settings tests accept, so this frame is refused as a bad
    // value rather than a bad length.
    std::vector<uint8_t> list46(46, 0x07);
    auto tooLong = frame(GW_CMD_SET_METER_LIST, list46);
    // The cases run from the frame's shape (bad frame, nothing echoed) through the code (unknown
    // command, code echoed, its high byte too for 0x0104) and the length field against the bytes
    // present, to values out of range. A length field that disagrees with the bytes sent is
    // refused whether it claims more or fewer.
    const RefusedCase cases[] = {
        {"empty", {}, GW_ERR_BAD_FRAME, 0},
        {"five bytes", {0x40, 0x05, 0x00, 0x21, 0x00}, GW_ERR_BAD_FRAME, 0},
        {"no @", {0x41, 0x05, 0x00, 0x21, 0x00, 0x00}, GW_ERR_BAD_FRAME, 0},
        {"no !", {0x40, 0x05, 0x00, 0x20, 0x00, 0x00}, GW_ERR_BAD_FRAME, 0},
        {"code 0", frame(0), GW_ERR_UNKNOWN_COMMAND, 0},
        {"code 19", frame(19), GW_ERR_UNKNOWN_COMMAND, 19},
        {"code 0x0104", frame(0x0104, {2}), GW_ERR_UNKNOWN_COMMAND, 0x0104},
        {"baud without byte", frame(GW_CMD_SET_BAUD_RATE), GW_ERR_BAD_LENGTH, 4},
        {"baud length 1, no byte", {0x40, 0x04, 0x00, 0x21, 0x01, 0x00}, GW_ERR_BAD_LENGTH, 4},
        {"baud two bytes", frame(GW_CMD_SET_BAUD_RATE, {2, 2}), GW_ERR_BAD_LENGTH, 4},
        {"time three bytes", frame(GW_CMD_SET_AUTO_RESP_TIME, {1, 2, 3}), GW_ERR_BAD_LENGTH, 6},
        {"ratio request, trailing byte", {0x40, 0x0B, 0x00, 0x21, 0x01, 0x00, 0x01, 0x00}, GW_ERR_BAD_LENGTH, 11},
        {"ratio write six bytes", frame(GW_CMD_REQUEST_SET_RATIO, {1, 2, 0, 3, 0, 4}), GW_ERR_BAD_LENGTH, 13},
        {"id change one byte", frame(GW_CMD_REQUEST_CHANGE_ID, {1}), GW_ERR_BAD_LENGTH, 17},
        {"list says 3, carries 2", {0x40, 0x02, 0x00, 0x21, 0x03, 0x00, 0x01, 0x02}, GW_ERR_BAD_LENGTH, 2},
        {"list of 46", tooLong, GW_ERR_BAD_VALUE, 2},
        {"baud code 3", frame(GW_CMD_SET_BAUD_RATE, {3}), GW_ERR_BAD_VALUE, 4},
        {"baud code 0xFF", frame(GW_CMD_SET_BAUD_RATE, {0xFF}), GW_ERR_BAD_VALUE, 4},
    };
    // All cases run one after another on the same gateway, so the checks after the loop show that
    // none of them changed a stored setting.
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reply = transactRaw(c.command);
        ASSERT_TRUE(reply);
        const std::vector<uint8_t> expected = {'$',
                                               static_cast<uint8_t>(c.echoedCode),
                                               static_cast<uint8_t>(c.echoedCode >> 8),
                                               '?',
                                               0xFF,
                                               0xFF,
                                               static_cast<uint8_t>(c.error),
                                               static_cast<uint8_t>(c.error >> 8)};
        EXPECT_EQ(*reply, expected);
    }
    const GatewaySettings s = gw->storedSettings();
    EXPECT_EQ(s.baudCode, GW_BAUD_250K);
    // These are the values a fresh gateway stores, with the list from threeMeters.
    EXPECT_EQ(s.autoRespTimeMs, 1000u);
    EXPECT_EQ(s.meterList, (std::vector<uint8_t>{0x01, 0x05, 0x09}));
}

TEST_F(GatewayTest, CommandsWithoutPayloadIgnoreTheirLengthField) {
    // Two payload bytes on a command that takes none are not refused.
    EXPECT_EQ(resultOf(GW_CMD_STOP_AUTO_RESP, {0xAA, 0xBB}), 0);
    EXPECT_FALSE(gw->autoResponseRunning());
    // GET_CAN_STATUS, code 8, with a length field of 5 and no bytes still gets its one-byte
    // answer.
    const auto reply = transactRaw({0x40, 0x08, 0x00, 0x21, 0x05, 0x00});
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (std::vector<uint8_t>{'$', 8, 0, '!', 1, 0, GW_CAN_OK}));
}

}  // namespace
}  // namespace simtest
