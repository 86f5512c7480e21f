/*
 * Tests the combo box widget against a screen whose Kind box gets three options. Items carry each
 * option's value as item data and its label as text. Choices made by key or through the harness
 * reach the store and the select handler. A selection set from the store moves the current index
 * without reporting an event. The style sheet and width follow the node's fill, text color and
 * size.
 */
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

#include "ext/ostrel/desktop/combo_widget.h"
#include "tests/desktop/harness.h"

namespace Ostrel {
namespace {

using namespace desktop_test;

// Kind has a visible fill and a text color. Clear has a fill the style test treats as not visible,
// so its combo box gets no popup rule.
constexpr const char* kComboScreen = R"json({"CoApp": {"->": "S:Ostrel/Box",
    "Kind": {"->": "S:Ostrel/Combo Box", "Fill": "#202020", "Text Color": "#eeeeee",
        "Size.(Width,Height)": 200},
    "Clear": {"->": "S:Ostrel/Combo Box", "Fill": "#00000000"}
}})json";

// Each test gets its own layer folder tagged "combo", a fresh store, and a log of the select
// events of CoApp/Kind only. The options are set before any view is built, so the first view
// already holds three items.
struct ComboScreen : testing::Test {
    LayerFixture layers{"combo"};
    OApp app;
    EventLog log;

    void SetUp() override {
        ASSERT_TRUE(layers.load_screen(app, kComboScreen, "CoApp"));
        app.set_options("CoApp/Kind", {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}});
        log.watch_select(app, "CoApp/Kind");
    }
};

// Flattens the box into "value=label" strings, the value taken from each item's default
// Qt::UserRole data. One comparison then checks the data, the text and their order.
std::vector<std::string> items(QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) {
        out.push_back(box->itemData(i).toString().toStdString() + "=" +
                      box->itemText(i).toStdString());
    }
    return out;
}

TEST_F(ComboScreen, SameOptionsKeepTheItemsAndSelectWithoutAnEvent) {
    ViewHarness view(app);
    auto* kind = view.widget_as<ComboWidget>("CoApp/Kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(items(kind->combo_box), (std::vector<std::string>{"a=Alpha", "b=Beta", "c=Gamma"}));
    EXPECT_EQ(kind->combo_box->currentIndex(), 0);
    // The test adds its own marker under another role. It survives only if later renders keep item
    // 0 rather than clearing and refilling the list.
    kind->combo_box->setItemData(0, "marker", Qt::UserRole + 1);

    app.select_option("CoApp/Kind", "c");
    view.render();
    EXPECT_EQ(kind->combo_box->currentIndex(), 2);
    EXPECT_EQ(kind->combo_box->itemData(0, Qt::UserRole + 1).toString(), "marker");
    // Selecting from the store moves the index but must not fire the on_select handler.
    EXPECT_TRUE(log.events.empty());

    // A changed list replaces the items, and "c" no longer exists in it.
    app.set_options("CoApp/Kind", {{"a", "Alpha"}, {"z", "Zeta"}});
    view.render();
    EXPECT_EQ(items(kind->combo_box), (std::vector<std::string>{"a=Alpha", "z=Zeta"}));
    EXPECT_EQ(kind->combo_box->currentIndex(), 0);  // the engine fell back to the first
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ComboScreen, UserChoicesAreReported) {
    ViewHarness view(app);
    auto* kind = view.widget_as<ComboWidget>("CoApp/Kind");
    kind->combo_box->setFocus();
    // Down on a focused, closed combo box moves from index 0 to 1 (value "b"). It is a user
    // change, so it must both reach the handler and write the store.
    QTest::keyClick(kind->combo_box, Qt::Key_Down);
    EXPECT_EQ(log.events, std::vector<std::string>{"CoApp/Kind|select:b"});
    EXPECT_EQ(app.selection["CoApp/Kind"], "b");
    EXPECT_EQ(kind->combo_box->currentIndex(), 1);
    EXPECT_TRUE(view.choose("CoApp/Kind", "c"));
    // choose matches by item data, so "nope" finds no item: it returns false and logs nothing,
    // leaving two events.
    EXPECT_FALSE(view.choose("CoApp/Kind", "nope"));
    EXPECT_EQ(log.events, (std::vector<std::string>{"CoApp/Kind|select:b", "CoApp/Kind|select:c"}));
}

// A handler may keep the old choice (a switch waiting for "Discard
// changes?"): the store's selection is then what it was, no patch comes, and
// the box still goes back to it.
TEST_F(ComboScreen, AChoiceTheHandlerRefusesSetsTheBoxBack) {
    // The handler answers every choice by writing "a" back, so the keyed move to "b" must not stay
    // visible in the box.
    app.on_select("CoApp/Kind",
                  [this](const std::string&) { app.select_option("CoApp/Kind", "a"); });
    ViewHarness view(app);
    auto* kind = view.widget_as<ComboWidget>("CoApp/Kind");
    kind->combo_box->setFocus();
    QTest::keyClick(kind->combo_box, Qt::Key_Down);
    EXPECT_EQ(app.selection["CoApp/Kind"], "a");
    EXPECT_EQ(kind->combo_box->currentIndex(), 0);
    EXPECT_EQ(kind->combo_box->currentText().toStdString(), "Alpha");
}

TEST_F(ComboScreen, PopupStyleOnlyForAVisibleFill) {
    ViewHarness view(app);
    // The fill #202020 goes only to the popup view. The box itself stays transparent in the text
    // color, and the popup border uses the text color too.
    EXPECT_EQ(view.widget_as<ComboWidget>("CoApp/Kind")->combo_box->styleSheet(),
              "QComboBox { background: transparent; border: none; color: #eeeeee; } "
              "QComboBox::drop-down { border: none; width: 0px; } "
              "QComboBox QAbstractItemView { background: #202020; border: 1px solid #eeeeee; "
              "color: #eeeeee; }");
    // With the hidden fill and no text color, only the box and drop-down rules are written.
    EXPECT_EQ(view.widget_as<ComboWidget>("CoApp/Clear")->combo_box->styleSheet(),
              "QComboBox { background: transparent; border: none; } "
              "QComboBox::drop-down { border: none; width: 0px; }");
    auto* kind = view.widget_as<ComboWidget>("CoApp/Kind");
    EXPECT_EQ(kind->combo_box->geometry().width(), 200 - 17);  // room for the chevron
    // Adjusting to its contents, the combo box resizes itself; it is put back.
    kind->combo_box->adjustSize();
    EXPECT_EQ(kind->combo_box->geometry().width(), 200 - 17);
    // The popup list keeps the node's full width of 200 although the box itself is narrower.
    EXPECT_EQ(kind->combo_box->view()->minimumWidth(), 200);
}

}  // namespace
}  // namespace Ostrel
