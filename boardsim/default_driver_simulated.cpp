#include "driver/default_driver.h"
#include "simulated_driver.h"

namespace tarvik {

// Never destroyed, like the library object that uses it: the event thread of a board left active
// may still call it while the process runs its exit handlers.
BoardDriver& defaultBoardDriver() {
    static boardsim::SimulatedDriver& driver = *new boardsim::SimulatedDriver(boardsim::defaultScenario());
    return driver;
}

}  // namespace tarvik
