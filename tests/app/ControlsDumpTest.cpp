// The dump's controls: a driver that sees the program only through the dump (the browser's smoke test)
// taps the middle of a listed rectangle and reaches that control, and "interactable" tells whether the
// press is taken now.
#include <gtest/gtest.h>

#include <string>

#include "support/Harness.h"

namespace {

using Json = nlohmann::ordered_json;

const std::string kPlay = "UICanvas/Home/btnPlay";
const std::string kNext = "UICanvas/GameWin/Body/btnNext";

void tapMiddle(test::Harness& h, const Json& rect) {
    h.tap(rect["x"].get<float>() + rect["w"].get<float>() / 2,
          rect["y"].get<float>() + rect["h"].get<float>() / 2);
}

TEST(ControlsDump, TheMiddleOfThePlayButtonsRectangleOpensTheBoard) {
    test::Harness h;
    h.wait(5.5);  // the loading screen, then the home page
    const Json d = h.dump();
    ASSERT_EQ(d["screen"], "home");
    const Json& controls = d["controls"];
    ASSERT_TRUE(controls.contains(kPlay));
    EXPECT_TRUE(controls[kPlay]["interactable"].get<bool>());
    // A hidden panel's controls are not listed.
    EXPECT_FALSE(controls.contains(kNext));
    for (const auto& [path, rect] : controls.items()) {
        EXPECT_GT(rect["w"].get<float>(), 0) << path;
        EXPECT_GT(rect["h"].get<float>(), 0) << path;
    }
    tapMiddle(h, controls[kPlay]);
    h.wait(1);
    EXPECT_EQ(h.dump()["screen"], "play");
}

// Game time runs in steps of a tenth of a second until the dump shows what `holds` looks for (ten
// seconds at most); returns that dump.
template <class Holds>
Json waitForDump(test::Harness& h, Holds holds) {
    Json d = h.dump();
    for (int i = 0; i < 100 && !holds(d); ++i) {
        h.wait(0.1);
        d = h.dump();
    }
    return d;
}

// The win panel's Next slides in and waits a moment before it takes a press: while the dump says it is
// not interactable a tap on it does nothing; once it says so, the same tap opens the next level.
TEST(ControlsDump, InteractableTellsWhetherATapOnTheControlIsTaken) {
    test::Harness h({"--dev", "--level", "2"});
    h.wait(5.5);
    h.key("w");  // a developer's win
    // The rectangle follows the panel as it slides in: the tap waits until it lies on the canvas.
    Json d = waitForDump(h, [](const Json& d) {
        return d["controls"].contains(kNext) && d["controls"][kNext]["x"].get<float>() >= 0;
    });
    ASSERT_EQ(d["panels"], Json::array({"GameWin"}));
    ASSERT_TRUE(d["controls"].contains(kNext));
    ASSERT_FALSE(d["controls"][kNext]["interactable"].get<bool>());
    tapMiddle(h, d["controls"][kNext]);
    h.wait(0.2);
    EXPECT_EQ(h.dump()["panels"], Json::array({"GameWin"}));

    d = waitForDump(h, [](const Json& d) { return d["controls"][kNext]["interactable"].get<bool>(); });
    ASSERT_TRUE(d["controls"][kNext]["interactable"].get<bool>());
    tapMiddle(h, d["controls"][kNext]);
    h.wait(3);
    d = h.dump();
    EXPECT_EQ(d["screen"], "play");
    EXPECT_FALSE(d["controls"].contains(kNext));
    EXPECT_EQ(d["game"]["CurrentMapId"], 3);
}

}  // namespace
