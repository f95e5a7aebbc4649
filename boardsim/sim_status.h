// Statuses that the simulated board firmware reports besides those the library knows (0 done,
// 7 loader not ready, 21 no message, 23 busy). They reach callers unchanged.
#pragma once

#include <cstdint>

namespace boardsim {

// CAN ports
constexpr uint8_t kSimStatusControllerOff = 0x30;    // send on a port whose controller is off
constexpr uint8_t kSimStatusCyclicBadPeriod = 0x31;  // a cyclic frame with period 0
constexpr uint8_t kSimStatusCyclicFull = 0x32;       // every cyclic slot of the port is taken
constexpr uint8_t kSimStatusCyclicNoSlot = 0x33;     // no cyclic frame under that index
// Boot loader
constexpr uint8_t kSimStatusNotInLoader = 0x50;      // a loader command while the program runs
constexpr uint8_t kSimStatusNoProgram = 0x51;        // run with no whole image stored
constexpr uint8_t kSimStatusNoDownload = 0x52;       // a block before the download was started
constexpr uint8_t kSimStatusWrongBoardKind = 0x53;   // block 0 names another kind of board
constexpr uint8_t kSimStatusBadDescriptor = 0x54;    // block 0's descriptor is not sound
constexpr uint8_t kSimStatusBlockOutOfOrder = 0x55;  // not the next block number
constexpr uint8_t kSimStatusImageTooLong = 0x56;     // more data than the descriptor's size
constexpr uint8_t kSimStatusBadBlock = 0x57;         // a block whose length field is wrong

}  // namespace boardsim
