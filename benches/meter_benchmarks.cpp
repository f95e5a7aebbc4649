// The whole stack in one process over the simulated board, on the virtual clock, so only the
// library's own work is measured (the gateway's reply delay costs no wall time).
#include <benchmark/benchmark.h>

#include <vector>

#include "board_access.h"
#include "board_access_binding.h"
#include "counting_driver.h"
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
