// The gateway information dialog: firmware and library versions, the gateway's CAN baud rate,
// automatic-response time and meter list.
#pragma once

#include <cstdint>

#include "forms/forms.h"

namespace velquor {

class TForm_Information : public forms::FormOf<TForm_Information> {
public:
    TForm_Information();

    void FormActivate();
    void Button_SetBaudRateClick();
    void Button_SetAutoRespTimeClick();
    void CheckListBox_PMIDsClickCheck();
    void Button_SetPMIDsClick();

    forms::Edit& Edit_FirmwareVer = component<forms::Edit>("Edit_FirmwareVer");
    forms::Edit& Edit_DLLVer = component<forms::Edit>("Edit_DLLVer");
    forms::ComboBox& ComboBox_BaudRate = component<forms::ComboBox>("ComboBox_BaudRate");
    forms::Edit& Edit_AutoRespTime = component<forms::Edit>("Edit_AutoRespTime");
    forms::CheckListBox& CheckListBox_PMIDs = component<forms::CheckListBox>("CheckListBox_PMIDs");
    forms::Label& Label_MeterCount = component<forms::Label>("Label_MeterCount");

private:
    void showMeterCount();
};

const forms::FormLayout& informationFormLayout();

// The number of checked meter IDs as the dialog tracks it.
extern uint8_t SelectedPMCount;

extern TForm_Information* Form_Information;

}  // namespace velquor
