/*
 * Defines Main's shared globals with their start values. resetMainState restores exactly these
 * values, so any new global needs an entry in both places.
 */
#include "main_state.h"

#include <cstring>

namespace velquor {

uint8_t BoardID = 1;
uint8_t PMIDCount = 0;
uint8_t PMIDList[MAX_METERS] = {};
uint8_t SelectedPMIndex = 0;
uint8_t BoardSwitchNos[16] = {};
uint8_t EnglishLabels = 1;

void resetMainState() {
    BoardID = 1;
    PMIDCount = 0;
    std::memset(PMIDList, 0, sizeof PMIDList);
    SelectedPMIndex = 0;
    std::memset(BoardSwitchNos, 0, sizeof BoardSwitchNos);
    EnglishLabels = 1;
}

}  // namespace velquor
