// The main window: board choice and activation, the gateway buttons, the meter list and the four
// reading panes (refreshed by its two timers, live_display.cpp).
#pragma once

#include <cstdint>

#include "forms/forms.h"

namespace velquor {

class TForm_Velquor : public forms::FormOf<TForm_Velquor> {
public:
    TForm_Velquor();

    void FormShow();
    void FormClose();
    void ComboBox_BoardIDChange();
    void SpeedButton_ActiveBoardClick();
    void SpeedButton_ResetFirmwareClick();
    void SpeedButton_StartAutoRespClick();
    void SpeedButton_StopAutoRespClick();
    void SpeedButton_InformationClick();
    void SpeedButton_AdvancedParameterClick();
    void ListView_AllMeterChange();
    void Timer1Timer();
    void Timer2Timer();

    forms::SpeedButton& SpeedButton_ActiveBoard = component<forms::SpeedButton>("SpeedButton_ActiveBoard");
    forms::SpeedButton& SpeedButton_ResetFirmware = component<forms::SpeedButton>("SpeedButton_ResetFirmware");
    forms::SpeedButton& SpeedButton_StartAutoResp = component<forms::SpeedButton>("SpeedButton_StartAutoResp");
    forms::SpeedButton& SpeedButton_StopAutoResp = component<forms::SpeedButton>("SpeedButton_StopAutoResp");
    forms::SpeedButton& SpeedButton_Information = component<forms::SpeedButton>("SpeedButton_Information");
    forms::SpeedButton& SpeedButton_AdvancedParameter =
        component<forms::SpeedButton>("SpeedButton_AdvancedParameter");
    forms::Edit& Edit_TotalBoard = component<forms::Edit>("Edit_TotalBoard");
    forms::ComboBox& ComboBox_BoardID = component<forms::ComboBox>("ComboBox_BoardID");
    forms::ListView& ListView_AllMeter = component<forms::ListView>("ListView_AllMeter");
    forms::Image& Image_CANOK = component<forms::Image>("Image_CANOK");
    forms::Image& Image_CANFail = component<forms::Image>("Image_CANFail");
    forms::Timer& Timer1 = component<forms::Timer>("Timer1");
    forms::Timer& Timer2 = component<forms::Timer>("Timer2");
};

const forms::FormLayout& mainFormLayout();

extern TForm_Velquor* Form_Velquor;

// Where the main window's construction takes the system's default language from: the platform's
// GetSystemDefaultLangID unless tests install their own.
using LanguageQuery = uint16_t (*)();
void setLanguageQuery(LanguageQuery query);

}  // namespace velquor
