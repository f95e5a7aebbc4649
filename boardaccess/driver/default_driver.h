// The board behind the seam of the shipped library, chosen when it is built: the real driver or
// the simulated board.
#pragma once

#include "driver/board_driver.h"

namespace tarvik {
BoardDriver& defaultBoardDriver();
}
