// A scriptable stand-in for the power-meter library behind the program's function table: it
// records every call with its arguments (output pointers left out) and answers from a script.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "meter_api.h"

namespace velquortest {

class FakeMeterApi {
public:
    FakeMeterApi();    // becomes the fake that the table's functions use
    ~FakeMeterApi();
    FakeMeterApi(const FakeMeterApi&) = delete;
    FakeMeterApi& operator=(const FakeMeterApi&) = delete;

    const velquor::MeterApi& api() const;

    struct Call {
        std::string name;            // without the TarvikPM_ prefix
        std::vector<int64_t> args;
        bool operator==(const Call& o) const { return name == o.name && args == o.args; }
        friend std::ostream& operator<<(std::ostream& os, const Call& c) {
            os << c.name << "(";
            for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
            return os << ")";
        }
    };
    std::vector<Call> calls;
    std::vector<Call> callsOf(const std::string& name) const;
    // The calls other than the timers' periodic reads (status, CAN status and readings).
    std::vector<Call> commandCalls() const;

    // The next calls of a function return these results in turn, then 0.
    void willReturn(const std::string& name, std::vector<int> results);
    int nextResult(const std::string& name);

    // What the library reports; outputs are written only on PM_OK, as the library does.
    std::vector<uint8_t> boards;
    std::vector<uint8_t> meterIds;               // the gateway's meter list
    std::map<uint8_t, uint8_t> meterStatus;      // status byte per meter, 0 when not set
    uint8_t canStatus = 0;
    std::map<uint8_t, std::array<float, 36>> readings;
    int firmwareVersion = 0x203;
    int dllVersion = 0x110;
    uint8_t baudCode = 2;
    uint32_t autoRespTime = 1000;
    uint16_t meterFirmwareVersion = 21;
    uint16_t ratios[3] = {1, 100, 5};

private:
    std::map<std::string, std::deque<int>> script_;
};

}  // namespace velquortest
