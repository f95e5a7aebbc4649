// The boot loader of a simulated board: the stored firmware image with its information (the 25
// bytes of its descriptor), and a download under way. Which program runs is the board state's
// `applicationRunning` and `loaderRunning`.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "driver/loader_layouts.h"
#include "sim_polls.h"

namespace boardsim {

// Polls of the loader-alive step that answer "not ready" after the loader (re)starts.
constexpr int kLoaderStartPolls = 2;

struct SimLoader {
    std::array<uint8_t, tarvik::kDescriptorSize> info{};  // the stored image's descriptor
    std::vector<uint8_t> image;                           // the stored image
    bool imageStored = false;

    // A download under way: started, then block 0 gives the descriptor, then the data blocks
    // follow in order. The image replaces the stored one once its last byte has arrived.
    bool downloadStarted = false;
    bool descriptorTaken = false;
    std::array<uint8_t, tarvik::kDescriptorSize> newInfo{};
    std::vector<uint8_t> newImage;
    uint32_t newImageSize = 0;
    uint16_t nextBlock = 0;

    PendingStatus alive;                 // STEP_LOADER_ALIVE
    bool infoRequested = false;
    PendingStatus infoReady;             // STEP_FIRMWARE_INFO: one-byte answers until ready
    std::map<uint8_t, PendingStatus> steps;  // the other loader steps, by step number

    // A board leaves the factory with an application image of its own kind.
    explicit SimLoader(uint16_t typeCode);
    // The loader starts (after init, enter-download or reset): not ready for a few polls, and
    // nothing of an earlier download or request is left.
    void start();
    void erase();
};

}  // namespace boardsim
