// The board access library object: all state of the library (board table, callback table,
// receive-count throttle, CRC table) and every export's logic. The exports in exports.cpp forward
// to one process-wide instance; tests build their own instances over a driver of their choice.
#pragma once

#include <atomic>
#include <cstdint>

#include "Tarvik.h"
#include "board_table.h"
#include "driver/board_driver.h"
#include "driver/can_layouts.h"
#include "driver/poll.h"
#include "platform.h"

namespace tarvik {

// Every export argument travels as a 32-bit value: a byte argument uses its low 8 bits, an
// offset, a length or a 16-bit value its low 16 bits.
inline uint8_t argByte(uint32_t v) { return static_cast<uint8_t>(v & 0xFFu); }
inline uint16_t argWord(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFFu); }

class BoardAccess {
public:
    explicit BoardAccess(BoardDriver& driver);
    // Ends the event threads of boards still active and closes their events and devices, without
    // a request to the driver.
    ~BoardAccess();
    BoardAccess(const BoardAccess&) = delete;
    BoardAccess& operator=(const BoardAccess&) = delete;

    // ---- Discovery (discovery.cpp) ----
    int getDllVersion();
    int totalBoard();
    int totalTarvikBoard();
    int totalOsmireBoard();
    int totalQuendalBoard();
    int getTarvikBoardSwitchNo(uint32_t n, uint8_t* switchNo);
    int getOsmireBoardSwitchNo(uint32_t n, uint8_t* switchNo);
    int getQuendalBoardSwitchNo(uint32_t n, uint8_t* switchNo);
    int getBoardInf(uint32_t board, uint32_t* out1, uint32_t* out2, uint32_t* out3, uint32_t* out4,
                    uint32_t* out5, uint32_t* out6);
    int getCardPortNum(uint32_t board, uint8_t* ports);

    // ---- Activation and close (activation.cpp) ----
    int activeBoard(uint32_t board);
    int closeBoard(uint32_t board);
    int boardIsActive(uint32_t board);

    // ---- Event callback and debug monitor (event_thread.cpp) ----
    int installUserISR(uint32_t board, UserIsrCallback fn);
    int removeUserISR(uint32_t board);
    int inttForDebugMonitor(uint32_t value);

    // ---- Dual-port RAM (dpram.cpp) ----
    int dpramInttToTarvik(uint32_t board, uint32_t port, uint32_t code);
    int dpramReadByte(uint32_t board, uint32_t port, uint32_t offset, uint8_t* value);
    int dpramReadWord(uint32_t board, uint32_t port, uint32_t offset, uint16_t* value);
    int dpramReadDword(uint32_t board, uint32_t port, uint32_t offset, uint32_t* value);
    int dpramReadMultiByte(uint32_t board, uint32_t port, uint32_t offset, uint8_t* dst, uint32_t length);
    int dpramWriteByte(uint32_t board, uint32_t port, uint32_t offset, uint32_t value);
    int dpramWriteWord(uint32_t board, uint32_t port, uint32_t offset, uint32_t value);
    int dpramWriteDword(uint32_t board, uint32_t port, uint32_t offset, uint32_t value);
    int dpramWriteMultiByte(uint32_t board, uint32_t port, uint32_t offset, const uint8_t* src,
                            uint32_t length);
    int dpramMemset(uint32_t board, uint32_t port, uint32_t offset, uint32_t fill, uint32_t length);

    // ---- Command mailbox (mailbox.cpp) ----
    int sendCmd(uint32_t board, uint32_t port, const uint8_t* src, uint32_t length);
    int receiveCmd(uint32_t board, uint32_t port, uint8_t* dst, uint16_t* length);
    int clearReceiveCmd(uint32_t board, uint32_t port);

    // ---- Port state and reset commands (port_commands.cpp) ----
    int adjustDateTime(uint32_t board);
    int setSystemMsg(uint32_t board, uint32_t port, uint32_t value);
    int isTxTimeout(uint32_t board, uint32_t port, uint8_t* state);
    int resetPort(uint32_t board, uint32_t port);       // Tarvik_Reset
    int initPort(uint32_t board, uint32_t port);        // Tarvik_Init
    int hardwareReset(uint32_t board, uint32_t port);
    int check186Mode(uint32_t board, uint8_t* mode);
    int portStatus(uint32_t board, uint32_t port, uint8_t* status);  // Tarvik_Status
    int clearBufferStatus(uint32_t board, uint32_t port);
    int clearSoftBuffer(uint32_t board, uint32_t port);
    int clearDataOverrun(uint32_t board, uint32_t port);

    // ---- CAN frames and receive count (can_frames.cpp, rx_count.cpp) ----
    uint8_t rxMsgCount(uint32_t board, uint32_t port);
    int receiveMsg(uint32_t board, uint32_t port, CanMsg* msg);
    int receiveWithoutStruct(uint32_t board, uint32_t port, uint8_t* mode, uint32_t* id,
                             uint8_t* rtr, uint8_t* dlc, uint8_t* data, uint32_t* tsHigh,
                             uint32_t* tsLow);
    int sendMsg(uint32_t board, uint32_t port, const CanMsg* msg);
    int sendWithoutStruct(uint32_t board, uint32_t port, uint32_t mode, uint32_t id, uint32_t rtr,
                          uint32_t dlc, const uint8_t* data);

    // ---- Cyclic transmission (cyclic_tx.cpp) ----
    int addCyclicTxMsg(uint32_t board, uint32_t port, uint32_t mode, uint32_t id, uint32_t rtr,
                       uint32_t dlc, const uint8_t* data, uint32_t value1, uint32_t value2,
                       uint8_t* index);
    int deleteCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index);
    int enableCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index);
    int disableCyclicTxMsg(uint32_t board, uint32_t port, uint32_t index);

    // ---- Firmware loader (loader.cpp, crc16.cpp) ----
    int loadInit(uint32_t board);
    int loadGetFirmwareInfo(uint32_t board, uint8_t* info);
    int loadDeleteFirmware(uint32_t board);
    int loadRunProgram(uint32_t board);
    int loadReset(uint32_t board);
    int loadIntoDownloadMode(uint32_t board);
    uint16_t loadCalculatedCRC(const uint8_t* data, uint32_t len);
    int loadDownloadInfo(uint32_t board, const FirmwareDescriptor& descriptor);
    int loadDownloadData(uint32_t board, uint32_t blockNo, const uint8_t* data, uint32_t len);

    // ---- Port configuration and controller commands (port_config.cpp, controller.cpp) ----
    int configWithoutStruct(uint32_t board, uint32_t port, uint32_t acceptanceCode,
                            uint32_t acceptanceMask, uint32_t baudIndex, uint32_t timing0,
                            uint32_t timing1);
    int config(uint32_t board, uint32_t port, const ConfigRecord* record);
    int sja1000Config(uint32_t board, uint32_t port, uint32_t acceptanceCode,
                      uint32_t acceptanceMask, uint32_t baudIndex, uint32_t timing0,
                      uint32_t timing1);
    int enableSJA1000(uint32_t board, uint32_t port);
    int disableSJA1000(uint32_t board, uint32_t port);
    uint8_t inputByte(uint32_t board, uint32_t port, uint32_t address);
    void outputByte(uint32_t board, uint32_t port, uint32_t address, uint32_t value);

    // Read-only view for tests and diagnostics.
    const BoardTable& table() const { return table_; }
    // Event threads of all library objects that have not ended yet (leak checks).
    static int runningEventThreads();

private:
    // ---- Discovery and guard (discovery.cpp, guard.cpp) ----
    int ensureEnumerated();   // runs EnumerateBoards while `enumerated` is clear
    int enumerateBoards();
    DeviceHandle openBoardInterface(uint8_t interfaceIndex);
    void readBoardInfo(DeviceHandle device, uint8_t interfaceIndex);
    int kindLookup(uint16_t kind, uint8_t count, uint32_t n, uint8_t* switchNo);

    // Guard order: enumerated, board filed, board active, port valid. Each returns BRD_OK or the
    // first failing test's code.
    int checkBoard(uint8_t board) const;
    int checkActive(uint8_t board) const;
    int checkPort(uint8_t board, uint8_t port) const;

    // ---- Activation and close (activation.cpp) ----
    int queryInUse(uint8_t board);   // the in-use byte, or BRD_ERR_TIMEOUT
    int linkBoard(uint8_t board);    // BRD_OK or BRD_ERR_ACCESS
    int unlinkBoard(uint8_t board);  // BRD_OK, BRD_ERR_ACCESS or the link-off status
    bool createBoardEvents(uint8_t board);
    void releaseBoard(uint8_t board);  // closes the events and the device, clears `active`

    // ---- Event thread (event_thread.cpp) ----
    struct EventThread;
    void startEventThread(uint8_t board);
    void endEventThread(uint8_t board);
    static void eventThreadEntry(void* context);
    void runEventThread(EventThread& thread);
    void deliverEventBytes(EventThread& thread);
    void forwardDebugData(EventThread& thread);

    // ---- Dual-port RAM (dpram.cpp) ----
    int dpramReadValue(uint8_t board, uint8_t port, uint16_t offset, uint32_t width, uint8_t* answer);
    int dpramWriteValue(uint8_t board, uint8_t port, uint16_t offset, uint32_t width, uint32_t value);
    // A block write carries src's bytes, or length copies of fill when src is null.
    int dpramWriteBlock(uint8_t board, uint8_t port, uint16_t offset, const uint8_t* src, uint8_t fill,
                        uint16_t length);

    // ---- Port state and reset commands (port_commands.cpp) ----
    void zeroPendingRx(uint8_t board, uint8_t port);
    // Start a clearing of the port's buffers and poll until it is done.
    int clearBuffer(uint8_t board, uint8_t port, uint32_t start, uint32_t poll);

    // ---- CAN frames, receive count, cyclic transmission ----
    // The port's `pendingRx`; null for ports above 4, which keep none.
    uint8_t* pendingRx(uint8_t board, uint8_t port);
    uint8_t pollBoardRxCount(uint8_t board, uint8_t port);
    // Receives one frame into `frame`; `gotFrame` tells whether the answer carried one.
    int receiveFrame(uint8_t board, uint8_t port, CanFrameAnswer& frame, bool& gotFrame);
    int cyclicCommand(uint32_t code, uint32_t board, uint32_t port, uint32_t index);
    // Polls IOCTL_BOARD_POLL_COMPLETION with a command pair (completion_poll.cpp).
    int pollCompletion(uint8_t board, CompletionPollRequest done, const PollSpec& poll);

    // ---- Controller commands ----
    int switchController(uint32_t board, uint32_t port, uint8_t on);

    // ---- Firmware loader ----
    int checkDownloadMode(uint8_t board) const;
    // One loader request, its answer not looked at, then polls of a step.
    int loaderCommand(uint8_t board, uint32_t code, const void* in, uint32_t inLength, uint8_t step,
                      const PollSpec& poll);
    bool pollStep(uint8_t board, uint8_t step, uint8_t& status);
    void buildCrcTable();

    // ---- Driver requests (driver_requests.cpp) ----
    // Every request goes through requestOn. `reads` is the number of answer bytes the caller
    // reads: a driver call that fails, or answers fewer bytes than that, is a failed request, and
    // the caller hands nothing of its answer buffer on. An answer that is not looked at reads 0.
    bool requestOn(DeviceHandle device, uint32_t code, const void* in, uint32_t inLength,
                   void* answer, uint32_t answerSize, uint32_t reads, uint32_t* answered = nullptr);
    // The same on an active board's device.
    bool request(uint8_t board, uint32_t code, const void* in, uint32_t inLength, void* answer,
                 uint32_t answerSize, uint32_t reads, uint32_t* answered = nullptr);
    // A request whose answer of `answerSize` bytes (1 or 2) is not looked at.
    bool sendIgnoringAnswer(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                            uint32_t answerSize = 1);
    // A request answered with one status byte.
    bool readStatus(uint8_t board, uint32_t code, const void* in, uint32_t inLength, uint8_t& status);
    // A request answered with a status byte alone or with the whole `wholeSize`-byte answer;
    // `whole` tells which came. Any other length is a failed request.
    bool readStatusOrWhole(uint8_t board, uint32_t code, const void* in, uint32_t inLength,
                           uint8_t* answer, uint32_t wholeSize, bool& whole);

    BoardSlot& slot(uint8_t board) { return table_.slots[board]; }
    const BoardSlot& slot(uint8_t board) const { return table_.slots[board]; }

    BoardDriver& driver_;
    BoardTable table_{};
    std::atomic<bool> published_{false};  // set once the table has been filled
    plat::Lock enumerationLock_;          // guards the one-time enumeration

    // Per switch number: the installed event callback (one indivisible pointer-sized entry).
    std::atomic<UserIsrCallback> userIsrTable_[kMaxBoards]{};
    // Per switch number: the running event thread's own state, while the board is active.
    EventThread* eventThreads_[kMaxBoards]{};

    // Per switch number: the board-side received-frame count throttle.
    uint32_t rxQueryInterval_[kMaxBoards];
    uint32_t rxQueryTime_[kMaxBoards]{};
    uint32_t rxQueryCallTime_[kMaxBoards]{};

    // CRC-16/XMODEM table, built on first use.
    uint16_t crcTable_[256]{};
    std::atomic<bool> crcTableBuilt_{false};
    plat::Lock crcTableLock_;
};

}  // namespace tarvik
