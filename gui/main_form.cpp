// The main window's handlers: start-up listing, board choice, activation, the gateway buttons,
// the dialogs, the meter choice and closing.
#include "main_form.h"

#include "advanced_parameter_form.h"
#include "formatted_text.h"
#include "information_form.h"
#include "main_state.h"
#include "meter_api.h"
#include "platform.h"

namespace velquor {

TForm_Velquor* Form_Velquor = nullptr;

namespace {
// Maps the handler names in the main layout to member functions, including the two timer ticks.
const forms::Handlers<TForm_Velquor>& handlers() {
    static const forms::Handlers<TForm_Velquor> table = {
        {"FormShow", &TForm_Velquor::FormShow},
        {"FormClose", &TForm_Velquor::FormClose},
        {"ComboBox_BoardIDChange", &TForm_Velquor::ComboBox_BoardIDChange},
        {"SpeedButton_ActiveBoardClick", &TForm_Velquor::SpeedButton_ActiveBoardClick},
        {"SpeedButton_ResetFirmwareClick", &TForm_Velquor::SpeedButton_ResetFirmwareClick},
        {"SpeedButton_StartAutoRespClick", &TForm_Velquor::SpeedButton_StartAutoRespClick},
        {"SpeedButton_StopAutoRespClick", &TForm_Velquor::SpeedButton_StopAutoRespClick},
        {"SpeedButton_InformationClick", &TForm_Velquor::SpeedButton_InformationClick},
        {"SpeedButton_AdvancedParameterClick", &TForm_Velquor::SpeedButton_AdvancedParameterClick},
        {"ListView_AllMeterChange", &TForm_Velquor::ListView_AllMeterChange},
        {"Timer1Timer", &TForm_Velquor::Timer1Timer},
        {"Timer2Timer", &TForm_Velquor::Timer2Timer},
    };
    return table;
}

// The language source can be replaced through setLanguageQuery, and it is read once, in the
// constructor.
LanguageQuery languageQuery = &plat::systemDefaultLanguageId;

// Primary language 0x04 is Chinese, whatever the sub-language.
constexpr uint16_t kPrimaryChinese = 0x04;
}  // namespace

TForm_Velquor::TForm_Velquor() : FormOf(mainFormLayout(), handlers()) {
    Form_Velquor = this;
    // The low 10 bits of a Windows language ID are the primary language; for example 0x0804 gives
    // 0x04 (Chinese labels) and 0x0409 gives 0x09 (English labels).
    const uint16_t primary = languageQuery() & 0x3FF;
    EnglishLabels = primary == kPrimaryChinese ? 0 : 1;
}

// A null query restores the system default, so languageQuery is never a null function pointer.
void setLanguageQuery(LanguageQuery query) { languageQuery = query ? query : &plat::systemDefaultLanguageId; }

void TForm_Velquor::FormShow() {
    uint8_t count = 0;
    pm().TotalTarvikBoard(&count, BoardSwitchNos);
    if (count > 16) count = 16;   // room for one entry per switch number
    Edit_TotalBoard.setText(std::to_string(count));
    ComboBox_BoardID.items().clear();
    for (int i = 0; i < count; ++i) ComboBox_BoardID.items().add(std::to_string(BoardSwitchNos[i]));
    // When no board is found the combo box stays empty and BoardID keeps its previous value.
    if (count >= 1) {
        ComboBox_BoardID.setItemIndex(0);
        BoardID = BoardSwitchNos[0];
    }
}

void TForm_Velquor::ComboBox_BoardIDChange() {
    const int i = ComboBox_BoardID.itemIndex();
    // The bound of 16 matches the cap applied in FormShow.
    if (i >= 0 && i < 16) BoardID = BoardSwitchNos[i];
}

void TForm_Velquor::SpeedButton_ActiveBoardClick() {
    if (ComboBox_BoardID.itemIndex() < 0) {
        forms::ShowMessage("Please select BoardID first");
        return;
    }
    // An activation error is reported, yet the buttons are still enabled and both timers started.
    const int rc = pm().ActiveBoard(BoardID);
    if (rc != 0) forms::ShowMessage(formatted("ActiveBoard Error(%d)", rc));
    // A one-second pause, blocking the UI thread, between activation and reading the meter list.
    plat::sleep(1000);
    SpeedButton_ActiveBoard.setEnabled(false);
    SpeedButton_ResetFirmware.setEnabled(true);
    SpeedButton_StartAutoResp.setEnabled(true);
    SpeedButton_StopAutoResp.setEnabled(true);
    SpeedButton_Information.setEnabled(true);
    SpeedButton_AdvancedParameter.setEnabled(true);
    pm().GetPMIDs(BoardID, &PMIDCount, PMIDList);
    // Clearing the list makes the next Timer2 tick rebuild it from the new PMIDList.
    ListView_AllMeter.clear();
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
}

void TForm_Velquor::SpeedButton_ResetFirmwareClick() {
    pm().ResetFirmware(BoardID);
    ListView_AllMeter.clear();
    // Timer1 is held off through the reset and the pause, so no readings are requested until the
    // new meter list has been read.
    Timer1.setEnabled(false);
    plat::sleep(1000);
    pm().GetPMIDs(BoardID, &PMIDCount, PMIDList);
    Timer1.setEnabled(true);
}

void TForm_Velquor::SpeedButton_StartAutoRespClick() { pm().StartAutoResp(BoardID); }

void TForm_Velquor::SpeedButton_StopAutoRespClick() { pm().StopAutoResp(BoardID); }

// Form_Information is set by that dialog's constructor, so the dialog must exist before this
// button is clicked.
void TForm_Velquor::SpeedButton_InformationClick() { Form_Information->showModal(); }

void TForm_Velquor::SpeedButton_AdvancedParameterClick() { Form_AdvancedParameter->showModal(); }

void TForm_Velquor::ListView_AllMeterChange() {
    // The index is narrowed to uint8_t, so -1 would become 255. That is never below the uint8_t
    // PMIDCount, and Timer1 then shows zero readings.
    SelectedPMIndex = static_cast<uint8_t>(ListView_AllMeter.selectedIndex());
}

// Closing the main window closes the currently chosen board.
void TForm_Velquor::FormClose() { pm().CloseBoard(BoardID); }

}  // namespace velquor
