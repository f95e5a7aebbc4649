// The tab order of a form, and what Tab, Shift+Tab, Ctrl+Tab and Ctrl+Shift+Tab do on it.
#include "forms_fixture.h"

namespace formstest {
namespace {

using namespace forms;
using Names = std::vector<std::string>;

// Stops of every kind among controls that are none (a label, a speed button, a picture, hidden
// and disabled edits, an edit in a disabled group), declared out of their tab order: a page
// control before its pages' controls, a group's button after the memo that follows the group.
// The page control's second page holds a stop behind a picture, its third none.
class KeysForm : public FormOf<KeysForm> {
public:
    KeysForm() : FormOf(layout(), {}) {}

private:
    static const FormLayout& layout() {
        static const FormLayout l = form("Form_Keys").caption("Keys").outerSize(400, 400).controls({
            pageControl("Pages").at(0, 250, 400, 150),
            tabSheet("Sheet1").in("Pages").caption("One"),
            tabSheet("Sheet2").in("Pages").caption("Two"),
            tabSheet("Sheet3").in("Pages").caption("Three"),
            label("Label1").at(8, 8).caption("Total : "),
            edit("Edit1").at(60, 6, 65, 21),
            speedButton("Speed").at(130, 6, 20, 20),
            groupBox("Group").at(8, 40, 200, 100),
            memo("Memo1").at(220, 40, 100, 60),
            button("InGroup").in("Group").at(8, 20, 80, 25),
            edit("Hidden").in("Group").at(8, 50, 65, 21).hidden(),
            edit("Disabled").at(220, 110, 65, 21).disabled(),
            groupBox("Off").at(300, 8, 90, 30).disabled(),
            edit("InOff").in("Off").at(4, 4, 60, 21),
            listView("List").at(8, 150, 100, 90),
            checkListBox("Checks").at(120, 150, 100, 90),
            okButton("BitBtn1").at(300, 150, 75, 25),
            edit("OnFirst").in("Sheet1").at(8, 8, 65, 21),
            image("Picture").in("Sheet2").at(8, 8, 20, 20),
            comboBox("OnSecond").in("Sheet2").at(8, 40, 65, 21),
            label("OnThird").in("Sheet3").at(8, 8).caption("Nothing to focus"),
        });
        return l;
    }
};

std::string nameOf(const Control* c) { return c ? c->name() : "none"; }

TEST_F(FormsTest, TabGoesRoundTheStopsDepthFirstInLayoutOrder) {
    KeysForm f;
    f.show();
    const Names stops = {"Pages", "OnFirst", "Edit1", "InGroup", "Memo1", "List", "Checks", "BitBtn1"};
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
        Names expected = stops;
        if (shift) expected.assign(stops.rbegin(), stops.rend());
        expected.push_back(expected.front());   // and round
        Names seen;
        Control* focused = nullptr;
        for (size_t i = 0; i < expected.size(); ++i) {
            focused = pressTab(f, focused, shift, false);
            seen.push_back(nameOf(focused));
        }
        EXPECT_EQ(seen, expected);
    }
    // From the form itself, or from a control that is no stop (a clicked speed button).
    EXPECT_EQ(nameOf(pressTab(f, &f, false, false)), "Pages");
    EXPECT_EQ(nameOf(pressTab(f, &f.component<SpeedButton>("Speed"), false, false)), "InGroup");
    EXPECT_EQ(nameOf(pressTab(f, &f.component<SpeedButton>("Speed"), true, false)), "Edit1");
}

TEST_F(FormsTest, CtrlTabTurnsThePageAroundTheFocus) {
    KeysForm f;
    f.show();
    auto& pages = f.component<PageControl>("Pages");
    const struct {
        const char* focused;
        bool shift;
        int page;            // shown afterwards
        const char* focus;   // afterwards
    } steps[] = {
        {"Pages", false, 1, "Pages"},         // on the tabs the focus stays
        {"OnSecond", true, 0, "OnFirst"},     // the new page's first stop takes it from the page that went
        {"OnFirst", true, 2, "Pages"},        // round to the last page, which has no stop
        {"Pages", false, 0, "Pages"},         // and round to the first
        {"OnFirst", false, 1, "OnSecond"},
        {"Edit1", false, 1, "none"},          // outside the page control nothing turns
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.shift ? "Ctrl+Shift+Tab on " : "Ctrl+Tab on ") + s.focused);
        Control* focus = pressTab(f, &f.component<Control>(s.focused), s.shift, true);
        EXPECT_EQ(pages.activePageIndex(), s.page);
        EXPECT_EQ(nameOf(focus), s.focus);
    }
    // Tab from the tabs goes into the page that shows.
    EXPECT_EQ(nameOf(pressTab(f, &pages, false, false)), "OnSecond");
}

}  // namespace
}  // namespace formstest
