// Drives the trace library doubles for the power-meter library's tests: chooses which variant
// file stands behind each library name, configures the doubles and records every call they get.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "power_meter_access.h"
#include "trace_binding.h"

namespace metertest {

struct TraceCall {
    std::string entryPoint;
    int number;
    std::string text;
    bool underLock;  // the calling thread held the library lock
};

// The files built for the doubles: full ones and variants lacking one entry point.
constexpr const char* kLumivexFull = "Lumivex.DLL";
constexpr const char* kLumivexWithoutSetTraceIDFile = "LumivexNoSetTraceIDFile.DLL";
constexpr const char* kSorrentFull = "Sorrent.DLL";
constexpr const char* kSorrentWithoutSetEnable = "SorrentNoSetEnable.DLL";

class TraceRecorder : public merrowin::TraceLibraryLoader {
public:
    // Empty file name: that library is absent.
    TraceRecorder(std::string lumivexFile, std::string sorrentFile);
    ~TraceRecorder() override;

    void setStartResult(int result);
    void setEnabled(int messageId, bool on);
    void setEnabledByDefault(bool on);
    // The library whose lock the records are checked against.
    void watchLock(const merrowin::PowerMeterAccess* library) { library_ = library; }

    std::vector<TraceCall> calls() const;
    std::vector<std::string> lines() const;  // the texts written through Lumivex, in order
    int count(const std::string& entryPoint) const;
    void clear();
    int loads() const { return loads_; }
    int frees() const { return frees_; }

    // TraceLibraryLoader: loads the chosen file for each library name, from the tests' folder.
    plat::LibraryHandle load(const char* fileName) override;
    void* find(plat::LibraryHandle library, const char* name) override;
    void free(plat::LibraryHandle library) override;

private:
    static void sink(void* context, const char* entryPoint, int number, const char* text);
    plat::LibraryHandle open(const std::string& file);

    std::string lumivexFile_, sorrentFile_;
    plat::LibraryHandle lumivexControl_ = nullptr;  // the tests' own reference to each double
    plat::LibraryHandle sorrentControl_ = nullptr;
    const merrowin::PowerMeterAccess* library_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<TraceCall> calls_;
    int loads_ = 0;
    int frees_ = 0;
};

}  // namespace metertest
