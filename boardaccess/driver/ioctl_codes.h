// The board driver's request codes: device type 0x22, buffered, any access; the code is
// device type * 65536 + 4 * function number.
#pragma once

#include <cstdint>

namespace tarvik {

// Function 0x801 gives 0x22 * 65536 + 4 * 0x801 = 0x220000 + 0x2004 = 0x222004. The low two bits,
// which hold the transfer method, stay 0. The largest function here, 0x870, gives 0x21C0, which
// stays below bit 14, where the access field begins.
constexpr uint32_t boardRequest(uint32_t function) { return 0x22u * 65536u + 4u * function; }

// Discovery
constexpr uint32_t IOCTL_BOARD_GET_INFO = boardRequest(0x814);
// Activation and events
constexpr uint32_t IOCTL_BOARD_QUERY_IN_USE = boardRequest(0x810);
constexpr uint32_t IOCTL_BOARD_ACTIVATE = boardRequest(0x816);
constexpr uint32_t IOCTL_BOARD_LINK_ON = boardRequest(0x807);
constexpr uint32_t IOCTL_BOARD_LINK_OFF = boardRequest(0x808);
constexpr uint32_t IOCTL_BOARD_START_CLOSE = boardRequest(0x817);
constexpr uint32_t IOCTL_BOARD_POLL_CLOSE = boardRequest(0x856);
constexpr uint32_t IOCTL_BOARD_INSTALL_ISR = boardRequest(0x820);
constexpr uint32_t IOCTL_BOARD_REMOVE_ISR = boardRequest(0x821);
constexpr uint32_t IOCTL_BOARD_FETCH_EVENTS = boardRequest(0x839);
constexpr uint32_t IOCTL_BOARD_FETCH_DEBUG_DATA = boardRequest(0x840);
// Dual-port RAM and command mailbox
constexpr uint32_t IOCTL_BOARD_DPRAM_READ_BYTE = boardRequest(0x801);
// dpramReadValue picks among the three reads by width: 4 takes the dword read, 1 the byte read,
// and any other width the word read. dpramWriteValue picks among the three writes the same way.
constexpr uint32_t IOCTL_BOARD_DPRAM_READ_WORD = boardRequest(0x802);
constexpr uint32_t IOCTL_BOARD_DPRAM_READ_DWORD = boardRequest(0x803);
constexpr uint32_t IOCTL_BOARD_DPRAM_WRITE_BYTE = boardRequest(0x804);
constexpr uint32_t IOCTL_BOARD_DPRAM_WRITE_WORD = boardRequest(0x805);
constexpr uint32_t IOCTL_BOARD_DPRAM_WRITE_DWORD = boardRequest(0x806);
// Sent by dpramInttToTarvik with the 2-byte InterruptRequest for codes 0..223; the one-byte answer
// becomes that function's return value.
constexpr uint32_t IOCTL_BOARD_RAISE_INTERRUPT = boardRequest(0x827);
// The block write's input is the 3-byte header followed by the data. The block read's input is 5
// bytes, and its answer is exactly the requested length.
constexpr uint32_t IOCTL_BOARD_DPRAM_WRITE_BLOCK = boardRequest(0x828);
constexpr uint32_t IOCTL_BOARD_DPRAM_READ_BLOCK = boardRequest(0x829);
constexpr uint32_t IOCTL_BOARD_MAILBOX_SEND = boardRequest(0x830);
constexpr uint32_t IOCTL_BOARD_MAILBOX_RECEIVE = boardRequest(0x831);
// Port state and reset commands
constexpr uint32_t IOCTL_BOARD_SET_DATE_TIME = boardRequest(0x809);
constexpr uint32_t IOCTL_BOARD_SET_SYSTEM_MSG = boardRequest(0x845);
constexpr uint32_t IOCTL_BOARD_TX_TIMEOUT_STATE = boardRequest(0x846);
constexpr uint32_t IOCTL_BOARD_RESET_PORT = boardRequest(0x811);
constexpr uint32_t IOCTL_BOARD_START_PORT_INIT = boardRequest(0x818);
constexpr uint32_t IOCTL_BOARD_START_HW_RESET = boardRequest(0x815);
constexpr uint32_t IOCTL_BOARD_POLL_HW_RESET_1 = boardRequest(0x851);
constexpr uint32_t IOCTL_BOARD_POLL_HW_RESET_2 = boardRequest(0x852);
constexpr uint32_t IOCTL_BOARD_START_MODE_CHECK = boardRequest(0x812);
constexpr uint32_t IOCTL_BOARD_POLL_STEP = boardRequest(0x870);
constexpr uint32_t IOCTL_BOARD_PORT_STATUS = boardRequest(0x822);
constexpr uint32_t IOCTL_BOARD_START_CLEAR_BUFFER_STATUS = boardRequest(0x825);
constexpr uint32_t IOCTL_BOARD_POLL_CLEAR_BUFFER_STATUS = boardRequest(0x853);
constexpr uint32_t IOCTL_BOARD_START_CLEAR_SOFT_BUFFER = boardRequest(0x824);
constexpr uint32_t IOCTL_BOARD_POLL_CLEAR_SOFT_BUFFER = boardRequest(0x854);
constexpr uint32_t IOCTL_BOARD_CLEAR_DATA_OVERRUN = boardRequest(0x838);
constexpr uint32_t IOCTL_BOARD_POLL_COMPLETION = boardRequest(0x860);
// CAN frames, receive count and cyclic transmission
constexpr uint32_t IOCTL_BOARD_RX_COUNT = boardRequest(0x823);
constexpr uint32_t IOCTL_BOARD_START_RX_COUNT_QUERY = boardRequest(0x844);
constexpr uint32_t IOCTL_BOARD_POLL_RX_COUNT = boardRequest(0x847);
// Takes a CanFrameRequest built by CanFrameRequest::encode, whose length follows from the
// frame-information byte as CanFrameRequest::decode checks.
constexpr uint32_t IOCTL_BOARD_SEND_FRAME = boardRequest(0x841);
constexpr uint32_t IOCTL_BOARD_POLL_SEND_RESULT = boardRequest(0x843);
constexpr uint32_t IOCTL_BOARD_RECEIVE_FRAME = boardRequest(0x842);
// Its 25-byte input is written by CyclicTxRequest::encode, with no RTR bits in the identifier
// bytes.
constexpr uint32_t IOCTL_BOARD_ADD_CYCLIC_TX = boardRequest(0x813);
constexpr uint32_t IOCTL_BOARD_POLL_ADD_CYCLIC_TX = boardRequest(0x855);
constexpr uint32_t IOCTL_BOARD_DELETE_CYCLIC_TX = boardRequest(0x833);
constexpr uint32_t IOCTL_BOARD_ENABLE_CYCLIC_TX = boardRequest(0x832);
constexpr uint32_t IOCTL_BOARD_DISABLE_CYCLIC_TX = boardRequest(0x834);
// Firmware loader
constexpr uint32_t IOCTL_BOARD_LOADER_INIT = boardRequest(0x861);
constexpr uint32_t IOCTL_BOARD_LOADER_REQUEST_INFO = boardRequest(0x862);
constexpr uint32_t IOCTL_BOARD_LOADER_DELETE_FIRMWARE = boardRequest(0x863);
constexpr uint32_t IOCTL_BOARD_LOADER_RUN_PROGRAM = boardRequest(0x864);
constexpr uint32_t IOCTL_BOARD_LOADER_RESET = boardRequest(0x865);
constexpr uint32_t IOCTL_BOARD_LOADER_ENTER_DOWNLOAD = boardRequest(0x866);
constexpr uint32_t IOCTL_BOARD_LOADER_START_DOWNLOAD = boardRequest(0x867);
// Each block starts with a 16-bit length field, equal to the block's total length minus 2, and a
// 16-bit block number; block 0 carries the board kind bytes and the descriptor.
constexpr uint32_t IOCTL_BOARD_LOADER_BLOCK = boardRequest(0x868);
// Port configuration and controller commands
constexpr uint32_t IOCTL_BOARD_SUBMIT_CONFIG = boardRequest(0x819);
// The submit and both polls take the same 20-byte PortConfigRequest, of which encode writes only
// the first 12 bytes.
constexpr uint32_t IOCTL_BOARD_POLL_CONFIG_ACK = boardRequest(0x848);
constexpr uint32_t IOCTL_BOARD_POLL_CONFIG_DONE = boardRequest(0x849);
// Takes the 12-byte ControllerConfigRequest, whose acceptance fields are little-endian, unlike
// those of PortConfigRequest.
constexpr uint32_t IOCTL_BOARD_SUBMIT_CONTROLLER_CONFIG = boardRequest(0x837);
constexpr uint32_t IOCTL_BOARD_CONTROLLER_ON_OFF = boardRequest(0x857);
constexpr uint32_t IOCTL_BOARD_START_BYTE_READ = boardRequest(0x835);
constexpr uint32_t IOCTL_BOARD_POLL_BYTE_READ = boardRequest(0x850);
constexpr uint32_t IOCTL_BOARD_BYTE_WRITE = boardRequest(0x836);

struct IoctlName {
    uint32_t code;
    const char* name;
};

// Every request the library sends, with its name, for traces and test messages.
extern const IoctlName kIoctlNames[66];
// The array length, 66, matches the number of request codes defined above, and no two of those
// codes share a function number.
const char* ioctlName(uint32_t code);

// One-byte statuses of most answers.
enum IoctlStatus : uint8_t {
    STATUS_DONE = 0,
    STATUS_LOADER_NOT_READY = 7,
    STATUS_NO_MESSAGE = 21,
    STATUS_BUSY = 23,
};

// Command and sub-code pairs of IOCTL_BOARD_POLL_COMPLETION.
struct CompletionPollRequest {
    uint8_t command;
    uint8_t subCode;
};
constexpr CompletionPollRequest DONE_CMD_DATE_TIME{0xFB, 0x24};
constexpr CompletionPollRequest DONE_CMD_SYSTEM_MSG{0xEE, 0x17};
constexpr CompletionPollRequest DONE_CMD_CYCLIC_TX{0xF4, 0x18};
constexpr CompletionPollRequest DONE_CMD_CONTROLLER_CONFIG{0xF7, 0x07};
constexpr CompletionPollRequest DONE_CMD_CONTROLLER_ON_OFF{0xEB, 0x07};

// Step numbers of IOCTL_BOARD_POLL_STEP.
enum BoardStep : uint8_t {
    STEP_APP_ALIVE = 1,
    STEP_LOADER_ALIVE = 2,
    STEP_FIRMWARE_INFO = 3,
    STEP_DOWNLOAD_STARTED = 4,
    STEP_BLOCK_ACCEPTED = 5,
    STEP_FIRMWARE_DELETED = 6,
    STEP_PROGRAM_STARTED = 7,
};

}  // namespace tarvik
