// The shipped library loaded as a whole: its load hook binds the trace libraries that lie beside
// it (never those of the current directory), its exports reach the board library, and its unload
// hook stops trace output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "Merrowin.h"
#include "trace_double_control.h"

namespace fs = std::filesystem;

namespace {

// Loading by full path, as a program would; the library's dependencies are looked for beside it.
void* loadByPath(const fs::path& file) {
#if defined(_WIN32)
    return ::LoadLibraryExW(file.wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
#else
    return dlopen(file.string().c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}
void* symbol(void* library, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
#else
    return dlsym(library, name);
#endif
}
void unload(void* library) {
#if defined(_WIN32)
    ::FreeLibrary(static_cast<HMODULE>(library));
#else
    dlclose(library);
#endif
}
// Whether the trace double of this folder is in the process.
bool isLoaded(const fs::path& file) {
#if defined(_WIN32)
    (void)file;
    return ::GetModuleHandleA("Lumivex.DLL") != nullptr;
#else
    void* h = dlopen(file.string().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
#endif
}

#if defined(_WIN32)
constexpr const char* kGetFirmwareVersion = "_TarvikPM_GetFirmwareVersion@4";
using GetFirmwareVersionFn = int(__stdcall*)(uint8_t);
#else
constexpr const char* kGetFirmwareVersion = "TarvikPM_GetFirmwareVersion";
using GetFirmwareVersionFn = int (*)(uint8_t);
#endif

struct Recorded {
    std::vector<std::string> calls;
    std::vector<std::string> lines;
};

void record(void* context, const char* entryPoint, int, const char* text) {
    auto* r = static_cast<Recorded*>(context);
    r->calls.push_back(entryPoint);
    if (std::string(entryPoint) == "Lumivex") r->lines.push_back(text ? text : "");
}

class LibraryLoad : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("merrowin_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        previous = fs::current_path();
    }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A folder holding the two libraries, and the trace doubles if asked.
    fs::path folder(const char* name, bool withTraceLibraries) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        for (const char* file : {MERROWIN_FILE, TARVIK_FILE})
            fs::copy_file(file, dir / fs::path(file).filename());
        if (withTraceLibraries)
            for (const char* file : {"Lumivex.DLL", "Sorrent.DLL"})
                fs::copy_file(fs::path(TRACE_DOUBLES_DIR) / file, dir / file);
        return dir;
    }
    static fs::path merrowinIn(const fs::path& dir) {
        return dir / fs::path(MERROWIN_FILE).filename();
    }

    fs::path root, previous;
};

TEST_F(LibraryLoad, BindsTheTraceLibrariesBesideItAndStopsThemAtUnload) {
    const fs::path dir = folder("beside", true);
    // The test holds the doubles too, to configure them and to read what they received.
    void* lumivex = loadByPath(dir / "Lumivex.DLL");
    void* sorrent = loadByPath(dir / "Sorrent.DLL");
    ASSERT_TRUE(lumivex && sorrent);
    Recorded recorded;
    for (void* h : {lumivex, sorrent})
        reinterpret_cast<TraceDoubleSetSinkFn>(symbol(h, "TraceDouble_SetSink"))(&record, &recorded);
    reinterpret_cast<TraceDoubleSetEnabledByDefaultFn>(
        symbol(sorrent, "TraceDouble_SetEnabledByDefault"))(1);

    void* merrowin = loadByPath(merrowinIn(dir));
    ASSERT_NE(merrowin, nullptr);
    EXPECT_EQ(recorded.calls, std::vector<std::string>{"StartTraceOutput"});

    auto getFirmwareVersion = reinterpret_cast<GetFirmwareVersionFn>(symbol(merrowin, kGetFirmwareVersion));
    ASSERT_NE(getFirmwareVersion, nullptr);
    // No board has been looked for yet: the board library refuses the send.
    EXPECT_EQ(getFirmwareVersion(1), PM_ERR_BOARD_BASE + 1);
    EXPECT_EQ(recorded.lines, (std::vector<std::string>{"MSGID:0 , Send Error(1)",
                                                        "Brannet_GetFirmwareVersion Error!(10001)"}));
    unload(merrowin);
    EXPECT_EQ(recorded.calls.back(), "StopTraceOutput");

    for (void* h : {lumivex, sorrent}) {
        reinterpret_cast<TraceDoubleSetSinkFn>(symbol(h, "TraceDouble_SetSink"))(nullptr, nullptr);
        unload(h);
    }
}

TEST_F(LibraryLoad, NeverTakesTraceLibrariesFromTheCurrentDirectory) {
    const fs::path planted = folder("planted", true);
    const fs::path dir = folder("clean", false);
    fs::current_path(planted);

    void* merrowin = loadByPath(merrowinIn(dir));
    ASSERT_NE(merrowin, nullptr);
    EXPECT_FALSE(isLoaded(planted / "Lumivex.DLL"));
    auto getFirmwareVersion = reinterpret_cast<GetFirmwareVersionFn>(symbol(merrowin, kGetFirmwareVersion));
    ASSERT_NE(getFirmwareVersion, nullptr);
    EXPECT_EQ(getFirmwareVersion(1), PM_ERR_BOARD_BASE + 1);
    unload(merrowin);
    EXPECT_FALSE(isLoaded(planted / "Lumivex.DLL"));
}

}  // namespace
