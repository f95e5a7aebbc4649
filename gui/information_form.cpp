// The information dialog's handlers.
#include "information_form.h"

#include "entry_number.h"
#include "formatted_text.h"
#include "main_state.h"
#include "meter_api.h"

namespace velquor {

uint8_t SelectedPMCount = 0;
TForm_Information* Form_Information = nullptr;

namespace {

// Maps the handler names used in the layout's onActivate, onClick and onClickCheck entries to
// member functions of the dialog.
const forms::Handlers<TForm_Information>& handlers() {
    static const forms::Handlers<TForm_Information> table = {
        {"FormActivate", &TForm_Information::FormActivate},
        {"Button_SetBaudRateClick", &TForm_Information::Button_SetBaudRateClick},
        {"Button_SetAutoRespTimeClick", &TForm_Information::Button_SetAutoRespTimeClick},
        {"CheckListBox_PMIDsClickCheck", &TForm_Information::CheckListBox_PMIDsClickCheck},
        {"Button_SetPMIDsClick", &TForm_Information::Button_SetPMIDsClick},
    };
    return table;
}

constexpr int kMeterIds = 256;
constexpr int32_t kMinimumAutoRespTime = 100;

// Bits 8..11, 4..7 and 0..3, one hexadecimal digit each.
std::string versionText(int v) { return formatted("%X.%X%X", (v >> 8) & 0xF, (v >> 4) & 0xF, v & 0xF); }

}  // namespace

TForm_Information::TForm_Information() : FormOf(informationFormLayout(), handlers()) {
    // The dialog publishes itself in the global Form_Information, through which the main form
    // opens it.
    Form_Information = this;
}

void TForm_Information::showMeterCount() {
    Label_MeterCount.setCaption(formatted("( %d Meters Selected )", SelectedPMCount));
}

void TForm_Information::FormActivate() {
    Edit_FirmwareVer.setText(versionText(pm().GetFirmwareVersion(BoardID)));
    Edit_DLLVer.setText(versionText(pm().GetDLLVersion()));

    uint8_t code = 0;
    int r = pm().GetBaudRate(BoardID, &code);
    if (r != 0) {
        forms::ShowMessage(formatted("Read Baud Rate Error %d", r));
        return;
    }
    // A code past PM_BAUD_500K leaves the combo box with no selection (-1) rather than an
    // out-of-range index.
    ComboBox_BaudRate.setItemIndex(code <= PM_BAUD_500K ? code : -1);

    // The call writes the time only when it succeeds; a failed read leaves the field as it was.
    uint32_t t = 0;
    if (pm().GetAutoRespTime(BoardID, &t) == PM_OK) Edit_AutoRespTime.setText(std::to_string(t));

    // All 256 boxes are cleared before the board's list is applied, so IDs from an earlier
    // activation do not stay checked.
    for (int i = 0; i < kMeterIds; ++i) CheckListBox_PMIDs.setChecked(i, false);
    uint8_t n = 0;
    uint8_t ids[MAX_METERS] = {};
    r = pm().GetPMIDs(BoardID, &n, ids);
    // On a failed read every box stays unchecked and the count label keeps its old text.
    if (r != 0) {
        forms::ShowMessage(formatted("Error : %d", r));
        return;
    }
    // The count is capped at MAX_METERS because ids holds only that many entries, and
    // SelectedPMCount starts from this capped count.
    if (n > MAX_METERS) n = MAX_METERS;
    SelectedPMCount = n;
    for (int i = 0; i < n; ++i) CheckListBox_PMIDs.setChecked(ids[i], true);
    showMeterCount();
}

void TForm_Information::Button_SetBaudRateClick() {
    const int index = ComboBox_BaudRate.itemIndex();
    if (index < 0) {
        forms::ShowMessage("Please select the CAN Baud Rate first");
        return;
    }
    // The combo box index is sent as the baud-rate code, just as FormActivate shows the code as
    // the index, so item order and code values must stay the same.
    const int r = pm().SetBaudRate(BoardID, static_cast<uint8_t>(index));
    if (r != 0) {
        forms::ShowMessage(formatted("Error(%d)", r));
    } else {
        forms::ShowMessage("Set Baud Rate OK! \n You need to reset the firmware to make the change enable!!");
    }
}

void TForm_Information::Button_SetAutoRespTimeClick() {
    int32_t time = 0;
    if (!parseInt32(Edit_AutoRespTime.text(), time)) {
        forms::ShowMessage("Auto Response time must be decimal value");
        return;
    }
    // Values below 100 ms are raised to 100, written back to the edit box and reported before
    // sending; for example 50 is sent as 100.
    if (time < kMinimumAutoRespTime) {
        time = kMinimumAutoRespTime;
        Edit_AutoRespTime.setText("100");
        forms::ShowMessage("The minimal response time is 100ms. The response time have been changed to 100ms!!");
    }
    const int r = pm().SetAutoRespTime(BoardID, static_cast<uint32_t>(time));
    if (r != 0) {
        forms::ShowMessage(formatted("Error(%d)", r));
    } else {
        forms::ShowMessage("Set Auto Response Time OK! \n You need to reset the firmware to make the change enable!!");
    }
}

void TForm_Information::CheckListBox_PMIDsClickCheck() {
    const int i = CheckListBox_PMIDs.itemIndex();
    if (i < 0) return;
    // SelectedPMCount moves by one on each toggle, starting from the count FormActivate set.
    if (CheckListBox_PMIDs.checked(i)) {
        ++SelectedPMCount;
    } else {
        --SelectedPMCount;
    }
    showMeterCount();
}

void TForm_Information::Button_SetPMIDsClick() {
    int checked = 0;
    // The boxes are counted first, so ids is filled only when at most MAX_METERS boxes are checked
    // and ids[n++] stays in bounds.
    for (int i = 0; i < kMeterIds; ++i) checked += CheckListBox_PMIDs.checked(i) ? 1 : 0;
    if (checked > MAX_METERS) {
        forms::ShowMessage("You have selected more than 45 Power meters! Please check again!");
        return;
    }
    uint8_t ids[MAX_METERS] = {};
    uint8_t n = 0;
    for (int i = 0; i < kMeterIds; ++i) {
        if (CheckListBox_PMIDs.checked(i)) ids[n++] = static_cast<uint8_t>(i);
    }
    // With no box checked, n is 0 and an empty list is sent.
    const int r = pm().SetPMIDs(BoardID, n, ids);
    if (r != 0) {
        forms::ShowMessage(formatted("Error : %d", r));
    } else {
        forms::ShowMessage("Set New Power Meter OK! \n You need to reset the firmware to make the change enable!!");
    }
}

}  // namespace velquor
