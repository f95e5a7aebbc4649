/*
 * Tests of the forms library's event rules, each on a fresh TestForm inside the FormsTest fixture,
 * whose handlers append short entries to the form's log for the test to compare with an expected
 * list. They cover when the list view, combo box and check list box fire their change events, how
 * disabled buttons behave, how the first form drives the application's run, how a modal run picks
 * its result, and how an exception thrown by a handler is reported.
 */
#include <stdexcept>

#include "forms_fixture.h"

namespace formstest {
namespace {

using namespace forms;
using Log = std::vector<std::string>;

// A change fires when the selection, a caption or an image really changes, and the handler logs
// the selected index at that moment. With nothing selected this is -1. Moving the selection from
// one item to another fires twice, first for the deselection (-1) and then for the new item (0).
// Clearing the list fires nothing, although it leaves no selection.
TEST_F(FormsTest, ListViewChangeFiresOnSelectionCaptionAndImageOnly) {
    TestForm f;
    struct Step {
        const char* what;
        std::function<void(ListView&)> act;
        Log expected;
    };
    const std::vector<Step> steps = {
        {"adding items", [](ListView& l) { l.add("ID = 0x01"); l.add("ID = 0x1F"); }, {}},
        {"a new image", [](ListView& l) { l.setImageIndex(0, 1); }, {"list -1"}},
        {"the same image", [](ListView& l) { l.setImageIndex(0, 1); }, {}},
        {"a new caption", [](ListView& l) { l.setCaption(1, "ID = 0xA0"); }, {"list -1"}},
        {"the same caption", [](ListView& l) { l.setCaption(1, "ID = 0xA0"); }, {}},
        {"a click on an item", [](ListView& l) { l.clickItem(1); }, {"list 1"}},
        {"a click on another", [](ListView& l) { l.clickItem(0); }, {"list -1", "list 0"}},
        {"a click on the same", [](ListView& l) { l.clickItem(0); }, {}},
        {"an image of the selected", [](ListView& l) { l.setImageIndex(0, 0); }, {"list 0"}},
        {"a click on the empty part", [](ListView& l) { l.clickItem(-1); }, {"list -1"}},
        {"again on the empty part", [](ListView& l) { l.clickItem(-1); }, {}},
        {"clearing", [](ListView& l) { l.clickItem(1); l.clear(); }, {"list 1"}},
    };
    // The log is emptied before each step, so each expected list holds only that step's events.
    for (const Step& s : steps) {
        f.log.clear();
        s.act(f.List);
        // Streaming the step's description names the step that failed.
        EXPECT_EQ(f.log, s.expected) << s.what;
    }
    EXPECT_EQ(f.List.count(), 0);
    EXPECT_EQ(f.List.selectedIndex(), -1);
}

// Setting the index from the program fires nothing, while choose() does and logs the new index.
// Clearing the items resets the index to -1, and selecting 0 in an empty list leaves it at -1.
TEST_F(FormsTest, ComboBoxChangeFiresOnTheUsersChoiceOnly) {
    TestForm f;
    f.Combo.setItemIndex(1);
    EXPECT_TRUE(f.log.empty());
    f.Combo.choose(0);
    EXPECT_EQ(f.log, Log{"combo 0"});
    f.Combo.items().clear();
    EXPECT_EQ(f.Combo.itemIndex(), -1);
    f.Combo.setItemIndex(0);   // nothing to select
    EXPECT_EQ(f.Combo.itemIndex(), -1);
}

// Each toggle flips the item, makes it the current item and only then fires, so the handler reads
// index 2 with its new state. The first toggle turns item 2 on even though item 0 was current.
TEST_F(FormsTest, ClickCheckComesAfterTheToggleWithThatItemCurrent) {
    TestForm f;
    f.Checks.setItemIndex(0);
    f.Checks.toggle(2);
    f.Checks.toggle(1);
    f.Checks.toggle(2);
    EXPECT_EQ(f.log, (Log{"check 2 on", "check 1 on", "check 2 off"}));
    f.log.clear();
    f.Checks.setChecked(0, true);   // set by the program: no event
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.Checks.checked(0));
}

// A disabled button's click runs no handler. The speed button shows the second glyph while
// disabled. Comparing get() checks that it is the same bitmap object, not just an equal one.
TEST_F(FormsTest, DisabledButtonsIgnoreClicks) {
    TestForm f;
    auto& button = f.component<Button>("Button1");
    button.setEnabled(false);
    button.click();
    EXPECT_TRUE(f.log.empty());
    button.setEnabled(true);
    button.click();
    EXPECT_EQ(f.log, Log{"click"});

    auto speed = std::make_shared<Bitmap>();
    auto grey = std::make_shared<Bitmap>();
    SpeedButton sb(&f, "Speed", &f);
    sb.setGlyphs(speed, grey);
    EXPECT_EQ(sb.currentGlyph().get(), speed.get());
    sb.setEnabled(false);
    EXPECT_EQ(sb.currentGlyph().get(), grey.get());
}

// The first form constructed becomes the main form. run() shows it, activates it, runs the loop
// hook and ends with its close, which terminates the application. The second form is never shown.
TEST_F(FormsTest, FirstFormIsMainAndClosingItEndsTheApplication) {
    TestForm main;
    TestForm second;
    EXPECT_EQ(app.mainForm(), &main);
    backend.onMainLoop([&](Form& shown) {
        EXPECT_EQ(&shown, &main);
        EXPECT_TRUE(main.visible());
        EXPECT_EQ(app.activeForm(), &main);
    });
    app.run();
    EXPECT_EQ(main.log, (Log{"show", "activate", "close"}));
    EXPECT_FALSE(main.visible());
    EXPECT_TRUE(app.terminated());
    EXPECT_TRUE(second.log.empty());
}

// The dialog's OK button ends the modal run with mrOk. close() ends it with mrCancel.
TEST_F(FormsTest, ModalRunEndsWithTheResultOfItsOkButtonOrCancelForTheCloseBox) {
    TestForm main;
    TestForm dialog;
    main.show();
    main.log.clear();

    backend.onNextModal([&](Form& shown) {
        EXPECT_EQ(&shown, &dialog);
        EXPECT_TRUE(dialog.modal());
        dialog.component<BitBtn>("BitBtn1").click();
    });
    EXPECT_EQ(dialog.showModal(), mrOk);
    EXPECT_EQ(dialog.log, (Log{"show", "activate", "close"}));
    EXPECT_FALSE(dialog.visible());
    // The main window is active again; message windows never count as forms.
    EXPECT_EQ(main.log, Log{"activate"});

    dialog.log.clear();
    backend.onNextModal([&](Form&) { dialog.close(); });
    EXPECT_EQ(dialog.showModal(), mrCancel);

    // A close handler may set the result itself: the dialogs end every close with OK that way.
    dialog.log.clear();
    // Replacing the Close handler also drops the "close" entry, which is why the last log has only
    // two entries.
    dialog.setEvent(EventKind::Close, [&] { dialog.setModalResult(mrOk); });
    EXPECT_EQ(dialog.showModal(), mrOk);   // no action: closed as by the close box
    EXPECT_EQ(dialog.log, (Log{"show", "activate"}));
}

// The first handler's exception text is shown, the int has no text and shows an empty one, and the
// third handler still runs. Two messages in all.
TEST_F(FormsTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn) {
    TestForm f;
    auto& button = f.component<Button>("Button1");
    button.setEvent(EventKind::Click, [] { throw std::runtime_error("Access violation"); });
    button.click();
    button.setEvent(EventKind::Click, [] { throw 42; });
    button.click();
    button.setEvent(EventKind::Click, [&] { f.log.push_back("still here"); });
    button.click();
    ASSERT_EQ(backend.messages().size(), 2u);
    EXPECT_EQ(backend.messages()[0].kind, headless::ShownMessage::Kind::Exception);
    EXPECT_EQ(backend.messages()[0].caption, "Velquor");
    EXPECT_EQ(backend.messages()[0].text, "Access violation");
    EXPECT_EQ(backend.messages()[1].text, "");
    EXPECT_EQ(f.log, Log{"still here"});
}

}  // namespace
}  // namespace formstest
