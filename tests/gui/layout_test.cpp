/*
 * Tests how the forms layer builds windows from declarative layouts. TestForm comes from the
 * fixture. PaneForm is a minimal FormOf subclass that takes any FormLayout with an empty second
 * argument, so a test can write its layout inline with form(...).controls(...). The tests check
 * four things: each control gets its declared properties, name lookups respect the control's kind,
 * a page control shows one page at a time, and a faulty layout throws std::logic_error when the
 * form is constructed rather than later.
 */
#include <cstdio>

#include "forms_fixture.h"

namespace formstest {
namespace {

using namespace forms;

// Every expected value here comes from TestForm's layout, so a change to that layout must be
// repeated in these checks.
TEST_F(FormsTest, LayoutGivesEveryControlItsProperties) {
    TestForm f;
    EXPECT_EQ(f.caption(), "Test window");
    EXPECT_EQ(f.borderStyle(), BorderStyle::Dialog);
    EXPECT_EQ(f.position(), FormPosition::ScreenCenter);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.width(), 400);

    // component<T>(name) returns a reference; as the next test shows, it throws std::logic_error
    // when the name exists but the kind differs.
    auto& label = f.component<Label>("Label1");
    EXPECT_EQ(label.caption(), "Total : ");
    EXPECT_TRUE(label.autoSize());
    EXPECT_EQ(label.font().height, 11);
    EXPECT_EQ(label.font().name, "MS Sans Serif");

    EXPECT_EQ(f.Edit1.text(), "0");
    EXPECT_TRUE(f.Edit1.readOnly());
    EXPECT_EQ(f.Edit1.color(), clLime);
    EXPECT_TRUE(f.Edit1.font().bold);
    EXPECT_EQ(f.Edit1.font().color, clBlack);
    EXPECT_EQ(f.Edit1.left(), 60);
    EXPECT_EQ(f.Edit1.height(), 21);

    EXPECT_EQ(f.Combo.items().count(), 2);
    EXPECT_EQ(f.Combo.itemIndex(), 0);
    EXPECT_EQ(f.Combo.text(), "3");

    EXPECT_EQ(f.List.font().height, 16);
    ASSERT_EQ(f.List.columns().size(), 1u);
    EXPECT_EQ(f.List.columns()[0].caption, "Power Meter");
    EXPECT_EQ(f.List.columns()[0].width, 110);
    // The list view's image list is compared by pointer with the form's "Icons" component, so it
    // must refer to that same object, not a copy of it.
    EXPECT_EQ(f.List.images(), f.find<ImageList>("Icons"));
    EXPECT_EQ(f.List.color(), clSkyBlue);

    auto& button = f.component<Button>("Button1");
    // Button1 was placed inside the group box, so the group box is its parent(), not the form.
    EXPECT_EQ(button.parent(), f.find<GroupBox>("Group"));
    EXPECT_EQ(f.component<GroupBox>("Group").color(), 0xFFCCCCu);
    // InGroup sets no colour and takes its parent's 0xFFCCCC, while Label1, which sits on the
    // form, gets clBtnFace.
    EXPECT_EQ(f.component<Label>("InGroup").color(), 0xFFCCCCu);   // the parent's until set
    EXPECT_EQ(label.color(), clBtnFace);

    EXPECT_EQ(f.Checks.columns(), 4);
    EXPECT_EQ(f.Checks.itemHeight(), 20);
    // Item indexes are zero-based, so index 2 holds "ID = 0x02".
    EXPECT_EQ(f.Checks.items()[2], "ID = 0x02");
    EXPECT_FALSE(f.Checks.checked(2));

    auto& ok = f.component<BitBtn>("BitBtn1");
    EXPECT_EQ(ok.caption(), "OK");
    EXPECT_TRUE(ok.isDefault());
    EXPECT_EQ(ok.modalResult(), mrOk);

    EXPECT_TRUE(f.Fast.enabled());
    EXPECT_EQ(f.Fast.interval(), 10u);
    EXPECT_FALSE(f.Slow.enabled());
}

// There are three lookup styles. findComponent ignores kind. find<T> returns nullptr both for a
// wrong kind and for an absent name. component<T> throws on a wrong kind.
TEST_F(FormsTest, ComponentsAreFoundByNameAndKind) {
    TestForm f;
    EXPECT_EQ(f.findComponent("Edit1"), &f.Edit1);
    EXPECT_EQ(f.find<Label>("Edit1"), nullptr);
    EXPECT_EQ(f.findComponent("Edit2"), nullptr);
    EXPECT_THROW(f.component<Memo>("Edit1"), std::logic_error);
}

class PaneForm : public FormOf<PaneForm> {
public:
    explicit PaneForm(const FormLayout& layout) : FormOf(layout, {}) {}
};

TEST_F(FormsTest, PanesAreFoundByFormattedName) {
    PaneForm f(form("Panes").controls({memo("Memo1"), memo("Memo2"), memo("Memo3"), memo("Memo4")}));
    for (int g = 0; g < 4; ++g) {
        char name[16];
        // The name is built at run time as "Memo1" to "Memo4" from g + 1, so the lookup is
        // exercised with a computed string.
        std::snprintf(name, sizeof name, "Memo%d", g + 1);
        Memo* pane = f.find<Memo>(name);
        ASSERT_NE(pane, nullptr);
        // The pane is cleared first so it holds exactly the two lines added next.
        pane->lines().clear();
        pane->lines().add("V_" + std::string(1, static_cast<char>('a' + g)));
        pane->lines().add("I");
    }
    // text() joins lines with CR LF and adds nothing after the last line: Memo2 (g = 1) holds
    // "V_b" and "I".
    EXPECT_EQ(f.component<Memo>("Memo2").text(), "V_b\r\nI");
}

TEST_F(FormsTest, PageControlShowsOnePageAtATime) {
    PaneForm f(form("Pages").controls({
        pageControl("Pages1").fillParent(),
        tabSheet("Sheet1").in("Pages1").caption("First"),
        tabSheet("Sheet2").in("Pages1").caption("Second"),
        label("OnSecond").in("Sheet2").at(4, 4).caption("x"),
    }).clientSize(447, 413));
    auto& pages = f.component<PageControl>("Pages1");
    auto& onSecond = f.component<Label>("OnSecond");
    // Once the form is shown, the page control fills the 447-wide client area.
    f.show();
    EXPECT_EQ(pages.width(), 447);
    EXPECT_EQ(pages.pageCount(), 2);
    EXPECT_EQ(pages.activePageIndex(), 0);
    // Only page 0 is active, so a label on Sheet2 does not count as showing even though the form
    // is shown.
    EXPECT_FALSE(onSecond.showing());
    pages.setActivePageIndex(1);
    EXPECT_TRUE(onSecond.showing());
    // Activating page 1 hides page 0.
    EXPECT_FALSE(pages.page(0).visible());
}

TEST_F(FormsTest, FaultyLayoutsAreRefusedWhenTheFormIsCreated) {
    // In each layout the last control is the faulty one, and its name becomes the failure message
    // below.
    const std::vector<FormLayout> faulty = {
        form("F").controls({button("B").onClick("NoSuchHandler")}),
        form("F").controls({label("L").in("Nowhere")}),
        form("F").controls({label("L"), edit("L")}),
        form("F").controls({label("L").onClick("X")}),          // labels have no click here
        form("F").controls({tabSheet("T")}),                     // outside a page control
        form("F").controls({listView("V").images("Missing")}),
        form("F").controls({label("Text"), label("L").in("Text")}),   // not a container
    };
    for (const FormLayout& layout : faulty) {
        // The braces create a temporary; with parentheses, PaneForm(layout) would instead declare
        // a variable named layout.
        EXPECT_THROW(PaneForm{layout}, std::logic_error) << layout.p.controls.back().p.name;
    }
}

}  // namespace
}  // namespace formstest
