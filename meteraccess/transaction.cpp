// One gateway transaction on the command mailbox of port 1: send the frame in the send buffer,
// poll for the reply up to the deadline, send once more after a time-out, decode the header.
#include <algorithm>
#include <cstring>

#include "trace_format.h"

namespace merrowin {
namespace {
constexpr int kWaitTimedOut = 23;  // BRD_ERR_TIMEOUT
constexpr int kMaxSends = 2;
}  // namespace

void PowerMeterAccess::SplitCommandCode(uint16_t code, uint8_t* low, uint8_t* high) {
    *low = static_cast<uint8_t>(code & 0xFF);
    *high = static_cast<uint8_t>(code >> 8);
}

uint8_t* PowerMeterAccess::beginFrame(uint16_t code, uint16_t payloadLength) {
    SplitCommandCode(code, &commandLow_, &commandHigh_);
    GatewayCommandFrame::writeHeader(sendBuffer_, commandLow_, commandHigh_, payloadLength);
    return sendBuffer_ + GatewayCommandFrame::kHeaderSize;
}

int PowerMeterAccess::WaitForReply(uint8_t board, uint8_t* reply, uint16_t* replyLength,
                                   uint16_t timeoutMs) {
    const uint32_t start = plat::tickCount();
    for (;;) {
        const int rc = board_.receiveCmd(board_.context, board, kPort, reply, replyLength);
        // The deadline is tested first: a reply taken by the attempt that ends at or after the
        // deadline is dropped. The unsigned difference survives a wrap of the tick count.
        if (plat::tickCount() - start >= timeoutMs) {
            TraceAlways("Timeout", kTraceLevel);
            return kWaitTimedOut;
        }
        if (rc == 0) return 0;
        plat::sleep(1);
    }
}

int PowerMeterAccess::ExecuteGatewayCommand(uint8_t board, uint16_t frameLength,
                                            uint16_t timeoutMs, int messageId, bool* sendRefused) {
    if (sendRefused) *sendRefused = false;
    int tries = 0;
    uint32_t t0 = 0;
    for (;;) {
        t0 = plat::tickCount();
        const int rc = board_.sendCmd(board_.context, board, kPort, sendBuffer_, frameLength);
        if (rc != 0) {
            traceAlwaysf("MSGID:%d , Send Error(%d)", messageId & 0xFFFF, rc);
            if (sendRefused) *sendRefused = true;
            return PM_ERR_BOARD_BASE + rc;
        }
        traceIfEnabledf(messageId, "Send Data OK! (%d ms)", static_cast<int>(plat::tickCount() - t0));
        traceIfEnabledf(messageId, "SendBuf[1]:%d , [2]:%d", sendBuffer_[1], sendBuffer_[2]);

        std::memset(receiveBuffer_, '0', kReceiveBufferSize);
        replyLength_ = 0;
        if (WaitForReply(board, receiveBuffer_, &replyLength_, timeoutMs) != kWaitTimedOut) break;
        if (++tries >= kMaxSends) return PM_ERR_NO_REPLY;
    }

    // A reply shorter than its header would be read from the fill: refuse it.
    if (!replyHolds(0)) return PM_ERR_SHORT_REPLY;
    const uint8_t* r = receiveBuffer_;
    traceIfEnabledf(messageId,
                    "Receive Header OK! (%d ms) [0]:%d  [1]:%d  [2]:%d  [3]:%c  [4]:%d  [5]:%d",
                    static_cast<int>(plat::tickCount() - t0), r[0], r[1], r[2], r[3], r[4], r[5]);
    if (GatewayReplyFrame::isError(r)) {
        if (replyLength_ < GatewayReplyFrame::kErrorReplySize) return PM_ERR_SHORT_REPLY;
        TraceIfEnabled(messageId, "Ready Receive Error Code!", kTraceLevel);
        return GatewayReplyFrame::errorCode(r);
    }
    traceIfEnabledf(messageId, "Receive Data OK! (%d ms)", static_cast<int>(plat::tickCount() - t0));
    return PM_OK;
}

bool PowerMeterAccess::replyHolds(size_t payloadBytes) const {
    // The mailbox never delivers more than 512 bytes; the bound keeps every payload read inside
    // the receive buffer even if it claimed more.
    const size_t delivered = std::min<size_t>(replyLength_, kReceiveBufferSize);
    return delivered >= GatewayReplyFrame::kHeaderSize + payloadBytes;
}

int PowerMeterAccess::runCommand(const char* name, uint8_t board, uint16_t frameLength,
                                 int messageId, size_t payloadBytesRead) {
    int result = ExecuteGatewayCommand(board, frameLength, PM_REPLY_TIMEOUT_MS, messageId);
    if (result == PM_OK && !replyHolds(payloadBytesRead)) result = PM_ERR_SHORT_REPLY;
    if (result != PM_OK)
        traceAlwaysf("%s Error!(%d)", name, result);
    else
        traceIfEnabledf(messageId, "%s OK!", name);
    return result;
}

}  // namespace merrowin
