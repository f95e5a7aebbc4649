/*
 * Hands out one function-local WindowsBoardDriver, built on the first call and shared after that.
 */
#include "driver/default_driver.h"
#include "driver/windows_board_driver.h"

namespace tarvik {

BoardDriver& defaultBoardDriver() {
    static WindowsBoardDriver driver;
    return driver;
}

}  // namespace tarvik
