// The board access library object: all state of the library (board table, callback table,
// receive-count throttle, CRC table) and every export's logic. The exports in exports.cpp forward
// to one process-wide instance; tests build their own instances over a driver of their choice.
#pragma once

#include <atomic>
#include <cstdint>

#include "Tarvik.h"
#include "board_table.h"
#include "driver/board_driver.h"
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
    // A request whose one-byte answer is not looked at.
    bool sendIgnoringAnswer(uint8_t board, uint32_t code, const void* in, uint32_t inLength);
    // A request answered with one status byte (0 when none is answered).
    bool readStatus(uint8_t board, uint32_t code, const void* in, uint32_t inLength, uint8_t& status);
    void zeroPendingRx(uint8_t board, uint8_t port);
    // Start a clearing of the port's buffers and poll until it is done.
    int clearBuffer(uint8_t board, uint8_t port, uint32_t start, uint32_t poll);

    // One request on an active board's device.
    bool request(uint8_t board, uint32_t code, const void* in, uint32_t inLength, void* out,
                 uint32_t outLength, uint32_t* answered = nullptr);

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
};

}  // namespace tarvik
