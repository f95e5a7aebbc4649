// A headless application on the virtual clock with one test window whose handlers write what
// happened into a log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "forms/headless/headless_backend.h"
#include "virtual_clock.h"

namespace formstest {

const forms::FormLayout& testLayout();

// FormOf is given the class itself as its argument, so the handler table can hold pointers to
// TestForm members.
class TestForm : public forms::FormOf<TestForm> {
public:
    TestForm();

    void FormShow() { log.push_back("show"); }
    void FormActivate() { log.push_back("activate"); }
    void FormClose() { log.push_back("close"); }
    void ButtonClick() { log.push_back("click"); }
    // The index is read when the event fires, so the log shows the value after the change.
    void ComboChange() { log.push_back("combo " + std::to_string(Combo.itemIndex())); }
    void ListChange() { log.push_back("list " + std::to_string(List.selectedIndex())); }
    // This relies on the check list box making the toggled item current before it fires, so i is
    // the toggled item.
    void ChecksClickCheck() {
        const int i = Checks.itemIndex();
        log.push_back("check " + std::to_string(i) + (Checks.checked(i) ? " on" : " off"));
    }
    // The tick count comes from the fixture's virtual clock. The optional onFast hook lets a test
    // act inside a tick.
    void FastTimer() { log.push_back("fast " + std::to_string(plat::tickCount())); if (onFast) onFast(); }
    void SlowTimer() { log.push_back("slow " + std::to_string(plat::tickCount())); if (onSlow) onSlow(); }

    std::vector<std::string> log;
    std::function<void()> onFast, onSlow;

    // These references are bound after the base constructor, once the components exist, and are
    // looked up by their layout names.
    forms::Edit& Edit1 = component<forms::Edit>("Edit1");
    forms::ComboBox& Combo = component<forms::ComboBox>("Combo");
    forms::ListView& List = component<forms::ListView>("List");
    forms::CheckListBox& Checks = component<forms::CheckListBox>("Checks");
    forms::Timer& Fast = component<forms::Timer>("Fast");
    forms::Timer& Slow = component<forms::Timer>("Slow");
};

// Members are built in declaration order, clock, scopedClock, backend and then app, and destroyed
// in reverse. Forms built in a test body come after app.
class FormsTest : public ::testing::Test {
protected:
    plat::VirtualClock clock{0};
    plat::ScopedClock scopedClock{clock};
    forms::headless::HeadlessBackend backend{clock, "C:\\Program Files\\Demo\\VELQUOR.EXE"};
    forms::Application app{backend};
};

}  // namespace formstest
