// The main window's layout: places, texts, colours, fonts, pictures and event bindings.
#include "main_form.h"

namespace velquor {

using namespace forms;

// Builds the main window's layout once and returns the same object on every call. Components,
// handlers and pictures are named by string, so these names must match the component names and
// handler methods declared in TForm_Velquor and the built-in picture names. Renaming any of them
// means changing its string here too.
const FormLayout& mainFormLayout() {
    // A function-local static, so it is built on first use. Only SpeedButton_ActiveBoard starts
    // enabled; the other five gateway buttons start disabled. The six buttons sit 72 pixels apart
    // from x 164 to 524. Image_CANOK and Image_CANFail share one spot, and only the fail picture
    // shows at first. Timer1 starts disabled at 10 ms, while Timer2 runs every 200 ms from the
    // start. The four memos form a two-by-two grid under the CH 1 to CH 4 labels.
    static const FormLayout layout =
        form("Form_Velquor")
            .caption("Ostrane (Quelm-TarvikU) v1.1")
            .outerSize(638, 594)
            .centredOnScreen()
            .dialogBorder()
            .font("MS Sans Serif", 11)
            .onShow("FormShow")
            .onClose("FormClose")
            .controls({
                speedButton("SpeedButton_ActiveBoard").at(164, 20, 65, 61).hint("Active Quelm-TarvikU")
                    .glyphs("active_board_enabled", "active_board_disabled")
                    .onClick("SpeedButton_ActiveBoardClick"),
                speedButton("SpeedButton_ResetFirmware").at(236, 20, 65, 61).hint("Reset Firmware")
                    .glyphs("reset_firmware_enabled", "reset_firmware_disabled").disabled()
                    .onClick("SpeedButton_ResetFirmwareClick"),
                speedButton("SpeedButton_StartAutoResp").at(308, 20, 65, 61).hint("Start Auto Response")
                    .glyphs("start_auto_resp_enabled", "start_auto_resp_disabled").disabled()
                    .onClick("SpeedButton_StartAutoRespClick"),
                speedButton("SpeedButton_StopAutoResp").at(380, 20, 65, 61).hint("Stop Auto Response")
                    .glyphs("stop_auto_resp_enabled", "stop_auto_resp_disabled").disabled()
                    .onClick("SpeedButton_StopAutoRespClick"),
                speedButton("SpeedButton_Information").at(452, 20, 65, 61).hint("Edit Parameter")
                    .glyphs("information_enabled", "information_disabled").disabled()
                    .onClick("SpeedButton_InformationClick"),
                speedButton("SpeedButton_AdvancedParameter").at(524, 20, 65, 61)
                    .hint("Edit Advanced Parameter")
                    .glyphs("advanced_parameter_enabled", "advanced_parameter_disabled").disabled()
                    .onClick("SpeedButton_AdvancedParameterClick"),
                label("Label6").at(12, 28).caption("Total Boards : "),
                edit("Edit_TotalBoard").at(84, 24, 65, 21).text("0").readOnly().color(clLime).bold()
                    .textColor(clBlack),
                label("Label7").at(28, 56).caption("Board ID : "),
                comboBox("ComboBox_BoardID").at(84, 52, 65, 21).onChange("ComboBox_BoardIDChange"),
                imageList("ImageList1").imageSize(16, 16).pictures({"meter_offline", "meter_online"}),
                listView("ListView_AllMeter").at(12, 96, 133, 445).column("Power Meter", 110)
                    .images("ImageList1").readOnly().color(clSkyBlue).fontSize(16)
                    .onChange("ListView_AllMeterChange"),
                label("Label2").at(160, 96, 185, 20).caption("CH 1").centred().bold().textColor(clPurple)
                    .fontSize(16).color(clAqua),
                label("Label3").at(356, 96, 185, 20).caption("CH 2").centred().bold().textColor(clPurple)
                    .fontSize(16).color(clAqua),
                label("Label4").at(160, 332, 185, 20).caption("CH 3").centred().bold().textColor(clPurple)
                    .fontSize(16).color(clAqua),
                label("Label5").at(356, 332, 185, 20).caption("CH 4").centred().bold().textColor(clPurple)
                    .fontSize(16).color(clAqua),
                memo("Memo1").at(160, 116, 185, 189).color(clMoneyGreen).fontSize(13),
                memo("Memo2").at(356, 116, 185, 189).color(clMoneyGreen).fontSize(13),
                memo("Memo3").at(160, 352, 185, 189).color(clMoneyGreen).fontSize(13),
                memo("Memo4").at(356, 352, 185, 189).color(clMoneyGreen).fontSize(13),
                label("Label1").at(548, 100).caption("CAN bus Status"),
                image("Image_CANOK").at(572, 120, 25, 25).picture("can_ok").transparent().hidden(),
                image("Image_CANFail").at(572, 120, 25, 25).picture("can_fail").transparent(),
                image("Image1").at(552, 480, 65, 61).picture("can_module").stretch(),
                timer("Timer1").interval(10).disabled().onTimer("Timer1Timer"),
                timer("Timer2").interval(200).onTimer("Timer2Timer"),
            });
    // The reference stays valid for the rest of the program, because the layout is static.
    return layout;
}

}  // namespace velquor
