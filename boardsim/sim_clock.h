// The simulated board's clock, in milliseconds (wraps at 2^32). It is the multimedia clock, which
// moves by the millisecond; the tick count moves in steps of 10 to 16 ms on Windows and would
// stretch every short delay of the board's firmware to the next step. Tests drive it with the
// virtual clock.
#pragma once

#include <cstdint>

#include "platform.h"

namespace boardsim {

inline uint32_t simNowMs() { return plat::multimediaTime(); }

}  // namespace boardsim
