// The program-wide state of unit Main, read by the two dialogs as well.
#pragma once

#include <cstdint>

#include "Merrowin.h"

namespace velquor {

extern uint8_t BoardID;                  // switch number every library call addresses
extern uint8_t PMIDCount;                // IDs in PMIDList, 0..MAX_METERS
extern uint8_t PMIDList[MAX_METERS];     // the gateway's meter list, in its order
extern uint8_t SelectedPMIndex;          // index into PMIDList of the shown meter; 0xFF: none
extern uint8_t BoardSwitchNos[16];       // switch numbers of the listed boards, combo box order
extern uint8_t EnglishLabels;            // 1: English reading lines; 0: Chinese

// Back to the values at program start (tests run several programs in one process).
void resetMainState();

}  // namespace velquor
