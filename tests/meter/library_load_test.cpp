// The shipped library loaded as a whole: its load hook binds the trace libraries of the program's
// folder, else those that lie beside it (never those of the current directory), its exports reach
// the board library, and its unload hook stops trace output.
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

// The calls that the two trace doubles of one folder receive. The test loads them itself by
// full path, to configure them and to read what they received; a copy that the library does not
// load receives nothing.
class TraceDoubles {
public:
    explicit TraceDoubles(const fs::path& dir)
        : lumivex_(loadByPath(dir / "Lumivex.DLL")), sorrent_(loadByPath(dir / "Sorrent.DLL")) {
        EXPECT_TRUE(lumivex_ && sorrent_) << dir;
        if (!lumivex_ || !sorrent_) return;
        for (void* h : {lumivex_, sorrent_})
            reinterpret_cast<TraceDoubleSetSinkFn>(symbol(h, "TraceDouble_SetSink"))(&record, this);
        reinterpret_cast<TraceDoubleSetEnabledByDefaultFn>(
            symbol(sorrent_, "TraceDouble_SetEnabledByDefault"))(1);
    }
    ~TraceDoubles() {
        for (void* h : {lumivex_, sorrent_}) {
            if (!h) continue;
            reinterpret_cast<TraceDoubleSetSinkFn>(symbol(h, "TraceDouble_SetSink"))(nullptr, nullptr);
            unload(h);
        }
    }
    TraceDoubles(const TraceDoubles&) = delete;
    TraceDoubles& operator=(const TraceDoubles&) = delete;

    std::vector<std::string> calls;
    std::vector<std::string> lines;

private:
    static void record(void* context, const char* entryPoint, int, const char* text) {
        auto* self = static_cast<TraceDoubles*>(context);
        self->calls.push_back(entryPoint);
        if (std::string(entryPoint) == "Lumivex") self->lines.push_back(text ? text : "");
    }

    void* lumivex_;
    void* sorrent_;
};

// The folder of the running test program, where the trace libraries are looked for first.
fs::path programFolder() {
#if defined(_WIN32)
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(std::wstring(path, n)).parent_path();
#else
    return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

constexpr const char* kTraceFiles[] = {"Lumivex.DLL", "Sorrent.DLL"};

class LibraryLoad : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("merrowin_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        previous = fs::current_path();
        removeFromProgramFolder();  // left over from a run that did not end
    }
    void TearDown() override {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(root, ignored);
        removeFromProgramFolder();
    }

    // A folder holding the two libraries, and the trace doubles if asked.
    fs::path folder(const char* name, bool withTraceLibraries) {
        const fs::path dir = root / name;
        fs::create_directories(dir);
        for (const char* file : {MERROWIN_FILE, TARVIK_FILE})
            fs::copy_file(file, dir / fs::path(file).filename());
        if (withTraceLibraries) copyTraceLibraries(dir);
        return dir;
    }
    static void copyTraceLibraries(const fs::path& dir) {
        for (const char* file : kTraceFiles)
            fs::copy_file(fs::path(TRACE_DOUBLES_DIR) / file, dir / file,
                          fs::copy_options::overwrite_existing);
    }
    // The test program has a folder of its own, which holds trace libraries only while a test
    // puts them there.
    static void removeFromProgramFolder() {
        std::error_code ignored;
        for (const char* file : kTraceFiles) fs::remove(programFolder() / file, ignored);
    }
    static fs::path merrowinIn(const fs::path& dir) {
        return dir / fs::path(MERROWIN_FILE).filename();
    }
    static GetFirmwareVersionFn getFirmwareVersionOf(void* merrowin) {
        return reinterpret_cast<GetFirmwareVersionFn>(symbol(merrowin, kGetFirmwareVersion));
    }

    fs::path root, previous;
};

// What a traced GetFirmwareVersion writes before any board has been looked for: the board
// library refuses the send.
const std::vector<std::string> kRefusedVersionLines{"MSGID:0 , Send Error(1)",
                                                    "Brannet_GetFirmwareVersion Error!(10001)"};

TEST_F(LibraryLoad, BindsTheTraceLibrariesBesideItAndStopsThemAtUnload) {
    const fs::path dir = folder("beside", true);
    TraceDoubles beside(dir);

    void* merrowin = loadByPath(merrowinIn(dir));
    ASSERT_NE(merrowin, nullptr);
    EXPECT_EQ(beside.calls, std::vector<std::string>{"StartTraceOutput"});

    auto getFirmwareVersion = getFirmwareVersionOf(merrowin);
    ASSERT_NE(getFirmwareVersion, nullptr);
    EXPECT_EQ(getFirmwareVersion(1), PM_ERR_BOARD_BASE + 1);
    EXPECT_EQ(beside.lines, kRefusedVersionLines);
    unload(merrowin);
    EXPECT_EQ(beside.calls.back(), "StopTraceOutput");
}

TEST_F(LibraryLoad, NeverTakesTraceLibrariesFromTheCurrentDirectory) {
    const fs::path planted = folder("planted", true);
    const fs::path dir = folder("clean", false);
    fs::current_path(planted);

    void* merrowin = loadByPath(merrowinIn(dir));
    ASSERT_NE(merrowin, nullptr);
    EXPECT_FALSE(isLoaded(planted / "Lumivex.DLL"));
    auto getFirmwareVersion = getFirmwareVersionOf(merrowin);
    ASSERT_NE(getFirmwareVersion, nullptr);
    EXPECT_EQ(getFirmwareVersion(1), PM_ERR_BOARD_BASE + 1);
    unload(merrowin);
    EXPECT_FALSE(isLoaded(planted / "Lumivex.DLL"));
}

// Trace libraries in the program's folder, beside the library and in the current directory: the
// program's are taken, and the others get no call.
TEST_F(LibraryLoad, TakesTheTraceLibrariesOfTheProgramsFolderFirst) {
    copyTraceLibraries(programFolder());
    const fs::path dir = folder("beside", true);
    const fs::path planted = folder("planted", true);
    TraceDoubles program(programFolder()), beside(dir), current(planted);
    fs::current_path(planted);

    void* merrowin = loadByPath(merrowinIn(dir));
    ASSERT_NE(merrowin, nullptr);
    auto getFirmwareVersion = getFirmwareVersionOf(merrowin);
    ASSERT_NE(getFirmwareVersion, nullptr);
    EXPECT_EQ(getFirmwareVersion(1), PM_ERR_BOARD_BASE + 1);
    unload(merrowin);

    ASSERT_FALSE(program.calls.empty());
    EXPECT_EQ(program.calls.front(), "StartTraceOutput");
    EXPECT_EQ(program.lines, kRefusedVersionLines);
    EXPECT_EQ(program.calls.back(), "StopTraceOutput");
    EXPECT_TRUE(beside.calls.empty());
    EXPECT_TRUE(current.calls.empty());
}

}  // namespace
