// The program's three windows on the headless backend and the virtual clock, over the fake
// power-meter library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advanced_parameter_form.h"
#include "fake_meter_api.h"
#include "forms/forms.h"
#include "forms/headless/headless_backend.h"
#include "information_form.h"
#include "main_form.h"
#include "main_state.h"
#include "program.h"
#include "program_pictures.h"
#include "virtual_clock.h"

namespace velquortest {

using Call = FakeMeterApi::Call;
using Strings = std::vector<std::string>;

// The system default language the next main window sees.
void setLanguage(uint16_t languageId);

class VelquorTest : public ::testing::Test {
protected:
    VelquorTest() {
        velquor::resetMainState();
        velquor::SelectedPMCount = 0;
        setLanguage(0x0409);
        velquor::setMeterApi(fake.api());
        velquor::installJpegDecoder();
        velquor::installBuiltInPictures();
    }

    // Creates the windows as the program does and shows the main window.
    void start() {
        velquor::createWindows(app);
        main().show();
    }
    // Start, activate the first board and let the first list tick run.
    void startActivated(std::vector<uint8_t> ids) {
        fake.boards = {1};
        fake.meterIds = std::move(ids);
        start();
        main().SpeedButton_ActiveBoard.click();
        backend.advance(200);
    }

    velquor::TForm_Velquor& main() { return *velquor::Form_Velquor; }
    velquor::TForm_Information& information() { return *velquor::Form_Information; }
    velquor::TForm_AdvancedParameter& advanced() { return *velquor::Form_AdvancedParameter; }

    Strings messageTexts() const {
        Strings out;
        for (const auto& m : backend.messages()) out.push_back(m.text);
        return out;
    }
    Strings listCaptions() {
        Strings out;
        for (int i = 0; i < main().ListView_AllMeter.count(); ++i) out.push_back(main().ListView_AllMeter.item(i).caption);
        return out;
    }
    std::vector<int> listImages() {
        std::vector<int> out;
        for (int i = 0; i < main().ListView_AllMeter.count(); ++i) out.push_back(main().ListView_AllMeter.item(i).imageIndex);
        return out;
    }
    const Strings& pane(int n) { return main().component<forms::Memo>("Memo" + std::to_string(n)).lines().strings(); }

    plat::VirtualClock clock{0};
    plat::ScopedClock scopedClock{clock};
    forms::headless::HeadlessBackend backend{clock, "C:\\Ostrane\\Velquor.exe"};
    forms::Application app{backend};
    FakeMeterApi fake;
};

}  // namespace velquortest
