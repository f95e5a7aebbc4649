// The advanced parameter dialog's handlers: each meter operation is a request and a fetch joined
// by fixed pauses and one repeat of a failed fetch.
#include "advanced_parameter_form.h"

#include "entry_number.h"
#include "formatted_text.h"
#include "main_state.h"
#include "meter_api.h"
#include "platform.h"

namespace velquor {

// Points at the most recently constructed dialog, since the constructor overwrites it; it stays
// nullptr until one is built.
TForm_AdvancedParameter* Form_AdvancedParameter = nullptr;

namespace {

// Maps each handler name used by advancedParameterFormLayout (onActivate, onClick, onClose) to its
// member function, so these strings have to match the layout's names character for character. The
// function-local static builds the table once, on first call.
const forms::Handlers<TForm_AdvancedParameter>& handlers() {
    static const forms::Handlers<TForm_AdvancedParameter> table = {
        {"FormActivate", &TForm_AdvancedParameter::FormActivate},
        {"SpeedButton_ReadPMFirmwareVerClick", &TForm_AdvancedParameter::SpeedButton_ReadPMFirmwareVerClick},
        {"SpeedButton_ReadRatioClick", &TForm_AdvancedParameter::SpeedButton_ReadRatioClick},
        {"SpeedButton_WriteRatioClick", &TForm_AdvancedParameter::SpeedButton_WriteRatioClick},
        {"SpeedButton_ChangePMIDClick", &TForm_AdvancedParameter::SpeedButton_ChangePMIDClick},
        {"FormClose", &TForm_AdvancedParameter::FormClose},
    };
    return table;
}

const char* const kCaption = "Pellorin";
constexpr unsigned kErrorFlags = MB_OK | MB_ICONERROR;
constexpr unsigned kResultFlags = MB_OK | MB_ICONINFORMATION;
// Yes/No box: confirmed() compares the result with IDYES, so any other answer counts as a refusal.
constexpr unsigned kConfirmFlags = MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST;
// The meter answers a request only after its delay.
constexpr uint32_t kFetchPause = 500;
// The largest uint16_t value, so the casts at the end of ratioEntries never wrap.
constexpr int32_t kLargestRatio = 65535;

}  // namespace

// Builds the components from the shared layout and handler table, then records this object in
// Form_AdvancedParameter.
TForm_AdvancedParameter::TForm_AdvancedParameter() : FormOf(advancedParameterFormLayout(), handlers()) {
    Form_AdvancedParameter = this;
}

void TForm_AdvancedParameter::errorBox(const std::string& text) { forms::messageBox(this, text, kCaption, kErrorFlags); }

void TForm_AdvancedParameter::resultBox(const char* text) { forms::messageBox(this, text, kCaption, kResultFlags); }

bool TForm_AdvancedParameter::confirmed(const char* text) {
    return forms::messageBox(this, text, kCaption, kConfirmFlags) == IDYES;
}

// FormActivate filled the combo from PMIDList in the same order, so item i stands for PMIDList[i].
// No selection (-1) or an index at or past PMIDCount returns false and leaves id unwritten.
bool TForm_AdvancedParameter::selectedMeter(uint8_t& id) const {
    const int i = ComboBox_PMIDs.itemIndex();
    if (i < 0 || i >= PMIDCount) return false;
    id = PMIDList[i];
    return true;
}

// Only the fetch is repeated; a failed request ends at once. Both pauses run on the calling
// thread, so a double fetch failure blocks for two pauses. Each failure text is a printf format
// whose one %d receives the nonzero code.
bool TForm_AdvancedParameter::requestAndFetch(const std::function<int()>& request,
                                              const std::string& requestFailure,
                                              const std::function<int()>& fetch,
                                              const std::string& fetchFailure) {
    int r = request();
    if (r != 0) {
        errorBox(formatted(requestFailure.c_str(), r));
        return false;
    }
    plat::sleep(kFetchPause);
    r = fetch();
    if (r != 0) {
        // The box reports the second fetch's code; the first one's code is dropped.
        plat::sleep(kFetchPause);
        r = fetch();
        if (r != 0) {
            errorBox(formatted(fetchFailure.c_str(), r));
            return false;
        }
    }
    return true;
}

// Rebuilds the meter list whenever the form becomes the active one. Items show the ID in hex and
// decimal, e.g. 0x05 gives "0x05 (05 Dec)".
void TForm_AdvancedParameter::FormActivate() {
    ComboBox_PMIDs.items().clear();
    // With no meters the list stays empty and the reset below is skipped, so earlier readings stay
    // on screen.
    if (PMIDCount == 0) return;
    // Stops at MAX_METERS even if PMIDCount is larger, so the combo can hold fewer items than
    // PMIDCount.
    for (int i = 0; i < PMIDCount && i < MAX_METERS; ++i) {
        ComboBox_PMIDs.items().add(formatted("0x%02X (%02d Dec)", PMIDList[i], PMIDList[i]));
    }
    // Selects the first meter and clears the old readings, so values read for an earlier meter are
    // not shown beside a new selection.
    ComboBox_PMIDs.setItemIndex(0);
    Label_PMFirmwareVer.setCaption("No Information");
    Edit_MeterRatio.setText("");
    Edit_PTRatio.setText("");
    Edit_CTRatio.setText("");
}

void TForm_AdvancedParameter::SpeedButton_ReadPMFirmwareVerClick() {
    uint8_t id;
    if (!selectedMeter(id)) return;
    uint16_t version = 0;
    // The id is formatted first and "%d" is appended afterwards, so the text handed on still holds
    // one %d for requestAndFetch's error code.
    const bool ok = requestAndFetch(
        [&] { return pm().GetPMFirmVerCMD(BoardID, id); },
        formatted("Getting Firmware Version Command from Power Meter(ID = 0x%02X) Error : ", id) + "%d",
        [&] { return pm().GetPMFirmVerValue(BoardID, id, &version); },
        formatted("Getting Firmware Version Value from Power Meter(ID = 0x%02X) Error : ", id) + "%d");
    // Shows the version as four zero-padded decimal digits plus ".0", e.g. 12 becomes "   0012.0".
    if (ok) Label_PMFirmwareVer.setCaption(formatted("   %04d.0", version));
}

void TForm_AdvancedParameter::SpeedButton_ReadRatioClick() {
    uint8_t id;
    if (!selectedMeter(id)) return;
    uint16_t meter = 0, pt = 0, ct = 0;
    const bool ok = requestAndFetch(
        [&] { return pm().GetRatioCMD(BoardID, id); },
        formatted("Getting Meter Ratio Command from Power Meter(ID = 0x%02X) Error : ", id) + "%d",
        [&] { return pm().GetRatioValue(BoardID, id, &meter, &pt, &ct); },
        formatted("Getting Meter Ratio Value from Power Meter(ID = 0x%02X) Error : ", id) + "%d");
    // On failure the three entries keep whatever they held before.
    if (!ok) return;
    Edit_MeterRatio.setText(std::to_string(meter));
    Edit_PTRatio.setText(std::to_string(pt));
    Edit_CTRatio.setText(std::to_string(ct));
}

// Runs three passes over Meter, PT and CT in that order: every entry must parse, then every entry
// must be non-negative, then every entry must be at most 65535. The first failing entry gets the
// box. The outputs are written only when all pass. Zero is accepted. For example, "abc" fails the
// first pass, "-5" fails the second quoting -5, and "70000" fails the third.
bool TForm_AdvancedParameter::ratioEntries(uint16_t& meter, uint16_t& pt, uint16_t& ct) {
    struct Entry {
        const forms::Edit* edit;
        const char* notNumber;
        const char* notPositive;
        int32_t value;
    };
    Entry entries[3] = {
        {&Edit_MeterRatio, "The Meter Ratio ( %s ) is not a correct number. \r\n Please check again!!",
         "The Meter Ratio ( %d ) is not a postive number. \r\n Please check again!!", 0},
        {&Edit_PTRatio, "The PT Ratio ( %s ) is not a correct number. \r\n Please check again!!",
         "The PT Ratio ( %d ) is not a postive number. \r\n Please check again!!", 0},
        {&Edit_CTRatio, "The CT Ratio ( %s ) is not a correct number. \r\n Please check again!!",
         "The CT Ratio ( %d ) is not a postive number. \r\n Please check again!!", 0},
    };
    for (Entry& e : entries) {
        if (!parseInt32(e.edit->text(), e.value)) {
            errorBox(formatted(e.notNumber, e.edit->text().c_str()));
            return false;
        }
    }
    for (const Entry& e : entries) {
        if (e.value < 0) {
            errorBox(formatted(e.notPositive, e.value));
            return false;
        }
    }
    // A ratio travels as 16 bits: a larger one is refused rather than cut.
    for (const Entry& e : entries) {
        // An over-large value reuses the "not a correct number" text, which quotes the entry as
        // typed.
        if (e.value > kLargestRatio) {
            errorBox(formatted(e.notNumber, e.edit->text().c_str()));
            return false;
        }
    }
    meter = static_cast<uint16_t>(entries[0].value);
    pt = static_cast<uint16_t>(entries[1].value);
    ct = static_cast<uint16_t>(entries[2].value);
    return true;
}

// The confirmation comes before the entries are checked, so a bad entry shows its error only after
// Yes. response is filled by the fetch, but success rests only on the returned codes.
void TForm_AdvancedParameter::SpeedButton_WriteRatioClick() {
    uint8_t id;
    if (!selectedMeter(id)) return;
    if (!confirmed("This will change the Meter , PT and CT ratio of the Power Meter to the new values.  \n"
                   "Do you really do it?")) {
        return;
    }
    uint16_t meter, pt, ct;
    if (!ratioEntries(meter, pt, ct)) return;
    int32_t response = 0;
    const bool ok = requestAndFetch(
        [&] { return pm().SetRatioCMD(BoardID, id, meter, pt, ct); },
        formatted("Setting the  Meter , PT and CT ratio of the Power Meter ID(0x%02X) Command Error : ", id) + "%d",
        [&] { return pm().SetRatioResp(BoardID, id, &response); },
        formatted("Setting the  Meter , PT and CT ratio of the Power Meter ID(0x%02X) Response Error : ", id) + "%d");
    if (ok) resultBox("The Meter, PT and CT ratio have been changed successfully!");
}

// The IDs come from the second page's combos, not from PMIDList. Those combos list 0x00 to 0xFF in
// order, so an item's index is its ID (index 26 means 0x1A), and the cast to uint8_t cannot wrap.
// Equal old and new IDs are not refused.
void TForm_AdvancedParameter::SpeedButton_ChangePMIDClick() {
    const int oldIndex = ComboBox_OldPMID.itemIndex();
    const int newIndex = ComboBox_NewPMID.itemIndex();
    if (oldIndex < 0 || newIndex < 0) return;
    const auto oldId = static_cast<uint8_t>(oldIndex);
    const auto newId = static_cast<uint8_t>(newIndex);
    if (!confirmed("This will change the software ID of the Power Meter to new ID value.  \nDo you really do it?")) {
        return;
    }
    int32_t response = 0;
    // The request names both IDs, while the response is fetched from newId.
    const bool ok = requestAndFetch(
        [&] { return pm().SetNewPMIDCMD(BoardID, oldId, newId); },
        formatted("Changing the Power Meter Command from old ID(0x%02X) to new ID(0x%02X) Error : ", oldId, newId) + "%d",
        [&] { return pm().SetNewPMIDResp(BoardID, newId, &response); },
        formatted("Changing the Power Meter Response from old ID(0x%02X) to new ID(0x%02X) Error : ", oldId, newId) + "%d");
    if (ok) resultBox("The ID have been changed successfully!");
}

// Setting mrOk is what ends a modal run of this dialog (see Backend::runModal).
void TForm_AdvancedParameter::FormClose() { setModalResult(forms::mrOk); }

}  // namespace velquor
