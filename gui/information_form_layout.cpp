// The information dialog's layout.
#include <cstdio>
#include <string>
#include <vector>

#include "information_form.h"

namespace velquor {

using namespace forms;

namespace {
// Builds the 256 captions, one per possible meter ID, in ID order, so the item index equals the
// ID; the dialog's handlers rely on this.
std::vector<std::string> meterIdItems() {
    std::vector<std::string> items;
    for (int id = 0; id < 256; ++id) {
        char text[16];
        // Two hexadecimal digits with zero padding; for example 10 gives "ID = 0x0A".
        std::snprintf(text, sizeof text, "ID = 0x%02X", id);
        items.push_back(text);
    }
    return items;
}
}  // namespace

const FormLayout& informationFormLayout() {
    // Built once, on the first call, and kept for the program's life. The event names given to
    // onActivate, onClick and onClickCheck must match keys in the dialog's handler table, and the
    // component names must match those TForm_Information binds with component<>().
    static const FormLayout layout =
        form("Form_Information")
            .caption("Form_Information")
            .clientSize(504, 565)
            .centredOnMainForm()
            .toolWindowBorder()
            .font("MS Sans Serif", 11)
            .onActivate("FormActivate")
            .controls({
                label("Label1").at(16, 20).caption("Firmware Version :"),
                edit("Edit_FirmwareVer").at(128, 16, 81, 21).readOnly().color(clYellow).textColor(clGray),
                label("Label2").at(224, 20).caption("DLL Version :"),
                edit("Edit_DLLVer").at(296, 16, 81, 21).readOnly().color(clYellow).textColor(clGray),
                image("Image1").at(432, 8, 57, 57).picture("can_module").stretch(),
                label("Label3").at(16, 60).caption("CAN Baud Rate :"),
                comboBox("ComboBox_BaudRate").at(128, 56, 89, 21).items({"125K bps", "250K bps", "500K bps"}),
                button("Button_SetBaudRate").at(232, 54, 89, 25).caption("SetBaudRate")
                    .onClick("Button_SetBaudRateClick"),
                label("Label4").at(16, 96).caption("Auto Response Time :"),
                edit("Edit_AutoRespTime").at(128, 92, 89, 21).color(clWhite).textColor(clBlack),
                label("Label5").at(222, 96).caption("ms"),
                button("Button_SetAutoRespTime").at(248, 90, 73, 25).caption("Set Time")
                    .onClick("Button_SetAutoRespTimeClick"),
                label("Label7").at(16, 128).caption("Meter :"),
                label("Label6").at(16, 148).caption("Power Meter Enabled :"),
                checkListBox("CheckListBox_PMIDs").at(8, 166, 488, 346).columns(4).itemHeight(20)
                    .fontSize(16).color(clMoneyGreen).items(meterIdItems())
                    .onClickCheck("CheckListBox_PMIDsClickCheck"),
                button("Button_SetPMIDs").at(16, 526, 105, 25).caption("Set Power Meter")
                    .onClick("Button_SetPMIDsClick"),
                label("Label_MeterCount").at(136, 532).caption("(  Meters)"),
                okButton("BitBtn1").at(408, 526, 81, 25),
            });
    // A reference to the static is returned, so every caller shares the single layout.
    return layout;
}

}  // namespace velquor
