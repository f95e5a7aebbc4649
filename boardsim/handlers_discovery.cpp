// Board information, the one request a device answers before its board is activated.
#include "board_table.h"
#include "driver/ioctl_codes.h"
#include "requests.h"
#include "sim_board.h"

namespace boardsim {

void registerDiscoveryHandlers(HandlerTable& table) {
    // Copies the board's configured fields into the block and encodes its kSize bytes. It reads no
    // activation state and changes none, so it answers on an inactive board.
    table[tarvik::IOCTL_BOARD_GET_INFO] = [](HandlerContext& ctx, const Request&) {
        const SimBoardConfig& c = ctx.board.config();
        tarvik::BoardInfoBlock info{};
        info.portCount = c.portCount;
        info.infoWord2 = c.infoWord2;
        info.infoWord4 = c.infoWord4;
        info.typeCode = c.typeCode;
        info.infoWord8 = c.infoWord8;
        info.infoWord10 = c.infoWord10;
        info.infoByte12 = c.infoByte12;
        info.switchNo = c.switchNo;
        Answer a;
        a.bytes.resize(tarvik::BoardInfoBlock::kSize);
        info.encode(a.bytes.data());
        return a;
    };
}

}  // namespace boardsim
