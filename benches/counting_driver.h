// A driver in front of another that counts the requests passing through, so a benchmark can state
// its figures per driver request.
#pragma once

#include <cstdint>

#include "driver/board_driver.h"

class CountingDriver : public tarvik::BoardDriver {
public:
    explicit CountingDriver(tarvik::BoardDriver& inner) : inner_(inner) {}

    bool countDevices(uint8_t& count) override { return inner_.countDevices(count); }
    tarvik::DeviceHandle openInterface(uint8_t index) override { return inner_.openInterface(index); }
    bool ioctl(tarvik::DeviceHandle device, uint32_t code, const void* in, uint32_t inLength, void* out,
               uint32_t outLength, uint32_t* answered) override {
        ++requests_;
        return inner_.ioctl(device, code, in, inLength, out, outLength, answered);
    }
    void close(tarvik::DeviceHandle device) override { inner_.close(device); }

    uint64_t requests() const { return requests_; }

private:
    tarvik::BoardDriver& inner_;
    uint64_t requests_ = 0;
};
