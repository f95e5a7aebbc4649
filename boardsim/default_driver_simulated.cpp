#include "driver/default_driver.h"
#include "simulated_driver.h"

namespace tarvik {

BoardDriver& defaultBoardDriver() {
    static boardsim::SimulatedDriver driver(boardsim::defaultScenario());
    return driver;
}

}  // namespace tarvik
