// The whole stack in one process over the simulated board, on the virtual clock, so only the
// library's own work is measured (the gateway's reply delay costs no wall time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "board_access.h"
#include "board_access_binding.h"
#include "counting_driver.h"
#include "driver/dpram_layout.h"
#include "driver/ioctl_codes.h"
#include "gateway/gateway_scenario.h"
#include "heap_in_use.h"
#include "power_meter_access.h"
#include "simulated_driver.h"
#include "virtual_clock.h"

namespace {

constexpr uint8_t kSwitch = 1;

struct Stack {
    plat::VirtualClock clock;
    plat::ScopedClock useClock{clock};
    boardsim::SimulatedDriver driver{boardsim::defaultScenario()};
    CountingDriver counting{driver};
    tarvik::BoardAccess boards{counting};
    merrowin::PowerMeterAccess meters{merrowin::boardApiFor(boards)};

    explicit Stack(bool recording = false) {
        driver.setRecording(recording);
        meters.activeBoard(kSwitch);
    }
    ~Stack() { boards.closeBoard(kSwitch); }
};

// One tick of the reading refresh: a whole measurement block of one meter, three driver requests,
// with the simulated driver recording them (as a test may ask) or not (as it ships). Besides the
// time: the heap the run left in use, in all and per request; the record bounds it when on.
void BM_ReadAllDataOfOneMeter(benchmark::State& state) {
    Stack stack(state.range(0) != 0);
    uint8_t buffer[200];
    uint16_t count = 0;
    stack.meters.readAllDataByte(kSwitch, 0x01, &count, buffer);  // the meter map is loaded once
    const uint64_t requestsBefore = stack.counting.requests();
    const size_t heapBefore = heapBytesInUse();
    for (auto _ : state) {
        stack.meters.readAllDataByte(kSwitch, 0x01, &count, buffer);
        benchmark::DoNotOptimize(buffer);
    }
    const double requests = static_cast<double>(stack.counting.requests() - requestsBefore);
    const double kept = static_cast<double>(heapBytesInUse()) - static_cast<double>(heapBefore);
    state.counters["requests_per_read"] = requests / static_cast<double>(state.iterations());
    state.counters["heap_kept_bytes"] = kept;
    state.counters["heap_kept_per_request"] = requests > 0 ? kept / requests : 0;
}
BENCHMARK(BM_ReadAllDataOfOneMeter)->ArgName("recording")->Arg(0)->Arg(1);

// The three driver requests of one measurement block read of meter 0x01 (slot 0), sent straight
// to the library's own handle on the same driver: what a read costs below the two libraries.
struct RawBlockRead {
    tarvik::BoardDriver& driver;
    tarvik::DeviceHandle device;
    uint8_t reading[tarvik::DpramWordRequest::kWriteSize];
    uint8_t done[tarvik::DpramWordRequest::kWriteSize];
    uint8_t block[tarvik::DpramBlockReadRequest::kSize];

    explicit RawBlockRead(Stack& stack)
        : driver(stack.counting), device(stack.boards.table().slots[kSwitch].device) {
        using merrowin::MeterSlotBlock;
        const uint16_t access = MeterSlotBlock::kHostAccessOffset;
        tarvik::DpramWordRequest{1, access, MeterSlotBlock::kHostReading}.encode(reading, true);
        tarvik::DpramWordRequest{1, access, MeterSlotBlock::kHostDone}.encode(done, true);
        tarvik::DpramBlockReadRequest{1, 0, MeterSlotBlock::kReadingsSize}.encode(block);
    }
    void run(uint8_t* bytes) {
        uint32_t answered = 0;
        driver.ioctl(device, tarvik::IOCTL_BOARD_DPRAM_WRITE_BYTE, reading, sizeof reading, nullptr, 0, &answered);
        driver.ioctl(device, tarvik::IOCTL_BOARD_DPRAM_READ_BLOCK, block, sizeof block, bytes,
                     merrowin::MeterSlotBlock::kReadingsSize, &answered);
        driver.ioctl(device, tarvik::IOCTL_BOARD_DPRAM_WRITE_BYTE, done, sizeof done, nullptr, 0, &answered);
    }
};

// Nanoseconds of one raw block read, timed over a fixed run before a benchmark's own loop.
double rawBlockReadNanos(Stack& stack) {
    constexpr int kRuns = 20000;
    RawBlockRead raw(stack);
    uint8_t bytes[merrowin::MeterSlotBlock::kReadingsSize];
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) {
        raw.run(bytes);
        benchmark::DoNotOptimize(bytes);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / kRuns;
}

// A measurement block of meter 0x01: the raw driver requests, then ReadAllData_BYTE and
// ReadAllData_FLOAT over them. Each read also reports `x_raw`, its time over the raw requests'
// time on the same driver, timed in the same run.
enum BlockRead { kRaw, kBytes, kFloats };
void BM_MeasurementBlock(benchmark::State& state) {
    Stack stack;
    const auto read = static_cast<BlockRead>(state.range(0));
    uint8_t bytes[200] = {};
    float floats[50] = {};
    uint16_t count = 0;
    stack.meters.readAllDataByte(kSwitch, 0x01, &count, bytes);  // the meter map is loaded once
    const double rawNanos = read == kRaw ? 0 : rawBlockReadNanos(stack);
    RawBlockRead raw(stack);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        switch (read) {
            case kRaw: raw.run(bytes); break;
            case kBytes: stack.meters.readAllDataByte(kSwitch, 0x01, &count, bytes); break;
            case kFloats: stack.meters.readAllDataFloat(kSwitch, 0x01, &count, floats); break;
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(floats);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    if (read != kRaw)
        state.counters["x_raw"] = took.count() / static_cast<double>(state.iterations()) / rawNanos;
}
BENCHMARK(BM_MeasurementBlock)->ArgName("raw0_byte1_float2")->Arg(kRaw)->Arg(kBytes)->Arg(kFloats);

// One gateway command with its reply: the CAN status of the 200 ms refresh.
void BM_CanStatusCommand(benchmark::State& state) {
    Stack stack;
    uint8_t status = 0;
    for (auto _ : state) {
        stack.meters.getCANStatus(kSwitch, &status);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_CanStatusCommand);

// The CRC of the largest firmware image, 384000 bytes.
void BM_FirmwareImageCrc(benchmark::State& state) {
    boardsim::SimulatedDriver driver{boardsim::Scenario{}};
    tarvik::BoardAccess boards{driver};
    std::vector<uint8_t> image(384000);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31 + 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(boards.loadCalculatedCRC(image.data(), static_cast<uint32_t>(image.size())));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_FirmwareImageCrc);

}  // namespace

BENCHMARK_MAIN();
