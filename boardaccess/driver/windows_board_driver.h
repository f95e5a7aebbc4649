// The real board driver: SetupAPI finds the devices of the board interface class, CreateFileA
// opens them and DeviceIoControl carries every request.
#pragma once

#include "driver/board_driver.h"

namespace tarvik {

class WindowsBoardDriver : public BoardDriver {
public:
    bool countDevices(uint8_t& count) override;
    DeviceHandle openInterface(uint8_t interfaceIndex) override;
    bool ioctl(DeviceHandle device, uint32_t code, const void* in, uint32_t inLength, void* out,
               uint32_t outLength, uint32_t* answered) override;
    void close(DeviceHandle device) override;
};

}  // namespace tarvik
