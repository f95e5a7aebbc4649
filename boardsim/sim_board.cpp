/*
 * Builds a board from its configuration, giving port 1 its firmware when a factory is set, and
 * maps one-based port numbers to ports.
 */
#include "sim_board.h"

namespace boardsim {

SimBoard::SimBoard(const SimBoardConfig& config) : config_(config), ports_(config.portCount) {
    if (config.port1Firmware && !ports_.empty()) ports_[0].firmware = config.port1Firmware();
}

SimPort* SimBoard::port(uint8_t number) {
    if (number == 0 || number > ports_.size()) return nullptr;
    return &ports_[number - 1];
}

}  // namespace boardsim
