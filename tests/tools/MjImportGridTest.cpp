#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "lib/MapFiles.h"
#include "lib/MjImport.h"

namespace {

using testing::HasSubstr;

// One GNOME row of tiles from column 0 to `right` (tile units), on one layer.
std::string Row(int right, bool vertical = false) {
    const std::string r = std::to_string(right);
    return vertical ? "<map name=\"a\"><column x=\"0\" top=\"0\" bottom=\"" + r + "\"/></map>"
                    : "<map name=\"a\"><row y=\"0\" left=\"0\" right=\"" + r + "\"/></map>";
}

// The widest classic layouts are about 36 tiles across (72 grid units): they import as maps the game
// plays, turned or not; a layout beyond the board grid is refused, however it is turned.
TEST(MjImportGrid, LayoutsAreImportedUpToTheBoardGrid) {
    struct Case {
        std::string text;
        bool rotate;
        int width, height;
    };
    const Case fits[] = {{Row(35), false, 72, 2},
                         {Row(35), true, 2, 72},
                         {Row(63), false, 128, 2},
                         {Row(63, true), false, 2, 128}};
    for (const Case& c : fits) {
        SCOPED_TRACE(c.text);
        const content::ImportResult r = content::ImportGnome(c.text, "", 3, c.rotate);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_TRUE(rules::ValidateMap(r.map, content::kLayerCount, content::kGrid).empty());
    }
    const Case refused[] = {{Row(64), false, 130, 2}, {Row(64), true, 2, 130}, {Row(64, true), true, 130, 2}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        try {
            content::ImportGnome(c.text, "", 3, c.rotate);
            ADD_FAILURE() << "imported";
        } catch (const content::ToolError& e) {
            EXPECT_THAT(e.what(),
                        HasSubstr("the layout is " + std::to_string(c.width) + " x " +
                                  std::to_string(c.height) + " grid units, the board grid holds 128 x 128"));
        }
    }
}

}  // namespace
