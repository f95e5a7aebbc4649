/*
 * Defines the static application object. Its constructor binds the trace libraries after the
 * library object exists, and its destructor frees them.
 */
#include "app_lifetime.h"

namespace merrowin {

CPowerMeterApp theApp;

CPowerMeterApp::CPowerMeterApp() : library_(tarvikLibraryBoardApi()) {
    library_.LoadTraceLibraries(defaultTraceLibraryLoader());
}

CPowerMeterApp::~CPowerMeterApp() { library_.FreeTraceLibraries(); }

}  // namespace merrowin
