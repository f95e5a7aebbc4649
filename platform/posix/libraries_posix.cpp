#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform.h"

namespace plat {
namespace {

// The folder of an absolute file path, with its trailing '/'; empty for any other path, which
// would be taken from the current directory.
std::string folderOf(const std::string& path) {
    if (path.empty() || path[0] != '/') return {};
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string programPath() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    return n > 0 && static_cast<size_t>(n) < sizeof path ? std::string(path, n) : std::string();
}

std::string modulePath(const void* anchor) {
    Dl_info info{};
    return dladdr(anchor, &info) && info.dli_fname ? std::string(info.dli_fname) : std::string();
}

}  // namespace

LibraryHandle loadLibraryBeside(const void* anchor, const char* fileName) {
    // Full paths only, so no search path is used; there is no system folder to fall back on.
    for (const std::string& folder : {folderOf(programPath()), folderOf(modulePath(anchor))}) {
        if (folder.empty()) continue;
        if (void* h = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) return h;
    }
    return nullptr;
}

void* findSymbol(LibraryHandle library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void freeLibrary(LibraryHandle library) {
    if (library) dlclose(library);
}

}  // namespace plat
