/*
 * Implements the fake power-meter library as one free function per table entry. Each function
 * records its name and integer arguments in the live FakeMeterApi, takes its return code from that
 * object's script and fills its output pointers from the object's fields. The functions reach the
 * object through a file-level pointer that the constructor sets and the destructor clears, so the
 * table works only while a fake exists and the most recently constructed one receives the calls.
 * api() hands the program a constant table of these functions, and callsOf and commandCalls filter
 * the recorded calls afterwards.
 */
#include "fake_meter_api.h"

#include <cstring>
#include <stdexcept>

namespace velquortest {
namespace {

// A second FakeMeterApi overwrites this pointer, and destroying either one clears it.
FakeMeterApi* fake = nullptr;

// Throwing here makes any call made outside a fake's lifetime fail loudly instead of dereferencing
// null.
FakeMeterApi& f() {
    if (!fake) throw std::logic_error("no fake power-meter library");
    return *fake;
}

// The call is logged before its result is taken, so a scripted failure still appears in calls.
int record(const char* name, std::vector<int64_t> args) {
    f().calls.push_back({name, std::move(args)});
    return f().nextResult(name);
}

// switchNumbers must have room for boards.size() entries, and the count is cut to eight bits.
int MERROWIN_API TotalTarvikBoard(uint8_t* count, uint8_t* switchNumbers) {
    const int r = record("TotalTarvikBoard", {});
    *count = static_cast<uint8_t>(f().boards.size());
    for (size_t i = 0; i < f().boards.size(); ++i) switchNumbers[i] = f().boards[i];
    return r;
}
int MERROWIN_API ActiveBoard(uint8_t board) { return record("ActiveBoard", {board}); }
int MERROWIN_API CloseBoard(uint8_t board) { return record("CloseBoard", {board}); }
int MERROWIN_API ResetFirmware(uint8_t board) { return record("ResetFirmware", {board}); }
// The scripted result is taken and dropped, so this function always returns dllVersion.
int MERROWIN_API GetDLLVersion() {
    record("GetDLLVersion", {});
    return f().dllVersion;
}
// A scripted non-zero result is returned in place of the version. With an empty script (0) the
// caller gets firmwareVersion, 0x203 by default.
int MERROWIN_API GetFirmwareVersion(uint8_t board) {
    const int r = record("GetFirmwareVersion", {board});
    return r != 0 ? r : f().firmwareVersion;
}
// operator[] inserts a 0 status for an id that has none, which gives the "0 when not set" rule.
int MERROWIN_API GetPowerMeterStatus(uint8_t board, uint8_t id, uint8_t* status) {
    const int r = record("GetPowerMeterStatus", {board, id});
    if (r == PM_OK) *status = f().meterStatus[id];
    return r;
}
// Each of the 36 floats is copied bit for bit into a 32-bit integer and written lowest byte first,
// so float i fills buffer[4*i] to buffer[4*i+3] and the last one ends at byte 143. A meter with no
// readings leaves the buffer untouched.
int MERROWIN_API ReadAllData_BYTE(uint8_t board, uint8_t id, uint16_t* count, uint8_t* buffer) {
    const int r = record("ReadAllData_BYTE", {board, id});
    *count = PM_READING_BYTES;
    if (r == PM_OK) {
        const auto it = f().readings.find(id);
        if (it != f().readings.end()) {
            for (int i = 0; i < 36; ++i) {
                uint32_t bits;
                std::memcpy(&bits, &it->second[i], 4);
                for (int b = 0; b < 4; ++b) buffer[i * 4 + b] = static_cast<uint8_t>(bits >> (8 * b));
            }
        }
    }
    return r;
}
// The count is zeroed first, so a failed call reports an empty list.
int MERROWIN_API GetPMIDs(uint8_t board, uint8_t* count, uint8_t* ids) {
    const int r = record("GetPMIDs", {board});
    *count = 0;
    if (r == PM_OK) {
        *count = static_cast<uint8_t>(f().meterIds.size());
        for (size_t i = 0; i < f().meterIds.size(); ++i) ids[i] = f().meterIds[i];
    }
    return r;
}
// The recorded arguments are the board, the count and then each id in the given order. For example
// SetPMIDs(4, 3, {3, 16, 32}) records {4, 3, 3, 16, 32}.
int MERROWIN_API SetPMIDs(uint8_t board, uint8_t count, const uint8_t* ids) {
    std::vector<int64_t> args{board, count};
    for (int i = 0; i < count; ++i) args.push_back(ids[i]);
    return record("SetPMIDs", args);
}
int MERROWIN_API SetBaudRate(uint8_t board, uint8_t code) { return record("SetBaudRate", {board, code}); }
int MERROWIN_API GetBaudRate(uint8_t board, uint8_t* code) {
    const int r = record("GetBaudRate", {board});
    if (r == PM_OK) *code = f().baudCode;
    return r;
}
int MERROWIN_API SetAutoRespTime(uint8_t board, uint32_t ms) { return record("SetAutoRespTime", {board, ms}); }
int MERROWIN_API GetAutoRespTime(uint8_t board, uint32_t* ms) {
    const int r = record("GetAutoRespTime", {board});
    if (r == PM_OK) *ms = f().autoRespTime;
    return r;
}
int MERROWIN_API GetCANStatus(uint8_t board, uint8_t* status) {
    const int r = record("GetCANStatus", {board});
    if (r == PM_OK) *status = f().canStatus;
    return r;
}
int MERROWIN_API StartAutoResp(uint8_t board) { return record("StartAutoResp", {board}); }
int MERROWIN_API StopAutoResp(uint8_t board) { return record("StopAutoResp", {board}); }
int MERROWIN_API GetRatioCMD(uint8_t board, uint8_t id) { return record("GetRatioCMD", {board, id}); }
int MERROWIN_API GetRatioValue(uint8_t board, uint8_t id, uint16_t* m, uint16_t* pt, uint16_t* ct) {
    const int r = record("GetRatioValue", {board, id});
    // The comma operator writes all three ratios in a single guarded statement.
    if (r == PM_OK) *m = f().ratios[0], *pt = f().ratios[1], *ct = f().ratios[2];
    return r;
}
int MERROWIN_API SetRatioCMD(uint8_t board, uint8_t id, uint16_t m, uint16_t pt, uint16_t ct) {
    return record("SetRatioCMD", {board, id, m, pt, ct});
}
// The return code is copied into *result, so both always agree. SetNewPMIDResp does the same.
int MERROWIN_API SetRatioResp(uint8_t board, uint8_t id, int32_t* result) {
    const int r = record("SetRatioResp", {board, id});
    *result = r;
    return r;
}
int MERROWIN_API GetPMFirmVerCMD(uint8_t board, uint8_t id) { return record("GetPMFirmVerCMD", {board, id}); }
// A failed call reports version 0.
int MERROWIN_API GetPMFirmVerValue(uint8_t board, uint8_t id, uint16_t* version) {
    const int r = record("GetPMFirmVerValue", {board, id});
    *version = r == PM_OK ? f().meterFirmwareVersion : 0;
    return r;
}
int MERROWIN_API SetNewPMIDCMD(uint8_t board, uint8_t oldId, uint8_t newId) {
    return record("SetNewPMIDCMD", {board, oldId, newId});
}
int MERROWIN_API SetNewPMIDResp(uint8_t board, uint8_t id, int32_t* result) {
    const int r = record("SetNewPMIDResp", {board, id});
    *result = r;
    return r;
}

// Positional aggregate initialisation, so this order must match the member order of
// velquor::MeterApi.
const velquor::MeterApi kFakeApi = {
    TotalTarvikBoard, ActiveBoard,      CloseBoard,      ResetFirmware,   GetDLLVersion,
    GetFirmwareVersion, GetPowerMeterStatus, ReadAllData_BYTE, GetPMIDs,    SetPMIDs,
    SetBaudRate,      GetBaudRate,      SetAutoRespTime, GetAutoRespTime, GetCANStatus,
    StartAutoResp,    StopAutoResp,     GetRatioCMD,     GetRatioValue,   SetRatioCMD,
    SetRatioResp,     GetPMFirmVerCMD,  GetPMFirmVerValue, SetNewPMIDCMD, SetNewPMIDResp,
};

}  // namespace

FakeMeterApi::FakeMeterApi() { fake = this; }
FakeMeterApi::~FakeMeterApi() { fake = nullptr; }

const velquor::MeterApi& FakeMeterApi::api() const { return kFakeApi; }

// The matching calls are kept in the order they were made.
std::vector<FakeMeterApi::Call> FakeMeterApi::callsOf(const std::string& name) const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.name == name) out.push_back(c);
    }
    return out;
}

// Leaves out the three periodic read functions, so a test can compare its command sequence
// whatever the timers did in between.
std::vector<FakeMeterApi::Call> FakeMeterApi::commandCalls() const {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.name != "GetPowerMeterStatus" && c.name != "GetCANStatus" && c.name != "ReadAllData_BYTE") {
            out.push_back(c);
        }
    }
    return out;
}

// Appends to any queue already there, so two willReturn calls for one name are consumed one after
// the other.
void FakeMeterApi::willReturn(const std::string& name, std::vector<int> results) {
    auto& q = script_[name];
    q.insert(q.end(), results.begin(), results.end());
}

// A name with no script, or one whose script is used up, yields 0.
int FakeMeterApi::nextResult(const std::string& name) {
    auto it = script_.find(name);
    if (it == script_.end() || it->second.empty()) return 0;
    const int r = it->second.front();
    it->second.pop_front();
    return r;
}

}  // namespace velquortest
