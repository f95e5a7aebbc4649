/*
 * Sets up a board's factory boot loader, with a descriptor naming an application image of its type
 * code and a patterned image, and restarts or erases it. Restarting clears any download or request
 * under way.
 */
#include "sim_loader.h"

#include <cstdio>

#include "driver/byte_order.h"

namespace boardsim {
namespace {
constexpr uint32_t kFactoryImageSize = 4096;
}

SimLoader::SimLoader(uint16_t typeCode) {
    char name[16];
    // Type code 0xC101 gives APPC101.BIN, copied into the descriptor's first bytes without its
    // terminating zero.
    std::snprintf(name, sizeof name, "APP%04X.BIN", static_cast<unsigned>(typeCode & 0xFFFFu));
    for (size_t i = 0; name[i]; ++i) info[i] = static_cast<uint8_t>(name[i]);
    tarvik::putLe32(info.data() + tarvik::kDescriptorSizeOffset, kFactoryImageSize);
    image.resize(kFactoryImageSize);
    for (uint32_t i = 0; i < kFactoryImageSize; ++i) image[i] = static_cast<uint8_t>(i * 7 + 1);
    imageStored = true;
}

void SimLoader::start() {
    // The first kLoaderStartPolls alive polls answer "loader not ready", then done.
    alive.start(tarvik::STATUS_DONE, kLoaderStartPolls, tarvik::STATUS_LOADER_NOT_READY);
    downloadStarted = false;
    descriptorTaken = false;
    newImage.clear();
    infoRequested = false;
    steps.clear();
}

void SimLoader::erase() {
    info.fill(0xFF);  // erased flash
    image.clear();
    imageStored = false;
}

}  // namespace boardsim
