// The simulated CAN bus: every port of every board of one simulated driver. A frame sent on one
// port reaches every other port whose controller is on and that runs at the same bit rate.
#pragma once

#include <cstdint>

#include "sim_board.h"

namespace boardsim {

class SimulatedDriver;

// Puts the frame, stamped with the time, into the receive buffer of every other port on the bus;
// a full buffer drops it.
void transmitFrame(SimulatedDriver& driver, const SimPort& from, const tarvik::CanFrame& frame,
                   uint32_t timeMs);

// Sends the cyclic frames that have fallen due by now, in time order, each stamped with the time
// it was due. Cyclic frames are computed when the host looks rather than by a timer.
void catchUpCyclicFrames(SimulatedDriver& driver, uint32_t nowMs);

}  // namespace boardsim
