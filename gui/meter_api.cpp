/*
 * Keeps only the address of the bound table, which must outlive every pm() call. pm() throws
 * std::logic_error until setMeterApi has run.
 */
#include "meter_api.h"

#include <stdexcept>

namespace velquor {
namespace {
const MeterApi* current = nullptr;
}

const MeterApi& pm() {
    if (!current) throw std::logic_error("no power-meter library bound");
    return *current;
}

void setMeterApi(const MeterApi& api) { current = &api; }

}  // namespace velquor
