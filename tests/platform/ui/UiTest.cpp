/*
 * Checks a dropdown's value and change event, a button's click rule and the list of GUI labels by
 * calling the components directly. Every test has its own Engine. The label list is read through
 * static functions and refilled by running frames, while the dropdown and button tests need no
 * frame at all.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GuiLabels.h"

using namespace platform;

namespace {
// The engine is declared first because the dropdown is created in it during member initialisation.
// The listener records each raised value, so tests can tell a silent change from an announced one.
struct DropdownFixture : ::testing::Test {
    Engine e;
    Dropdown& dd = e.createObject("fps").addComponent<Dropdown>();
    std::vector<int> raised;
    void SetUp() override {
        dd.addOptions({"30 FPS", "60 FPS", "90 FPS"});
        dd.onValueChanged.addListener([this](int v) { raised.push_back(v); });
    }
};
}  // namespace

TEST_F(DropdownFixture, SetValueClampsAndNotifiesOnlyOnChange) {
    struct Case { int in; int value; std::vector<int> raised; };
    // The cases share one dropdown, and each starts from the value the last one left: a repeated 1
    // raises nothing, 7 is clamped to the last index 2, -3 to 0, and the final 0 is no change.
    std::vector<Case> cases{{1, 1, {1}}, {1, 1, {}}, {7, 2, {2}}, {-3, 0, {0}}, {0, 0, {}}};
    for (const Case& c : cases) {
        raised.clear();
        dd.setValue(c.in);
        EXPECT_EQ(dd.value(), c.value) << c.in;
        EXPECT_EQ(raised, c.raised) << c.in;
    }
}

TEST_F(DropdownFixture, WithoutNotifyAndOptionEdits) {
    // The clamping applies here too, 9 to 2; only the event is left out.
    dd.setValueWithoutNotify(9);
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(dd.captionText(), "90 FPS");
    EXPECT_TRUE(raised.empty());
    // Clearing takes the value from 2 back to 0 without raising the event.
    dd.clearOptions();
    EXPECT_EQ(dd.value(), 0);
    EXPECT_EQ(dd.captionText(), "");
    dd.setValue(4);  // nothing to select
    EXPECT_EQ(dd.value(), 0);
    EXPECT_TRUE(raised.empty());
    dd.addOptions({"Low", "High"});
    EXPECT_EQ(dd.captionText(), "Low");
}

TEST(Button, ClickInvokesOnlyWhenEnabledAndActive) {
    Engine e;
    auto& go = e.createObject("b");
    auto& b = go.addComponent<Button>();
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    // This is the one click that counts; the other two come while the button is disabled and while
    // its object is inactive.
    b.click();
    b.setEnabled(false);
    b.click();
    b.setEnabled(true);
    go.setActive(false);
    b.click();
    EXPECT_EQ(clicks, 1);
}

namespace {
struct Labeller : Component {
    std::string text = "Score: 12345678901234567890";
    void onGuiPass() override { GuiLabels::label(10, 20, 200, 30, text); }
};
}  // namespace

TEST(GuiLabels, CollectedPerUiPassAndClearedAtFrameBegin) {
    Engine e;
    EXPECT_TRUE(GuiLabels::current().empty());
    auto& l = e.createObject("hud").addComponent<Labeller>();
    e.frame(0.02f);
    // Each frame adds one label, so a single entry after two frames shows that the list is emptied
    // in between.
    e.frame(0.02f);
    ASSERT_EQ(GuiLabels::current().size(), 1u);
    const GuiLabel& g = GuiLabels::current()[0];
    EXPECT_EQ(g.text, "Score: 12345678901234567890");
    EXPECT_EQ(g.x, 10);
    EXPECT_EQ(g.h, 30);
    l.setEnabled(false);
    e.frame(0.02f);
    EXPECT_TRUE(GuiLabels::current().empty());
}
