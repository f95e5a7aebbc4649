// Requests that are too short, too long or point outside the board are refused, as the board
// refuses any malformed request, and nothing past a request's bytes is read.
#include <gtest/gtest.h>

#include <vector>

#include "driver/dpram_layout.h"
#include "driver/ioctl_codes.h"
#include "one_board_driver.h"

namespace {

using namespace boardsim;
using Bytes = std::vector<uint8_t>;

class MalformedRequests : public simtest::OneBoardDriver {
protected:
    // The simulated driver keeps a request in a buffer of its exact length, so a read past the
    // request is a read past that heap block (and AddressSanitizer names it).
    bool send(uint32_t code, const Bytes& request, uint8_t* answer = nullptr, uint32_t answerSize = 0) {
        return driver.ioctl(device, code, request.empty() ? nullptr : request.data(),
                            static_cast<uint32_t>(request.size()), answer, answerSize, nullptr);
    }
    std::deque<SimCanFrame>& receivedOnPort2() { return driver.boardAt(0).port(2)->can.boardRx; }
};

// Sent from port 1, a frame reaches port 2 on the same bus.
TEST_F(MalformedRequests, ACanSendRequestMustHoldExactlyWhatItsInformationByteSays) {
    const struct {
        const char* what;
        Bytes request;
        bool sent;
        uint32_t id;
    } cases[] = {
        {"standard, no data", {1, 0x00, 0x24, 0x60}, true, 0x123},
        {"standard, 2 data bytes", {1, 0x02, 0x24, 0x60, 0xAA, 0xBB}, true, 0x123},
        {"standard remote, its data bytes too", {1, 0x41, 0x24, 0x70, 0x00}, true, 0x123},
        {"extended, no data", {1, 0x80, 0x09, 0x1A, 0x2B, 0x38}, true, 0x1234567},
        {"extended, 8 data bytes", {1, 0x88, 0x09, 0x1A, 0x2B, 0x38, 1, 2, 3, 4, 5, 6, 7, 8}, true, 0x1234567},
        {"empty", {}, false, 0},
        {"port only", {1}, false, 0},
        {"standard, identifier cut", {1, 0x00, 0x24}, false, 0},
        {"standard, a data byte short", {1, 0x02, 0x24, 0x60, 0xAA}, false, 0},
        {"standard, a byte too many", {1, 0x00, 0x24, 0x60, 0xAA}, false, 0},
        {"extended, 2 identifier bytes", {1, 0x80, 0x09, 0x1A}, false, 0},
        {"extended, 3 identifier bytes", {1, 0x80, 0x09, 0x1A, 0x2B}, false, 0},
        {"extended, a data byte short", {1, 0x88, 0x09, 0x1A, 0x2B, 0x38, 1, 2, 3, 4, 5, 6, 7}, false, 0},
        {"length 9", {1, 0x09, 0x24, 0x60, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        receivedOnPort2().clear();
        EXPECT_EQ(send(tarvik::IOCTL_BOARD_SEND_FRAME, c.request), c.sent);
        ASSERT_EQ(receivedOnPort2().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(receivedOnPort2().front().frame.id, c.id);
        }
    }
}

TEST_F(MalformedRequests, ADwordRequestOutsideTheWindowIsRefusedWhateverItsOffset) {
    const struct {
        uint32_t offset;
        bool ok;
    } cases[] = {{0, true}, {6996, true}, {6997, false}, {7000, false},
                 {0xFFFFFFFC, false}, {0xFFFFFFFE, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Bytes read(tarvik::DpramDwordRequest::kReadSize);
        tarvik::DpramDwordRequest{1, c.offset, 0}.encode(read.data(), false);
        uint8_t answer[4];
        EXPECT_EQ(send(tarvik::IOCTL_BOARD_DPRAM_READ_DWORD, read, answer, sizeof answer), c.ok);
        Bytes write(tarvik::DpramDwordRequest::kWriteSize);
        tarvik::DpramDwordRequest{1, c.offset, 0x11223344}.encode(write.data(), true);
        EXPECT_EQ(send(tarvik::IOCTL_BOARD_DPRAM_WRITE_DWORD, write), c.ok);
    }
}

}  // namespace
