/*
 * Builds the one window layout shared by every TestForm and binds the handler names used in that
 * layout to TestForm's member functions. The layout names each event's handler as a string, and
 * the kHandlers map turns that string into a member pointer when FormOf builds the form.
 */
#include "forms_fixture.h"

namespace formstest {

using namespace forms;

// The function-local static is built on the first call and shared by every TestForm afterwards.
const FormLayout& testLayout() {
    static const FormLayout layout =
        form("Form_Test")
            .caption("Test window")
            .outerSize(400, 300)
            .centredOnScreen()
            .dialogBorder()
            .font("MS Sans Serif", 11)
            .onShow("FormShow")
            .onActivate("FormActivate")
            .onClose("FormClose")
            .controls({
                label("Label1").at(8, 8).caption("Total : "),
                edit("Edit1").at(60, 6, 65, 21).text("0").readOnly().color(clLime).bold().textColor(clBlack),
                comboBox("Combo").at(60, 30, 65, 21).items({"3", "7"}).selected(0).onChange("ComboChange"),
                imageList("Icons").imageSize(16, 16).pictures({"grey", "green"}),
                listView("List").at(8, 60, 133, 200).column("Power Meter", 110).images("Icons")
                    .readOnly().color(clSkyBlue).fontSize(16).onChange("ListChange"),
                groupBox("Group").at(150, 60, 200, 100).caption("Ratios").color(fromRgb(0xCCCCFF)),
                button("Button1").in("Group").at(10, 20, 80, 25).caption("Read").onClick("ButtonClick"),
                label("InGroup").in("Group").at(10, 50).caption("Units : 1"),
                checkListBox("Checks").at(150, 170, 200, 100).columns(4).itemHeight(20)
                    .items({"ID = 0x00", "ID = 0x01", "ID = 0x02"}).onClickCheck("ChecksClickCheck"),
                okButton("BitBtn1").at(300, 270, 75, 25),
                timer("Fast").interval(10).onTimer("FastTimer"),
                timer("Slow").interval(200).disabled().onTimer("SlowTimer"),
            });
    return layout;
}

namespace {
// Each key must equal a name passed to an on... call in testLayout(), since the names are the only
// link between a layout's events and these members.
const Handlers<TestForm> kHandlers = {
    {"FormShow", &TestForm::FormShow},
    {"FormActivate", &TestForm::FormActivate},
    {"FormClose", &TestForm::FormClose},
    {"ButtonClick", &TestForm::ButtonClick},
    {"ComboChange", &TestForm::ComboChange},
    {"ListChange", &TestForm::ListChange},
    {"ChecksClickCheck", &TestForm::ChecksClickCheck},
    {"FastTimer", &TestForm::FastTimer},
    {"SlowTimer", &TestForm::SlowTimer},
};
}  // namespace

// Every form is built from the same layout, so two TestForms have separate components with
// identical names.
TestForm::TestForm() : FormOf(testLayout(), kHandlers) {}

}  // namespace formstest
