// The seam between the board access library and the kernel-mode board driver: everything the
// library asks of the driver, and no more. Implemented by the Windows backend (SetupAPI and
// DeviceIoControl), by the simulated board and by the scripted test double.
#pragma once

#include <cstdint>

namespace tarvik {

using DeviceHandle = void*;

class BoardDriver {
public:
    virtual ~BoardDriver() = default;

    // Walks the present devices of the board interface class (at most 16) and counts those whose
    // setup class matches the interface class in its first three fields. False when the device
    // information set cannot be obtained.
    virtual bool countDevices(uint8_t& count) = 0;

    // Opens the device of the n-th present interface of the class; null when that fails.
    virtual DeviceHandle openInterface(uint8_t interfaceIndex) = 0;

    // One synchronous buffered I/O-control request. `in` and `out` may be null with length 0.
    // Returns false for a failed request; *answered then holds 0.
    virtual bool ioctl(DeviceHandle device, uint32_t code, const void* in, uint32_t inLength,
                       void* out, uint32_t outLength, uint32_t* answered) = 0;

    virtual void close(DeviceHandle device) = 0;
};

}  // namespace tarvik
