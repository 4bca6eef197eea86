// Menus made from templates: finding, enabling and checking items.

#include <gtest/gtest.h>

#include "platform/menu.h"

namespace platform {
namespace {

// Positions count every entry of a level, popups and separators too: in File the separator is 2,
// Export 3 and Exit 4. Only plain items have ids, all different; popups and the separator leave
// theirs at 0.
MenuTemplate SampleMenu() {
    MenuItemTemplate exportPopup{"&Export", 0, {{"&Bitmap...", 103, {}, false}}, false};
    MenuItemTemplate file{"&File",
                          0,
                          {{"&Open...", 101, {}, false},
                           {"&Save", 102, {}, false},
                           {"", 0, {}, true},
                           exportPopup,
                           {"E&xit", 104, {}, false}},
                          false};
    MenuItemTemplate view{"&View", 0, {{"&Map", 201, {}, false}, {"&Grid", 202, {}, false}}, false};
    return {"Vorn", {file, view}};
}

TEST(MenuTest, FindsItemsByIdAnywhere) {
    const Menu menu(SampleMenu());
    ASSERT_NE(menu.FindById(103), nullptr);
    EXPECT_EQ(menu.FindById(103)->text, "&Bitmap...");
    EXPECT_EQ(menu.FindById(202)->text, "&Grid");
    EXPECT_EQ(menu.FindById(999), nullptr);
    // Separators and popups carry no id of their own.
    EXPECT_EQ(menu.FindById(0), nullptr);
}

TEST(MenuTest, FindsItemsByPositionPath) {
    Menu menu(SampleMenu());
    ASSERT_NE(menu.FindByPosition({0, 3}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, 3})->text, "&Export");
    EXPECT_TRUE(menu.FindByPosition({0, 3})->IsPopup());
    // The path goes down one level per number: 0 is File, 3 its Export popup, 0 the first item
    // inside it.
    EXPECT_EQ(menu.FindByPosition({0, 3, 0})->id, 103);
    EXPECT_TRUE(menu.FindByPosition({0, 2})->separator);
    EXPECT_EQ(menu.FindByPosition({1})->text, "&View");
    // The bar holds positions 0 and 1, so 2 is the first past its end, as 5 is for File.
    EXPECT_EQ(menu.FindByPosition({2}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, 5}), nullptr);
    EXPECT_EQ(menu.FindByPosition({0, -1}), nullptr);
    // Open has no children, so a path that goes on below it finds nothing.
    EXPECT_EQ(menu.FindByPosition({0, 0, 0}), nullptr);
    EXPECT_EQ(menu.FindByPosition({}), nullptr);
}

TEST(MenuTest, EnablesAndChecks) {
    Menu menu(SampleMenu());
    EXPECT_EQ(menu.FindById(102)->state, MenuState::Enabled);
    EXPECT_TRUE(menu.Enable(102, MenuState::Grayed));
    EXPECT_EQ(menu.FindById(102)->state, MenuState::Grayed);
    EXPECT_FALSE(menu.Enable(999, MenuState::Grayed));

    // Export has id 0, which FindById does not match, so it is reached by position. Graying it
    // leaves the state of its child 103 unchanged.
    EXPECT_TRUE(menu.EnableByPosition({0, 3}, MenuState::Grayed));
    EXPECT_EQ(menu.FindByPosition({0, 3})->state, MenuState::Grayed);
    EXPECT_EQ(menu.FindById(103)->state, MenuState::Enabled);
    EXPECT_FALSE(menu.EnableByPosition({7}, MenuState::Grayed));

    EXPECT_TRUE(menu.Check(201, true));
    EXPECT_TRUE(menu.FindById(201)->checked);
    EXPECT_FALSE(menu.FindById(202)->checked);
    // The result says whether the id was found, not the new mark: clearing 201 still gives true.
    EXPECT_TRUE(menu.Check(201, false));
    EXPECT_FALSE(menu.FindById(201)->checked);
    EXPECT_FALSE(menu.Check(999, true));

    EXPECT_EQ(menu.CloseState(), MenuState::Enabled);
    menu.SetCloseState(MenuState::Grayed);
    EXPECT_EQ(menu.CloseState(), MenuState::Grayed);
}

}  // namespace
}  // namespace platform
