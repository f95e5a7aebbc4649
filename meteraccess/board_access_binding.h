// The board table bound to an in-process board access object, for a stack built in one process
// (tests, and programs that link the libraries' logic directly).
#pragma once

#include "board_access.h"
#include "board_api.h"

namespace merrowin {

BoardApi boardApiFor(tarvik::BoardAccess& boards);

}  // namespace merrowin
