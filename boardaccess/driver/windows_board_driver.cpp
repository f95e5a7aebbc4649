/*
 * Finds board devices through a SetupAPI device information set restricted to present devices that
 * expose the board interface class, and opens one interface, chosen by its index, as a read/write
 * handle that others may also read and write. Each request then goes to DeviceIoControl
 * synchronously, with no overlapped structure. DeviceInfoSet owns the set for the length of a
 * single call, so every count or open enumerates afresh and nothing is kept between calls. The
 * handle that openInterface returns is the one that ioctl and close take.
 */
#include "driver/windows_board_driver.h"

#include <windows.h>
#include <setupapi.h>

#include <vector>

namespace tarvik {
namespace {

// {7A98AE7D-82C9-4623-968E-C1A353732ECC}
const GUID BoardInterfaceGuid = {0x7A98AE7D, 0x82C9, 0x4623,
                                 {0x96, 0x8E, 0xC1, 0xA3, 0x53, 0x73, 0x2E, 0xCC}};

// countDevices looks at device indexes 0 through 15 only, so any entries beyond the sixteenth are
// never counted.
constexpr DWORD kMaxDevices = 16;

// Owns the device information set for one scope. Copying is deleted so the list is destroyed
// exactly once.
class DeviceInfoSet {
public:
    DeviceInfoSet()
        : set_(::SetupDiGetClassDevsA(&BoardInterfaceGuid, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
    ~DeviceInfoSet() {
        if (valid()) ::SetupDiDestroyDeviceInfoList(set_);
    }
    DeviceInfoSet(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;

    bool valid() const { return set_ != INVALID_HANDLE_VALUE; }
    HDEVINFO get() const { return set_; }

private:
    HDEVINFO set_;
};

}  // namespace

bool WindowsBoardDriver::countDevices(uint8_t& count) {
    count = 0;
    DeviceInfoSet set;
    if (!set.valid()) return false;
    // The loop ends at the first index the set refuses, normally the end of the list. A set with
    // no devices still returns true with count 0.
    for (DWORD i = 0; i < kMaxDevices; ++i) {
        SP_DEVINFO_DATA info{};
        info.cbSize = sizeof info;
        if (!::SetupDiEnumDeviceInfo(set.get(), i, &info)) break;
        // The last eight bytes of the class are not compared.
        if (info.ClassGuid.Data1 == BoardInterfaceGuid.Data1 &&
            info.ClassGuid.Data2 == BoardInterfaceGuid.Data2 &&
            info.ClassGuid.Data3 == BoardInterfaceGuid.Data3)
            ++count;
    }
    return true;
}

DeviceHandle WindowsBoardDriver::openInterface(uint8_t interfaceIndex) {
    DeviceInfoSet set;
    if (!set.valid()) return nullptr;

    SP_DEVICE_INTERFACE_DATA iface{};
    iface.cbSize = sizeof iface;
    if (!::SetupDiEnumDeviceInterfaces(set.get(), nullptr, &BoardInterfaceGuid, interfaceIndex,
                                       &iface))
        return nullptr;

    // The first call, with no buffer, only reports the required size in size; its own failure is
    // expected and is not checked.
    DWORD size = 0;
    ::SetupDiGetDeviceInterfaceDetailA(set.get(), &iface, nullptr, 0, &size, nullptr);
    // A size smaller than the fixed detail struct means no usable path, so the open fails here.
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) return nullptr;
    std::vector<unsigned char> storage(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    // cbSize must hold the size of the fixed struct, not the size of the whole buffer, or the
    // second call rejects it.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!::SetupDiGetDeviceInterfaceDetailA(set.get(), &iface, detail, size, nullptr, nullptr))
        return nullptr;

    HANDLE h = ::CreateFileA(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // INVALID_HANDLE_VALUE becomes nullptr, so callers test a single failure value.
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

bool WindowsBoardDriver::ioctl(DeviceHandle device, uint32_t code, const void* in,
                               uint32_t inLength, void* out, uint32_t outLength,
                               uint32_t* answered) {
    DWORD got = 0;
    const BOOL ok = ::DeviceIoControl(static_cast<HANDLE>(device), code, const_cast<void*>(in),
                                      inLength, out, outLength, &got, nullptr);
    // On failure, answered is 0 rather than whatever DeviceIoControl left in got.
    if (answered) *answered = ok ? got : 0;
    return ok != FALSE;
}

void WindowsBoardDriver::close(DeviceHandle device) {
    // A null handle is skipped, so closing a device that was never opened does nothing.
    if (device) ::CloseHandle(static_cast<HANDLE>(device));
}

}  // namespace tarvik
