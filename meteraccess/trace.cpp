// The binding to the trace libraries and the two trace operations.
#include "power_meter_access.h"

namespace merrowin {
namespace {

constexpr const char* kLumivexFile = "Lumivex.DLL";
constexpr const char* kSorrentFile = "Sorrent.DLL";

// The anchor handed to loadLibraryBeside is the address of defaultTraceLibraryLoader, a function
// inside this library, so the second folder tried is the folder of the module that holds this
// code.
class BesideLibraryLoader : public TraceLibraryLoader {
public:
    plat::LibraryHandle load(const char* fileName) override {
        // The program's folder, this library's folder, then the system folder: a trace library
        // planted in the current directory must not be loaded into the process.
        return plat::loadLibraryBeside(reinterpret_cast<const void*>(&defaultTraceLibraryLoader),
                                       fileName);
    }
    void* find(plat::LibraryHandle library, const char* name) override {
        return plat::findSymbol(library, name);
    }
    void free(plat::LibraryHandle library) override { plat::freeLibrary(library); }
};

// Casts the untyped address from find to the wanted function-pointer type; a symbol that is not
// found stays null, which LoadTraceLibraries then checks.
template <typename Fn>
Fn entry(TraceLibraryLoader& loader, plat::LibraryHandle library, const char* name) {
    return reinterpret_cast<Fn>(loader.find(library, name));
}

}  // namespace

// A function-local static, built on the first call and shared by every later caller.
TraceLibraryLoader& defaultTraceLibraryLoader() {
    static BesideLibraryLoader loader;
    return loader;
}

void PowerMeterAccess::LoadTraceLibraries(TraceLibraryLoader& loader) {
    TraceBinding& t = trace_;
    // Clearing the binding first makes a second load start from null handles and symbols; state
    // starts at 1 and is only lowered below.
    t = TraceBinding{};
    t.loader = &loader;
    t.state = 1;
    bool missing = false;

    t.lumivex = loader.load(kLumivexFile);
    t.sorrent = loader.load(kSorrentFile);

    // A missing Sorrent symbol only sets `missing` here, because the state is decided once the
    // Lumivex symbols are known.
    if (t.sorrent) {
        t.Get_SorrentList = loader.find(t.sorrent, "Get_SorrentList");
        t.Set_SorrentEnable = loader.find(t.sorrent, "Set_SorrentEnable");
        t.Get_SorrentEnable =
            entry<TraceBinding::GetSorrentEnableFn>(loader, t.sorrent, "Get_SorrentEnable");
        if (!t.Get_SorrentList || !t.Set_SorrentEnable || !t.Get_SorrentEnable) missing = true;
    }
    // Without Lumivex the state stays 1, but on() is still false because the lumivex handle is
    // null.
    if (!t.lumivex) return;

    t.Lumivex = entry<TraceBinding::LumivexFn>(loader, t.lumivex, "Lumivex");
    t.SetTraceIDColor = loader.find(t.lumivex, "SetTraceIDColor");
    t.SetTraceIDMedium = loader.find(t.lumivex, "SetTraceIDMedium");
    t.SetTraceIDFile = loader.find(t.lumivex, "SetTraceIDFile");
    t.StartTraceOutput =
        entry<TraceBinding::StartTraceOutputFn>(loader, t.lumivex, "StartTraceOutput");
    t.StopTraceOutput = entry<TraceBinding::StopTraceOutputFn>(loader, t.lumivex, "StopTraceOutput");
    if (!t.Lumivex || !t.SetTraceIDColor || !t.SetTraceIDMedium || !t.SetTraceIDFile ||
        !t.StartTraceOutput || !t.StopTraceOutput || missing)
        t.state = 0;

    // The result of StartTraceOutput becomes the state, so any value other than 1 leaves tracing
    // off; for example, a return of 0 makes on() false and FreeTraceLibraries skip
    // StopTraceOutput.
    if (t.lumivex && t.sorrent && t.state == 1) t.state = t.StartTraceOutput();
}

void PowerMeterAccess::FreeTraceLibraries() {
    TraceBinding& t = trace_;
    // A null loader means LoadTraceLibraries never ran, so there is nothing to free.
    if (!t.loader) return;
    if (t.lumivex) {
        if (t.sorrent && t.state == 1) t.StopTraceOutput();
        t.loader->free(t.lumivex);
    }
    if (t.sorrent) t.loader->free(t.sorrent);
    // Nulling the handles turns on() false even though state is left as it was.
    t.lumivex = nullptr;
    t.sorrent = nullptr;
}

void PowerMeterAccess::TraceAlways(const char* text, int level) {
    if (trace_.on()) trace_.Lumivex(level, text);
}

// Unlike TraceAlways, each line is first put to Get_SorrentEnable with its message id, and only a
// nonzero answer lets it through.
void PowerMeterAccess::TraceIfEnabled(int messageId, const char* text, int level) {
    if (trace_.on() && trace_.Get_SorrentEnable(messageId) != 0) trace_.Lumivex(level, text);
}

}  // namespace merrowin
