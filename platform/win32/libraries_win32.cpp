#include <windows.h>

#include <string>

#include "platform.h"

namespace plat {
namespace {

// A module's folder, with its trailing separator; empty when it cannot be told.
std::string folderOfModule(HMODULE module) {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    const std::string full(path, n);
    const auto slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

std::string systemFolder() {
    char path[MAX_PATH];
    const UINT n = ::GetSystemDirectoryA(path, MAX_PATH);
    return n == 0 || n >= MAX_PATH ? std::string() : std::string(path, n) + '\\';
}

}  // namespace

LibraryHandle loadLibraryBeside(const void* anchor, const char* fileName) {
    // Only full paths are loaded, so neither the current directory nor PATH is searched for the
    // library itself; LOAD_WITH_ALTERED_SEARCH_PATH finds its own dependencies beside it and,
    // unlike the LOAD_LIBRARY_SEARCH_* flags, exists on every Windows release.
    HMODULE holder = nullptr;
    const bool held = ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                           static_cast<LPCSTR>(anchor), &holder) != FALSE;
    const std::string folders[] = {folderOfModule(nullptr),
                                   held ? folderOfModule(holder) : std::string(), systemFolder()};
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string full = folder + fileName;
        if (HMODULE h = ::LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
            return h;
    }
    return nullptr;
}

void* findSymbol(LibraryHandle library, const char* name) {
    return library ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name))
                   : nullptr;
}

void freeLibrary(LibraryHandle library) {
    if (library) ::FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace plat
