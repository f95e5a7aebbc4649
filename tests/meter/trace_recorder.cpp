/*
 * Drives the trace-library doubles and records what they report. The recorder keeps its own handle
 * to each chosen double, configures the doubles through it and registers a sink that appends every
 * call to a list. As the library's loader it opens the same files, counting loads and frees. A
 * mutex guards the list, so it can be read while calls arrive. The constructor must run before the
 * library loads the doubles, and the destructor detaches the sink before it releases its handles.
 */
#include "trace_recorder.h"

#include <cstring>

#include "trace_double_control.h"

namespace metertest {
namespace {
// Its own address identifies the module that holds this code, so loadLibraryBeside finds the
// double files in the same folder.
const void* anchor() { return reinterpret_cast<const void*>(&anchor); }

template <typename Fn>
Fn control(plat::LibraryHandle library, const char* name) {
    // A missing library gives a null function, and every caller then skips the call, so
    // configuring an absent double does nothing.
    return library ? reinterpret_cast<Fn>(plat::findSymbol(library, name)) : nullptr;
}
}  // namespace

TraceRecorder::TraceRecorder(std::string lumivexFile, std::string sorrentFile)
    : lumivexFile_(std::move(lumivexFile)), sorrentFile_(std::move(sorrentFile)) {
    lumivexControl_ = open(lumivexFile_);
    sorrentControl_ = open(sorrentFile_);
    for (plat::LibraryHandle h : {lumivexControl_, sorrentControl_})
        if (auto set = control<TraceDoubleSetSinkFn>(h, "TraceDouble_SetSink")) set(&sink, this);
    // These are the defaults a test sees unless it sets others: start result 1, which in the
    // binding cases is the only result that turns tracing on, and every id enabled.
    setStartResult(1);
    setEnabledByDefault(true);
}

TraceRecorder::~TraceRecorder() {
    // The sink is detached before the handle is freed, so a double that is still loaded cannot
    // call back into a destroyed recorder.
    for (plat::LibraryHandle h : {lumivexControl_, sorrentControl_}) {
        if (auto set = control<TraceDoubleSetSinkFn>(h, "TraceDouble_SetSink")) set(nullptr, nullptr);
        plat::freeLibrary(h);
    }
}

plat::LibraryHandle TraceRecorder::open(const std::string& file) {
    return file.empty() ? nullptr : plat::loadLibraryBeside(anchor(), file.c_str());
}

void TraceRecorder::setStartResult(int result) {
    if (auto f = control<TraceDoubleSetStartResultFn>(lumivexControl_, "TraceDouble_SetStartResult"))
        f(result);
}

void TraceRecorder::setEnabled(int messageId, bool on) {
    if (auto f = control<TraceDoubleSetEnabledFn>(sorrentControl_, "TraceDouble_SetEnabled"))
        f(messageId, on ? 1 : 0);
}

void TraceRecorder::setEnabledByDefault(bool on) {
    if (auto f = control<TraceDoubleSetEnabledByDefaultFn>(sorrentControl_,
                                                            "TraceDouble_SetEnabledByDefault"))
        f(on ? 1 : 0);
}

void TraceRecorder::sink(void* context, const char* entryPoint, int number, const char* text) {
    auto* self = static_cast<TraceRecorder*>(context);
    // This is asked before the recorder's own mutex is taken, and it is false while no library is
    // being watched.
    const bool underLock = self->library_ && self->library_->lockHeldByCurrentThread();
    std::lock_guard<std::mutex> hold(self->mutex_);
    self->calls_.push_back({entryPoint, number, text ? text : "", underLock});
}

std::vector<TraceCall> TraceRecorder::calls() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calls_;
}

std::vector<std::string> TraceRecorder::lines() const {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<std::string> out;
    for (const TraceCall& c : calls_)
        if (c.entryPoint == "Lumivex") out.push_back(c.text);
    return out;
}

int TraceRecorder::count(const std::string& entryPoint) const {
    std::lock_guard<std::mutex> hold(mutex_);
    int n = 0;
    for (const TraceCall& c : calls_) n += c.entryPoint == entryPoint;
    return n;
}

void TraceRecorder::clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    calls_.clear();
}

plat::LibraryHandle TraceRecorder::load(const char* fileName) {
    // Any name other than the two library names maps to an empty file, so open returns null and
    // the load fails as it does for an absent library.
    const std::string& file = std::strcmp(fileName, "Lumivex.DLL") == 0   ? lumivexFile_
                              : std::strcmp(fileName, "Sorrent.DLL") == 0 ? sorrentFile_
                                                                          : std::string();
    plat::LibraryHandle h = open(file);
    // Only successful loads are counted, and the tests compare this count with frees to show that
    // each handle was released once.
    loads_ += h != nullptr;
    return h;
}

void* TraceRecorder::find(plat::LibraryHandle library, const char* name) {
    return plat::findSymbol(library, name);
}

void TraceRecorder::free(plat::LibraryHandle library) {
    ++frees_;
    plat::freeLibrary(library);
}

}  // namespace metertest
