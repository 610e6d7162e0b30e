/*
 * Checks what ui::press answers for a button in different states, and how a disabled button looks.
 * The cases form a table: each setUp changes a freshly built button or the panel around it and
 * returns the node to press, and one test body then compares the result, the click count and the
 * log line. Plain tests after the table cover the names of the results and the colour drawn on
 * screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "platform/ui/OpacityGroup.h"
#include "render/Stage.h"

using namespace eng;

// One place decides what a press does, for scripts and for fingers alike.
struct PressCase {
    const char* name;
    std::function<Node*(Stage&, Button*)> setUp;  // answers the node to press
    PressResult result;
    bool clicks;
    bool logsNotInteractable;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class Press : public ::testing::TestWithParam<PressCase> {};

TEST_P(Press, ResultClickAndLogLine) {
    const PressCase c = GetParam();
    Stage stage(1080, 1920, Stage::Back::Null);
    Node* panel = ui::element(stage.canvas(), "Panel", Layout::stretch());
    int clicks = 0;
    Button* b = ui::button(*panel, "btnNext", Layout::centred({300, 120}), "Next", [&] { ++clicks; });
    // Runs after the button is built and before the press, so a case can change the button, its
    // panel or the target itself.
    Node* target = c.setUp(stage, b);
    EXPECT_EQ(ui::press(target), c.result) << c.name;
    EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.name;
    // The log line holds the node's path from the canvas, so the names Panel and btnNext above are
    // part of what is expected.
    EXPECT_EQ(stage.engine.log.contains("press ignored: Canvas/Panel/btnNext is not interactable"),
              c.logsNotInteractable)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Press,
    ::testing::Values(PressCase{"shown and interactable", [](Stage&, Button* b) { return b->node(); },
                                PressResult::Pressed, true, false},
                      PressCase{"not interactable",
                                [](Stage&, Button* b) {
                                    // Only the button's own flag is off; the node stays active,
                                    // which is why the result is not Hidden.
                                    b->interactable = false;
                                    return b->node();
                                },
                                PressResult::NotInteractable, false, true},
                      PressCase{"in a group that is not interactable",
                                [](Stage&, Button* b) {
                                    // The group sits on the panel while the button's own flag
                                    // stays on, so the press has to look at the ancestors. The log
                                    // line still names the button.
                                    b->node()->parent()->add<OpacityGroup>()->interactable = false;
                                    return b->node();
                                },
                                PressResult::NotInteractable, false, true},
                      PressCase{"hidden itself",
                                [](Stage&, Button* b) {
                                    // A hidden button answers Hidden and leaves no line about
                                    // being not interactable.
                                    b->node()->setActive(false);
                                    return b->node();
                                },
                                PressResult::Hidden, false, false},
                      PressCase{"parent hidden",
                                [](Stage&, Button* b) {
                                    // The button's own active flag is untouched here; being hidden
                                    // comes down from the parent.
                                    b->node()->parent()->setActive(false);
                                    return b->node();
                                },
                                PressResult::Hidden, false, false},
                      PressCase{"its label", [](Stage&, Button* b) { return b->node()->find("Text"); },
                                PressResult::NotAControl, false, false},
                      PressCase{"no node", [](Stage&, Button*) -> Node* { return nullptr; },
                                PressResult::NotAControl, false, false},
                      PressCase{"invisible but shown (alpha 0)",
                                [](Stage&, Button* b) {
                                    // Alpha changes only what is drawn: a node that is active and
                                    // interactable still takes the press and clicks.
                                    b->node()->parent()->add<OpacityGroup>()->alpha = 0;
                                    return b->node();
                                },
                                PressResult::Pressed, true, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A plain TEST may share the name Press with the fixture, because the table's tests are registered
// under the prefix Cases/.
TEST(Press, ResultsHaveNamesForErrorMessages) {
    EXPECT_STREQ(toString(PressResult::Pressed), "pressed");
    EXPECT_STREQ(toString(PressResult::NotInteractable), "not interactable");
    EXPECT_STREQ(toString(PressResult::NotAControl), "not a control");
    EXPECT_STREQ(toString(PressResult::Hidden), "hidden");
}

TEST(Press, DisabledButtonIsDrawnWithTheDisabledTint) {
    Stage stage(200, 200);
    // White with no caption, so the centre pixel shows the tint itself with no text over it.
    Button* b = ui::button(stage.canvas(), "B", Layout::stretch(), "", {}, kWhite);
    b->node()->get<Image>()->cornerRadius = 0;
    auto shot = stage.shot();
    EXPECT_TRUE(same(Stage::pixel(shot, 100, 100), kWhite));
    // Setting the field is enough: the next shot picks up the new look without another call.
    b->interactable = false;
    shot = stage.shot();
    const SDL_Color c = Stage::pixel(shot, 100, 100);
    EXPECT_NEAR(c.r, 100, 3);  // 200/255 grey at half alpha over black
}
