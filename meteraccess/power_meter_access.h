// The power-meter access library object: all state of the library (lock, send and receive
// buffers, command-code bytes, meter map, trace binding) and every export's logic. The exports in
// exports.cpp forward to one process-wide instance; tests build their own instances over a board
// table of their choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Merrowin.h"
#include "board_api.h"
#include "gateway_frames.h"
#include "library_lock.h"
#include "meter_map.h"
#include "trace_binding.h"

namespace merrowin {

class PowerMeterAccess {
public:
    explicit PowerMeterAccess(const BoardApi& board);
    PowerMeterAccess(const PowerMeterAccess&) = delete;
    PowerMeterAccess& operator=(const PowerMeterAccess&) = delete;

    // ---- Lifetime and tracing (trace.cpp); run by the load and unload hooks ----
    void LoadTraceLibraries(TraceLibraryLoader& loader);
    void FreeTraceLibraries();
    bool tracingOn() const { return trace_.on(); }

    // ---- Board functions (board_functions.cpp) ----
    int getBoardInf(uint8_t board, uint32_t* out1, uint32_t* out2, uint32_t* out3,
                    uint32_t* out4, uint32_t* out5, uint32_t* out6);
    int totalTarvikBoard(uint8_t* count, uint8_t* switchNumbers);
    int activeBoard(uint8_t board);
    int closeBoard(uint8_t board);
    int resetFirmware(uint8_t board);
    int getDllVersion();
    int getFirmwareVersion(uint8_t board);

    // ---- Measurement reads (measurement_reads.cpp) ----
    int getPowerMeterStatus(uint8_t board, uint8_t meterId, uint8_t* status);
    int readData(uint8_t board, uint8_t meterId, int32_t index, float* value);
    int readAllDataByte(uint8_t board, uint8_t meterId, uint16_t* count, uint8_t* buffer);
    int readAllDataFloat(uint8_t board, uint8_t meterId, uint16_t* count, float* buffer);

    // ---- Gateway settings (gateway_settings.cpp) ----
    int getPMIDs(uint8_t board, uint8_t* count, uint8_t* ids);
    int setPMIDs(uint8_t board, uint8_t count, const uint8_t* ids);
    int setBaudRate(uint8_t board, uint8_t code);
    int getBaudRate(uint8_t board, uint8_t* code);
    int setAutoRespTime(uint8_t board, uint32_t ms);
    int getAutoRespTime(uint8_t board, uint32_t* ms);
    int getCANStatus(uint8_t board, uint8_t* status);
    int startAutoResp(uint8_t board);
    int stopAutoResp(uint8_t board);

    // ---- Per-meter commands (per_meter.cpp) ----
    int getRatioCMD(uint8_t board, uint8_t meterId);
    int getRatioValue(uint8_t board, uint8_t meterId, uint16_t* meterRatio, uint16_t* ptRatio,
                      uint16_t* ctRatio);
    int setRatioCMD(uint8_t board, uint8_t meterId, uint16_t meterRatio, uint16_t ptRatio,
                    uint16_t ctRatio);
    int setRatioResp(uint8_t board, uint8_t meterId, int32_t* result);
    int getPMFirmVerCMD(uint8_t board, uint8_t meterId);
    int getPMFirmVerValue(uint8_t board, uint8_t meterId, uint16_t* version);
    int setNewPMIDCMD(uint8_t board, uint8_t oldId, uint8_t newId);
    int setNewPMIDResp(uint8_t board, uint8_t meterId, int32_t* result);

    // For tests: whether the calling thread holds the library lock, and the map as it stands.
    bool lockHeldByCurrentThread() const { return lock_.heldByCurrentThread(); }
    const MeterSlotMap& meterSlotMap() const { return map_; }

    static constexpr uint8_t kPort = 1;
    static constexpr size_t kReceiveBufferSize = 519;

private:
    // ---- Tracing (trace.cpp); the caller holds the library lock ----
    void TraceAlways(const char* text, int level);
    void TraceIfEnabled(int messageId, const char* text, int level);
    template <typename... Args>
    void traceAlwaysf(const char* format, Args... args);
    template <typename... Args>
    void traceIfEnabledf(int messageId, const char* format, Args... args);

    // ---- Transaction (transaction.cpp); the caller holds the library lock ----
    void SplitCommandCode(uint16_t code, uint8_t* low, uint8_t* high);
    int WaitForReply(uint8_t board, uint8_t* reply, uint16_t* replyLength, uint16_t timeoutMs);
    // *sendRefused, when asked for, says whether the board access library refused the send: the
    // result PM_ERR_BOARD_BASE + n alone cannot be told from a gateway error code of that value.
    int ExecuteGatewayCommand(uint8_t board, uint16_t frameLength, uint16_t timeoutMs,
                              int messageId, bool* sendRefused = nullptr);
    // Splits the code and writes the frame header into the send buffer; returns the payload.
    uint8_t* beginFrame(uint16_t code, uint16_t payloadLength);
    // True when the last reply delivered its header and `payloadBytes` bytes of payload.
    bool replyHolds(size_t payloadBytes) const;
    const uint8_t* replyPayload() const { return GatewayReplyFrame::payload(receiveBuffer_); }
    // One gateway command in the common shape, its frame already in the send buffer: the
    // transaction, the check that the reply holds the payload bytes the caller will read, and the
    // standard trace texts ("<name> OK!", "<name> Error!(%d)").
    int runCommand(const char* name, uint8_t board, uint16_t frameLength, int messageId,
                   size_t payloadBytesRead = 0);

    // ---- Gateway firmware version (board_functions.cpp); the caller holds the library lock ----
    // As TarvikPM_GetFirmwareVersion; *sendRefused (when asked for) as for the transaction.
    int queryFirmwareVersion(uint8_t board, bool* sendRefused);

    // ---- Meter map (meter_map.cpp); the caller holds the library lock ----
    void LoadMeterSlotMap(uint8_t board);
    void resetMeterSlotMap();  // takes the library lock itself

    // The slot of a listed meter after loading the map, or MeterSlotMap::kNotListed.
    uint8_t findMeterSlot(uint8_t board, uint8_t meterId);
    // Reads the 144 bytes of a block between the host access byte writes.
    int readMeasurementBlock(uint8_t board, uint8_t slot, uint8_t* bytes);

    BoardApi board_;
    LibraryLock lock_;
    uint8_t sendBuffer_[GatewayCommandFrame::kMaxSize] = {};
    uint8_t receiveBuffer_[kReceiveBufferSize + 1] = {};  // and a terminating zero
    uint16_t replyLength_ = 0;
    uint8_t commandLow_ = 0;
    uint8_t commandHigh_ = 0;
    MeterSlotMap map_;
    TraceBinding trace_;
};

}  // namespace merrowin
