// A label's text fits its rectangle by rule: one line shrinks, a message wraps and then shrinks, never
// below the label's least font, with a margin on a control; and it is drawn as it was measured.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

namespace {

bool inside(const Rect& r, const Rect& area) {
    return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.w <= area.x + area.w + 0.5f &&
           r.y + r.h <= area.y + area.h + 0.5f;
}

Rect rectOf(const Label& l) {
    return l.node()->get<RectTransform>()->rect();
}

struct FitCase {
    const char* name;
    const char* text;
    Vec2 size;
    float fontSize;
    // What is expected: the font kept, shrunk so that it fits, or held at the least size (and overflowing).
    enum class Then { Kept, Shrunk, AtLeast } then;
    int lines;  // how many lines are drawn
};
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelFitRule : public testing::TestWithParam<FitCase> {};

TEST_P(LabelFitRule, TheTextFitsItsRectangleAtTheLargestFontThatFits) {
    const FitCase& c = GetParam();
    Stage stage(1080, 1920, Stage::Back::Null);
    Label* l = ui::label(stage.canvas(), "Text", Layout::centred(c.size), c.text, c.fontSize);
    const Rect box = rectOf(*l);
    const Rect lines = l->textRect();
    const float line = l->preferredSize().y;  // one line at the full font
    EXPECT_NEAR(lines.h / (line * l->fittedSize() / c.fontSize), c.lines, 0.2f) << "lines drawn";
    switch (c.then) {
        case FitCase::Then::Kept:
            EXPECT_EQ(l->fittedSize(), c.fontSize);
            EXPECT_TRUE(inside(lines, box));
            break;
        case FitCase::Then::Shrunk: {
            EXPECT_LT(l->fittedSize(), c.fontSize);
            EXPECT_GE(l->fittedSize(), c.fontSize * l->minFontScale);
            EXPECT_TRUE(inside(lines, box));
            // A few pixels more and it would not fit: the font went down no further than it had to.
            Label* bigger =
                ui::label(stage.canvas(), "Bigger", Layout::centred(c.size), c.text, l->fittedSize() + 3);
            bigger->minFontScale = 1;
            bigger->wordWrap = c.lines > 1;
            EXPECT_FALSE(inside(bigger->textRect(), box));
            break;
        }
        case FitCase::Then::AtLeast:
            EXPECT_NEAR(l->fittedSize(), c.fontSize * l->minFontScale, 1);
            EXPECT_FALSE(inside(lines, box)) << "what cannot fit overflows";
            break;
    }
}

const char* const kSentence = "Match three equal tiles to clear the board before the tank fills up";

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFitRule,
    testing::Values(
        FitCase{"ShortCaptionKeepsItsFont", "Play", {400, 100}, 60, FitCase::Then::Kept, 1},
        FitCase{"LongCaptionShrinksToTheWidth", "Rückgängig", {240, 100}, 60, FitCase::Then::Shrunk, 1},
        FitCase{"LowRectangleShrinksToTheHeight", "Next", {400, 50}, 60, FitCase::Then::Shrunk, 1},
        FitCase{"TooLongForAnyFontOverflows", "Zagraj ponownie", {150, 100}, 60, FitCase::Then::AtLeast, 1},
        // Room for two lines and more: the text wraps, at its full font when it can.
        FitCase{"MessageWraps", kSentence, {800, 400}, 56, FitCase::Then::Kept, 3},
        FitCase{"LongMessageWrapsAndShrinks", kSentence, {500, 200}, 56, FitCase::Then::Shrunk, 3},
        // Less than two lines high: one line, shrunk, never broken in two.
        FitCase{"OneLineHighNeverWraps", "Tiếp theo", {200, 110}, 56, FitCase::Then::Shrunk, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelFit, ALabelOnAControlKeepsItsTextOffTheEdges) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Button* button = ui::button(stage.canvas(), "Button", Layout::centred({300, 120}), "Weiter so");
    Label* l = button->node()->find("Text")->get<Label>();
    l->fontSize = 60;
    const Rect box = rectOf(*l);
    const Rect lines = l->textRect();
    const float margin = Label::kControlMargin * l->fittedSize();
    EXPECT_LT(l->fittedSize(), l->fontSize);
    EXPECT_GE(lines.x, box.x + margin - 0.5f);
    EXPECT_LE(lines.x + lines.w, box.x + box.w - margin + 0.5f);

    // The same text off the control uses the whole width.
    Label* plain = ui::label(stage.canvas(), "Plain", Layout::centred({box.w, box.h}), "Weiter so", 60);
    EXPECT_GT(plain->fittedSize(), l->fittedSize());
}

TEST(LabelFit, TheFitFollowsTheTextTheFontAndTheRectangle) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Label* l = ui::label(stage.canvas(), "Text", Layout::centred({300, 100}), "Spielen", 60);
    EXPECT_EQ(l->fittedSize(), 60);
    l->text = "Zagraj ponownie";
    const float shrunk = l->fittedSize();
    EXPECT_LT(shrunk, 60);
    l->node()->get<RectTransform>()->sizeDelta = {600, 100};
    EXPECT_EQ(l->fittedSize(), 60);
    l->node()->get<RectTransform>()->sizeDelta = {600, 160};
    l->fontSize = 120;
    EXPECT_LT(l->fittedSize(), 120);
    l->text = "Ok";
    EXPECT_EQ(l->fittedSize(), 120);
}

// The lines are drawn where they were measured: a long caption stays inside its rectangle on screen.
TEST(LabelFit, DrawnInsideItsRectangle) {
    Stage stage(1080, 1920);
    ui::image(stage.canvas(), "Back", Layout::stretch(), kBlack);
    Label* l = ui::label(stage.canvas(), "Text", Layout::centred({300, 120}), "Suggerimenti", 60, kWhite);
    l->bold = true;
    ASSERT_LT(l->fittedSize(), 60) << "too wide at its font";
    const auto shot = stage.shot();
    ASSERT_TRUE(shot);
    const Rect box{390, 900, 300, 120};
    int in = 0, out = 0;
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x) {
            if (Stage::pixel(shot, x, y).r < 128) continue;
            const bool within = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            ++(within ? in : out);
        }
    EXPECT_GT(in, 1000);
    EXPECT_EQ(out, 0);
}

}  // namespace
