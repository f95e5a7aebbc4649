#include <windows.h>

#include <string>

#include "platform.h"

namespace plat {

LibraryHandle loadLibraryBeside(const void* anchor, const char* fileName) {
    // Find the module that holds `anchor` and load by full path from its folder; failing that,
    // the system folder. The current directory and PATH are never searched.
    HMODULE self = nullptr;
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCSTR>(anchor), &self)) {
        char path[MAX_PATH];
        const DWORD n = ::GetModuleFileNameA(self, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH) {
            std::string dir(path, n);
            const auto slash = dir.find_last_of("\\/");
            if (slash != std::string::npos) {
                const std::string full = dir.substr(0, slash + 1) + fileName;
                if (HMODULE h = ::LoadLibraryExA(full.c_str(), nullptr,
                                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
                                                     LOAD_LIBRARY_SEARCH_SYSTEM32))
                    return h;
            }
        }
    }
    return ::LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

void* findSymbol(LibraryHandle library, const char* name) {
    return library ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name))
                   : nullptr;
}

void freeLibrary(LibraryHandle library) {
    if (library) ::FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace plat
