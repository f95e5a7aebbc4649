// The advanced parameter dialog: a listed meter's firmware version and its meter, PT and CT
// ratios (first page), and the change of a meter's ID (second page).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "forms/forms.h"

namespace velquor {

class TForm_AdvancedParameter : public forms::FormOf<TForm_AdvancedParameter> {
public:
    TForm_AdvancedParameter();

    void FormActivate();
    void SpeedButton_ReadPMFirmwareVerClick();
    void SpeedButton_ReadRatioClick();
    void SpeedButton_WriteRatioClick();
    void SpeedButton_ChangePMIDClick();
    void FormClose();

    forms::ComboBox& ComboBox_PMIDs = component<forms::ComboBox>("ComboBox_PMIDs");
    forms::Edit& Edit_MeterRatio = component<forms::Edit>("Edit_MeterRatio");
    forms::Edit& Edit_PTRatio = component<forms::Edit>("Edit_PTRatio");
    forms::Edit& Edit_CTRatio = component<forms::Edit>("Edit_CTRatio");
    forms::Label& Label_PMFirmwareVer = component<forms::Label>("Label_PMFirmwareVer");
    forms::ComboBox& ComboBox_OldPMID = component<forms::ComboBox>("ComboBox_OldPMID");
    forms::ComboBox& ComboBox_NewPMID = component<forms::ComboBox>("ComboBox_NewPMID");

private:
    // The selected meter of the first page; false when none is listed.
    bool selectedMeter(uint8_t& id) const;
    // Request, 500 ms, fetch, and once more after 500 ms when the fetch failed. Shows the failure
    // box and returns false, or returns true on success.
    bool requestAndFetch(const std::function<int()>& request, const std::string& requestFailure,
                         const std::function<int()>& fetch, const std::string& fetchFailure);
    bool confirmed(const char* text);
    void errorBox(const std::string& text);
    void resultBox(const char* text);
    bool ratioEntries(uint16_t& meter, uint16_t& pt, uint16_t& ct);
};

const forms::FormLayout& advancedParameterFormLayout();

extern TForm_AdvancedParameter* Form_AdvancedParameter;

}  // namespace velquor
