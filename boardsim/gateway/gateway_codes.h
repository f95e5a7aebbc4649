// The simulated gateway's own values: the error codes of its error replies, the bytes of its reply
// header, its meter status and CAN status values. Everything here is the gateway's choice; the
// host library passes the error codes on unchanged and only tests status values against 0.
#pragma once

#include <cstdint>

namespace boardsim {

// ---- Error codes (u16 in bytes 6..7 of an error reply) -----------------------------------------
// Chosen apart from the host library's own results (1000, 10000 + n) so that a test can tell who
// answered.

// Not a command frame: fewer than 6 bytes, or byte 0 is not '@' or byte 3 is not '!'.
constexpr uint16_t GW_ERR_BAD_FRAME = 2001;
// The command code is not one of 1..18.
constexpr uint16_t GW_ERR_UNKNOWN_COMMAND = 2002;
// The payload length field is not the one the command takes, or the bytes after the header are
// not as many as it says. Commands without a payload ignore the field (the meter-list read sends 1
// with no byte).
constexpr uint16_t GW_ERR_BAD_LENGTH = 2003;
// A setting the gateway cannot keep: a baud code above 2, or a meter list of more than 45 IDs.
constexpr uint16_t GW_ERR_BAD_VALUE = 2004;
// The fetch came before the meter finished the request.
constexpr uint16_t GW_ERR_NOT_READY = 2005;
// The meter did not answer: it is offline, no meter has the ID, or the CAN bus is broken.
constexpr uint16_t GW_ERR_METER_OFFLINE = 2006;
// A fetch with no request of its kind for that meter before it (since the last reset).
constexpr uint16_t GW_ERR_NO_REQUEST = 2007;
// The ID change was refused: another meter on the bus already has the new ID.
constexpr uint16_t GW_ERR_ID_IN_USE = 2008;

// ---- Reply header (bytes 0..3 of every reply) --------------------------------------------------
// '$', the command code (low, high; 0 0 for a frame too short to carry one), then '!' for a
// normal reply or '?' for an error reply.
constexpr uint8_t GW_REPLY_MARK = '$';
constexpr uint8_t GW_REPLY_OK = '!';
constexpr uint8_t GW_REPLY_ERROR = '?';

// ---- Status byte of a meter's block ------------------------------------------------------------
constexpr uint8_t GW_METER_OK = 0;
// Written by the gateway for a listed meter that does not answer (offline, no meter with that ID,
// CAN bus broken). Any other non-zero value is what the meter itself reports.
constexpr uint8_t GW_METER_NO_ANSWER = 1;

// ---- CAN status (reply to the CAN status command) ----------------------------------------------
constexpr uint8_t GW_CAN_OK = 0;
constexpr uint8_t GW_CAN_BUS_OFF = 1;  // the default of a broken bus; a test may choose another

// ---- Baud codes of the meter bus ---------------------------------------------------------------
constexpr uint8_t GW_BAUD_125K = 0;
constexpr uint8_t GW_BAUD_250K = 1;
constexpr uint8_t GW_BAUD_500K = 2;

}  // namespace boardsim
