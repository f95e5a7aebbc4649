#pragma once

#include "meter_api.h"

namespace velquor {
// The table bound to Merrowin.dll's exports.
const MeterApi& merrowinApi();
}
