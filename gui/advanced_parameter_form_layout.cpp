// The advanced parameter dialog's layout.
#include <cstdio>
#include <string>
#include <vector>

#include "advanced_parameter_form.h"

namespace velquor {

using namespace forms;

namespace {

// Builds 256 items, one per byte value, as the prefix plus two upper-case hex digits; e.g.
// idItems("Old ID = 0x") has "Old ID = 0x1A" at index 26. SpeedButton_ChangePMIDClick relies on
// index and ID being equal. The 32-byte buffer holds the longer prefix used here, its two digits
// and the terminator.
std::vector<std::string> idItems(const char* prefix) {
    std::vector<std::string> items;
    for (int id = 0; id < 256; ++id) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%02X", prefix, id);
        items.push_back(text);
    }
    return items;
}

// Fill colours for the ID lists, the two group boxes, the ratio entries and the firmware label.
constexpr Color kListBlue = fromRgb(0x33AAFF);
constexpr Color kVioletBlue = fromRgb(0x8888FF);
constexpr Color kPaleBlue = fromRgb(0xCCCCFF);
constexpr Color kPaleGreen = fromRgb(0x99CCAA);
constexpr Color kPalePink = fromRgb(0xFFCCFF);
constexpr Color kOrange = fromRgb(0xFF9966);

}  // namespace

// The layout is built once, as a function-local static. The names given to comboBox, edit and
// label are the ones the header looks up with component<>, and every onClick, onActivate and
// onClose name appears in handlers(). Each control names its parent through in(), and here every
// parent is listed before its children. Per the labels, the PT entry is in hundredths (100 typed
// means 1.00), while Meter and CT are in whole units. Both ID combos start at index 0, and
// FormActivate does not reset them.
const FormLayout& advancedParameterFormLayout() {
    static const FormLayout layout =
        form("Form_AdvancedParameter")
            .caption("Advanced Parameter")
            .outerSize(447, 413)
            .at(255, 114)
            .sizeableBorder()
            .font("MS Sans Serif", 11)
            .onActivate("FormActivate")
            .onClose("FormClose")
            .controls({
                pageControl("PageControl1").at(0, 0, 439, 379).fillParent().activePage(0),
                tabSheet("TabSheet1").in("PageControl1").caption("Power Meter Parameter").fontSize(13),
                tabSheet("TabSheet2").in("PageControl1").caption("Change Power Meter ID"),

                label("Label1").in("TabSheet1").at(24, 20).caption("Power Meter ID :"),
                comboBox("ComboBox_PMIDs").in("TabSheet1").at(128, 16, 145, 21).color(kListBlue),
                groupBox("GroupBox1").in("TabSheet1").at(16, 52, 401, 165).caption("Meter / PT / CT Ratio")
                    .color(kPaleBlue),
                label("Label2").in("GroupBox1").at(16, 28).caption("Meter Ratio : "),
                edit("Edit_MeterRatio").in("GroupBox1").at(104, 24, 121, 21).color(kPaleGreen),
                label("Label6").in("GroupBox1").at(236, 28).caption("(Dec) Units : 1"),
                label("Label3").in("GroupBox1").at(16, 60).caption("     PT Ratio : "),
                edit("Edit_PTRatio").in("GroupBox1").at(104, 56, 121, 21).color(kPaleGreen),
                label("Label7").in("GroupBox1").at(236, 60).caption("(Dec) Units : 0.01"),
                label("Label4").in("GroupBox1").at(16, 92).caption("     CT Ratio : "),
                edit("Edit_CTRatio").in("GroupBox1").at(104, 88, 121, 21).color(kPaleGreen),
                label("Label8").in("GroupBox1").at(236, 92).caption("(Dec) Units : 1"),
                speedButton("SpeedButton_ReadRatio").in("GroupBox1").at(16, 124, 177, 29)
                    .caption("Read From Power Meter").onClick("SpeedButton_ReadRatioClick"),
                speedButton("SpeedButton_WriteRatio").in("GroupBox1").at(208, 124, 177, 29)
                    .caption("Write to Power Meter").onClick("SpeedButton_WriteRatioClick"),
                groupBox("GroupBox2").in("TabSheet1").at(16, 228, 401, 105).caption("Power Meter Firmware")
                    .color(kPalePink),
                label("Label5").in("GroupBox2").at(16, 32).caption("Power Meter Firmware Version : "),
                label("Label_PMFirmwareVer").in("GroupBox2").at(232, 28, 113, 21).caption("No information")
                    .color(kOrange).bold(),
                speedButton("SpeedButton_ReadPMFirmwareVer").in("GroupBox2").at(8, 64, 385, 29)
                    .caption("Read Power Meter Firmware Version").onClick("SpeedButton_ReadPMFirmwareVerClick"),

                image("Image1").in("TabSheet2").at(48, 8, 341, 197).picture("dip_switch"),
                label("Label9").in("TabSheet2").at(48, 220).caption("Old Power Meter ID :"),
                comboBox("ComboBox_OldPMID").in("TabSheet2").at(160, 216, 145, 21).items(idItems("Old ID = 0x"))
                    .selected(0).color(kListBlue),
                speedButton("SpeedButton_ChangePMID").in("TabSheet2").at(160, 248, 145, 29)
                    .caption("Change to New ID").onClick("SpeedButton_ChangePMIDClick"),
                label("Label10").in("TabSheet2").at(48, 292).caption("New Power Meter ID :"),
                comboBox("ComboBox_NewPMID").in("TabSheet2").at(160, 288, 145, 21).items(idItems("New ID = 0x"))
                    .selected(0).color(kVioletBlue),
            });
    return layout;
}

}  // namespace velquor
