// Test controls: reply delay, silence, error replies, cut and replaced replies.
#include "gateway_fixture.h"

namespace simtest {
namespace {

// With the fixture's setup a reply lands 3 ms after its command. Replies leave in command order,
// so a command with a 3 ms delay, sent after one with 600 ms, comes out only together with the
// slow one.
TEST_F(GatewayTest, ReplyComesAfterTheDelayAndInCommandOrder) {
    port.firmware->onCommand(port, frame(GW_CMD_GET_BAUD_RATE));
    advance(2);
    EXPECT_TRUE(port.mailboxReplies.empty());
    advance(1);
    ASSERT_EQ(port.mailboxReplies.size(), 1u);
    port.mailboxReplies.clear();

    gw->setReplyDelay(600);  // slower than the host's 500 ms
    port.firmware->onCommand(port, frame(GW_CMD_GET_BAUD_RATE));
    gw->setReplyDelay(3);
    port.firmware->onCommand(port, frame(GW_CMD_GET_CAN_STATUS));
    advance(599);
    EXPECT_TRUE(port.mailboxReplies.empty());  // the quick reply waits behind the slow one
    advance(1);
    ASSERT_EQ(port.mailboxReplies.size(), 2u);
    // Byte 1 of a reply is the low byte of the echoed command code, which tells the two replies
    // apart.
    EXPECT_EQ(port.mailboxReplies[0][1], GW_CMD_GET_BAUD_RATE);
    EXPECT_EQ(port.mailboxReplies[1][1], GW_CMD_GET_CAN_STATUS);
}

TEST_F(GatewayTest, SilentGatewayNeitherAnswersNorActs) {
    gw->setSilent(true);
    // transactRaw gives up after a second of polling; the command is still recorded, but the
    // stored baud code keeps 250K.
    EXPECT_FALSE(transactRaw(frame(GW_CMD_SET_BAUD_RATE, {GW_BAUD_125K})));
    EXPECT_EQ(gw->storedSettings().baudCode, GW_BAUD_250K);
    EXPECT_EQ(gw->receivedCommands().back(), frame(GW_CMD_SET_BAUD_RATE, {GW_BAUD_125K}));
    gw->setSilent(false);
    EXPECT_EQ(resultOf(GW_CMD_SET_BAUD_RATE, {GW_BAUD_125K}), 0);
    EXPECT_EQ(gw->storedSettings().baudCode, GW_BAUD_125K);
}

TEST_F(GatewayTest, InjectedErrorRefusesTheCommand) {
    gw->failNextCommand(0);  // an error reply with code 0
    auto reply = transactRaw(frame(GW_CMD_STOP_AUTO_RESP));
    // Error layout: '$', the command code little-endian, '?', 0xFF 0xFF, then the error code
    // little-endian. Raw bytes are compared because resultOf turns error code 0 and a normal reply
    // alike into 0.
    EXPECT_EQ(*reply, (std::vector<uint8_t>{'$', 10, 0, '?', 0xFF, 0xFF, 0, 0}));
    EXPECT_TRUE(gw->autoResponseRunning());
    EXPECT_EQ(resultOf(GW_CMD_STOP_AUTO_RESP), 0);  // only the next one
    EXPECT_FALSE(gw->autoResponseRunning());

    // Unlike failNextCommand this lasts until clearFaults, so START_AUTO_RESP is refused too and
    // the automatic response stays stopped.
    gw->failEveryCommand(10023);
    for (uint16_t code : {GW_CMD_GET_GATEWAY_VERSION, GW_CMD_START_AUTO_RESP, GW_CMD_GET_METER_LIST})
        EXPECT_EQ(resultOf(code), 10023);
    EXPECT_FALSE(gw->autoResponseRunning());
    gw->clearFaults();
    EXPECT_EQ(resultOf(GW_CMD_START_AUTO_RESP), 0);
}

TEST_F(GatewayTest, CutAndReplacedReplies) {
    gw->cutNextReply(4);
    // Only the first four bytes of the 10-byte version reply arrive; the reply after it is whole
    // again.
    EXPECT_EQ(*transactRaw(frame(GW_CMD_GET_GATEWAY_VERSION)), (std::vector<uint8_t>{'$', 1, 0, '!'}));
    EXPECT_EQ(transactRaw(frame(GW_CMD_GET_GATEWAY_VERSION))->size(), 10u);

    gw->cutEveryReply(0);
    // With a cut of zero each reply is delivered empty, so transactRaw still returns a value.
    EXPECT_TRUE(transactRaw(frame(GW_CMD_GET_BAUD_RATE))->empty());
    EXPECT_TRUE(transactRaw(frame(GW_CMD_GET_CAN_STATUS))->empty());
}

TEST_F(GatewayTest, CutEveryReplyStillCarriesOutTheCommand) {
    gw->cutEveryReply(7);  // header and one payload byte of the version's four
    EXPECT_EQ(transactRaw(frame(GW_CMD_GET_GATEWAY_VERSION))->size(), 7u);
    EXPECT_EQ(transactRaw(frame(GW_CMD_SET_BAUD_RATE, {GW_BAUD_500K}))->size(), 6u);  // shorter already
    EXPECT_EQ(gw->storedSettings().baudCode, GW_BAUD_500K);

    gw->clearFaults();
    // A list reply whose length field says 46 and which carries 46 IDs, 6 + 46 = 52 bytes; it is
    // passed on byte for byte and only once, as the following read gives the real list.
    std::vector<uint8_t> longList = {'$', 3, 0, '!', 46, 0};
    longList.resize(52, 0x07);
    gw->replaceNextReply(longList);
    EXPECT_EQ(*transactRaw(frame(GW_CMD_GET_METER_LIST)), longList);
    EXPECT_EQ(transact(GW_CMD_GET_METER_LIST).payload, (std::vector<uint8_t>{0x01, 0x05, 0x09}));
}

}  // namespace
}  // namespace simtest
