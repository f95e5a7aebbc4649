// A gateway on its own port, on the virtual clock, driven through the port firmware hooks as the
// board does.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "gateway/gateway_codes.h"
#include "gateway/gateway_dpram.h"
#include "gateway/gateway_firmware.h"
#include "gateway/gateway_frames.h"
#include "sim_board.h"
#include "virtual_clock.h"

namespace simtest {

using namespace boardsim;

// The defaults give an online meter that answers after 200 ms.
inline SimMeterConfig meterCfg(uint8_t id, uint32_t delayMs = 200, bool online = true) {
    SimMeterConfig m;
    m.id = id;
    m.answerDelayMs = delayMs;
    m.online = online;
    return m;
}

// The length field is always set from the payload itself; the refused-frame tests write raw bytes
// by hand when field and payload must disagree.
inline std::vector<uint8_t> frame(uint16_t code, std::vector<uint8_t> payload = {}) {
    GatewayCommandFrame f;
    f.code = code;
    f.payloadLength = static_cast<uint16_t>(payload.size());
    f.payload = std::move(payload);
    return f.encode();
}

class GatewayTest : public ::testing::Test {
protected:
    plat::VirtualClock clock;
    plat::ScopedClock scopedClock{clock};
    SimPort port;
    // Non-owning view of port.firmware, re-pointed by install each time the firmware is replaced.
    GatewayFirmware* gw = nullptr;

    // Three meters: 0x01 and 0x05 online, 0x09 offline; all listed.
    static GatewayConfig threeMeters() {
        GatewayConfig c;
        c.meters = {meterCfg(0x01), meterCfg(0x05, 300), meterCfg(0x09, 200, false)};
        return c;
    }

    void SetUp() override { install(threeMeters()); }

    void install(const GatewayConfig& config) {
        // Assigning a fresh SimPort drops any earlier firmware along with its replies and
        // dual-port RAM; the one access afterwards lets the new gateway lay out its list and
        // blocks, which tests read before any clock move.
        port = SimPort{};
        port.firmware = std::make_unique<GatewayFirmware>(config);
        gw = static_cast<GatewayFirmware*>(port.firmware.get());
        access();
    }

    void access() { port.firmware->onHostAccess(port); }
    // The gateway does its timed work only inside the port hooks, so each clock move is followed
    // by an access; MeterFinishesWithoutBeingFetched relies on a bare clock.advance showing
    // nothing.
    void advance(uint32_t ms) {
        clock.advance(ms);
        access();
    }
    void reset() { port.firmware->onHardwareReset(port); }

    // The host's receive: the oldest reply waiting, if any.
    std::optional<std::vector<uint8_t>> receive() {
        // Access first, so a reply that has fallen due is in the mailbox before it is looked for.
        access();
        if (port.mailboxReplies.empty()) return std::nullopt;
        std::vector<uint8_t> r = std::move(port.mailboxReplies.front());
        port.mailboxReplies.pop_front();
        return r;
    }

    // Sends the bytes and polls every millisecond, for up to a second, for the reply.
    std::optional<std::vector<uint8_t>> transactRaw(const std::vector<uint8_t>& command) {
        port.firmware->onCommand(port, command);
        // Each pass checks, then moves the clock 1 ms. With a 3 ms reply delay the reply is found
        // on the fourth pass, 3 ms after the command; a silent gateway costs the full 1000 ms.
        for (int ms = 0; ms < 1000; ++ms) {
            if (auto r = receive()) return r;
            clock.advance(1);
        }
        return std::nullopt;
    }

    GatewayReplyFrame transact(uint16_t code, std::vector<uint8_t> payload = {}) {
        auto bytes = transactRaw(frame(code, std::move(payload)));
        GatewayReplyFrame reply;
        // On failure the test is marked failed but goes on with a default-constructed reply.
        EXPECT_TRUE(bytes && GatewayReplyFrame::decode(*bytes, reply)) << "no decodable reply";
        return reply;
    }

    // The gateway's answer code: 0 for a normal reply.
    uint16_t resultOf(uint16_t code, std::vector<uint8_t> payload = {}) {
        const GatewayReplyFrame r = transact(code, std::move(payload));
        // An error reply carrying code 0 also yields 0 here; tests that inject code 0 read the raw
        // bytes instead.
        return r.error ? r.errorCode : 0;
    }

    uint8_t dp(size_t offset) const { return port.dpram[offset]; }
    std::vector<uint8_t> dpramList() const {
        // The count byte says how many ID bytes follow from kIdsOffset.
        const uint8_t n = dp(GatewayDpram::kCountOffset);
        return {port.dpram.begin() + GatewayDpram::kIdsOffset, port.dpram.begin() + GatewayDpram::kIdsOffset + n};
    }
    uint8_t status(size_t slot) const { return dp(GatewayDpram::block(slot) + GatewayDpram::kStatusOffset); }
    float reading(size_t slot, int index) const {
        // Readings are 4-byte little-endian floats packed from the block's start, index i at byte
        // 4·i; memcpy turns the assembled bits into a float.
        const uint8_t* p = port.dpram.data() + GatewayDpram::block(slot) + 4 * index;
        const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::vector<uint8_t> block(size_t slot) const {
        const size_t b = GatewayDpram::block(slot);
        // The first 144 bytes of a slot's block. The status byte lies outside them, since in the
        // readings tests a status change leaves block() comparing equal.
        return {port.dpram.begin() + b, port.dpram.begin() + b + 144};
    }
};

}  // namespace simtest
