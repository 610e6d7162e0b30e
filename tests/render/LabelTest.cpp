/*
 * Checks how labels parse, measure, wrap, align, reveal and draw their text. Markup is split into
 * runs of one colour and weight, and layout turns those runs into pieces, each with a texture, a
 * colour and an offset. Most tests read the pieces or the measured size without drawing; two count
 * coloured pixels in a screenshot, and the parser and the UTF-8 helpers are also tested on their
 * own.
 */
#include <gtest/gtest.h>

#include "platform/ui/Build.h"
#include "platform/ui/RichText.h"
#include "render/Stage.h"

using namespace eng;

namespace {
// Counts pixels of a region close to a colour.
int count(const std::shared_ptr<SDL_Surface>& s, Rect r, Color c) {
    int n = 0;
    // The right and bottom edges are left out, so a region ending at x = 1080 reads up to 1079.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
            n += same(Stage::pixel(s, x, y), c);
    return n;
}
}  // namespace

TEST(Labels, RichColourTagsColourTheirRun) {
    Stage stage(1080, 400);
    Label* l = ui::label(stage.canvas(), "Text", Layout::stretch(), "<color=#ff0000>MMMM</color>MMMM", 120);
    l->hAlign = HAlign::Left;
    const Vec2 size = l->preferredSize();
    const auto shot = stage.shot();
    // Sizes are in canvas units and the screenshot in pixels; here the scale is 400 / 1920, about
    // 0.208. Both runs are the same four letters, so the colour changes at half the width, and the
    // 4 pixels left out on either side keep the seam out of the counts.
    const float half = size.x / 2 * stage.renderer().canvasScale();
    const float top = (400 - 120 * 1.3f) / 2;
    EXPECT_GT(count(shot, {0, top, half - 4, 150}, kRed), 200);
    EXPECT_EQ(count(shot, {0, top, half - 4, 150}, kWhite), 0);
    EXPECT_GT(count(shot, {half + 4, top, half - 8, 150}, kWhite), 200);
    EXPECT_EQ(count(shot, {half + 4, 0, 1076 - half, 400}, kRed), 0);
}

TEST(Labels, WordWrapBreaksAtTheWidthAndAlignmentPlacesLines) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Label* l =
        ui::label(stage.canvas(), "Text", Layout::centred({400, 400}), "one two three four five six", 60);
    const Vec2 wide = l->preferredSize();
    const Vec2 narrow = l->preferredSize(400);
    EXPECT_GT(wide.x, 400);
    EXPECT_LE(narrow.x, 400);
    // At least 2.5 times the height of one line means three lines or more.
    EXPECT_GE(narrow.y, 2.5f * wide.y);
    l->wordWrap = false;
    // Without word wrap the width passed in has no effect.
    EXPECT_EQ(l->preferredSize(400), wide);

    l->text = "ab\nabcdef";
    l->hAlign = HAlign::Right;
    // The arguments are the font size and the box width. The line break in the text splits it even
    // with word wrap off, giving one piece a line, and each piece's right edge should meet 500.
    const Label::Lines right = l->layout(60, 500);
    ASSERT_EQ(right.pieces.size(), 2u);
    EXPECT_NEAR(right.pieces[0].offset.x + right.pieces[0].texture->width(), 500, 2);
    EXPECT_NEAR(right.pieces[1].offset.x + right.pieces[1].texture->width(), 500, 2);
    EXPECT_GT(right.pieces[1].offset.y, 0);
    l->hAlign = HAlign::Left;
    EXPECT_EQ(l->layout(60, 500).pieces[1].offset.x, 0);
}

// A word split over runs wraps as one word: the comma after a bold word stays with it.
TEST(Labels, AWordSplitOverRunsWrapsWhole) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Label* l = ui::label(stage.canvas(), "Text", Layout::centred({400, 400}), "", 60);
    l->richText = true;
    l->text = "aaaa <b>Wort</b>, rest";
    // A width of 0 sets no limit, so this is the full text on one line.
    const float upToWort = l->layout(60, 0).size.x;
    l->text = "aaaa <b>Wort</b>";
    const float box = l->layout(60, 0).size.x + 2;  // room for the bold word, not for its comma
    // Makes sure the full text is too wide for the box, or no wrap would be forced.
    ASSERT_LT(box, upToWort);
    l->text = "aaaa <b>Wort</b>, rest";
    const Label::Lines lines = l->layout(60, box);
    ASSERT_GE(lines.pieces.size(), 3u);
    // Textures match only if text() hands out the same one for the same font, size and string, so
    // this pins all three. The space at the break is dropped from "aaaa".
    EXPECT_EQ(lines.pieces[0].texture, stage.renderer().textures().text(fonts::kText, 60, "aaaa"));
    EXPECT_EQ(lines.pieces[1].texture, stage.renderer().textures().text(fonts::kBold, 60, "Wort"));
    EXPECT_EQ(lines.pieces[2].texture, stage.renderer().textures().text(fonts::kText, 60, ", rest"));
    EXPECT_EQ(lines.pieces[1].offset.y, lines.pieces[2].offset.y);
    EXPECT_GT(lines.pieces[1].offset.y, lines.pieces[0].offset.y);

    // A line that is nothing but the split word still breaks between its runs.
    l->text = "<b>Wort</b>,";
    // Ten less than both runs together, so the word is too wide even for a line of its own.
    const float bold = l->layout(60, 0).size.x - 10;
    EXPECT_EQ(l->layout(60, bold).pieces.size(), 2u);
}

TEST(Labels, VisibleCharactersRevealTheTextWithoutItsTags) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Label* l = ui::label(stage.canvas(), "Text", Layout::stretch(), "<color=red>Tap</color> three", 50);
    // Five characters are "Tap" and " t": tags count for nothing, the space counts as one, and the
    // second run is cut short. plainText() still returns everything.
    l->visibleCharacters = 5;
    const Label::Lines lines = l->layout(50, 0);
    ASSERT_EQ(lines.pieces.size(), 2u);
    EXPECT_EQ(lines.pieces[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(lines.pieces[1].texture, stage.renderer().textures().text(fonts::kText, 50, " t"));
    EXPECT_EQ(l->plainText(), "Tap three");
    l->visibleCharacters = 0;
    EXPECT_TRUE(l->layout(50, 0).pieces.empty());
}

TEST(Labels, DrawnInTheirColourTimesTheirGroup) {
    Stage stage(300, 200);
    Label* l = ui::label(stage.canvas(), "Text", Layout::stretch(), "IIII", 300, kGreen);
    l->bold = true;
    const auto shot = stage.shot();
    // Size 300 is about 31 pixels at this scale of 200 / 1920. The whole picture is counted, so
    // any white text would show up.
    EXPECT_GT(count(shot, {0, 0, 300, 200}, kGreen), 100);
    EXPECT_EQ(count(shot, {0, 0, 300, 200}, kWhite), 0);
}

// The third member of a run is its bold flag, off when left out.
struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
};
void PrintTo(const RichCase& c, std::ostream* os) {
    *os << c.text;
}

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, SplitsIntoColouredRuns) {
    const RichCase c = GetParam();
    EXPECT_EQ(parseRichText(c.text, kWhite), c.runs) << c.text;
}

// The alpha byte 80 in hexadecimal is 128.
const Color kHalfRed = Color::rgba255(255, 0, 0, 128);
// A closed colour returns to the one around it, and #0f0 is short for #00ff00. Italic and size
// tags and a stray closing tag vanish, and neighbours left with the same style join into one run,
// "xyz". A colour that cannot be read stays in the text as typed.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextParse,
                         ::testing::Values(RichCase{"plain", {{"plain", kWhite}}},
                                           RichCase{"a<color=#ff0000>b</color>c",
                                                    {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
                                           RichCase{"<color=#FF000080>x</color>", {{"x", kHalfRed}}},
                                           RichCase{"<color=\"blue\">x<color=#0f0>y</color>z</color>",
                                                    {{"x", kBlue}, {"y", kGreen}, {"z", kBlue}}},
                                           RichCase{"<b>B</b>n", {{"B", kWhite, true}, {"n", kWhite}}},
                                           RichCase{"</color>x<i>y</i><size=40>z</size>", {{"xyz", kWhite}}},
                                           RichCase{"1 < 2 <color=nope>", {{"1 < 2 <color=nope>", kWhite}}},
                                           RichCase{"<color=#12>x", {{"<color=#12>x", kWhite}}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RichText, Utf8CountsCharactersNotBytes) {
    // The two accented vowels take three bytes each, so 10 characters are 14 bytes. A prefix must
    // not cut inside one, and asking for more than there is returns the whole string.
    EXPECT_EQ(utf8Length("Tiếng Việt"), 10u);
    EXPECT_EQ(utf8Prefix("Tiếng Việt", 3), "Tiế");
    EXPECT_EQ(utf8Prefix("ab", 5), "ab");
}
