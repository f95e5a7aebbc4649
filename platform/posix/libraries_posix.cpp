#include <dlfcn.h>

#include <string>

#include "platform.h"

namespace plat {

LibraryHandle loadLibraryBeside(const void* anchor, const char* fileName) {
    Dl_info info{};
    if (!dladdr(anchor, &info) || !info.dli_fname) return nullptr;
    std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + fileName;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* findSymbol(LibraryHandle library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

void freeLibrary(LibraryHandle library) {
    if (library) dlclose(library);
}

}  // namespace plat
