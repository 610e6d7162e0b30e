// Scripts against a small screen of controls: what a press does, and the line named when a command
// cannot be carried out.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Build.h"
#include "support/Harness.h"

namespace {

// A canvas of controls, each noting what it was told.
struct Panel {
    // Counts presses of Go, Locked and Hidden together, so a press that wrongly reaches one of the
    // latter two shows up here.
    int goes = 0;
    std::vector<std::string> told;

    // The returned function and the controls' callbacks keep a pointer to this Panel, so it must
    // outlive the harness. The tests declare the panel first, which destroys it last.
    std::function<void(app::Registry&)> plug() {
        return [this](app::Registry& r) {
            r.addScene("Controls", [this](eng::Node& scene) { build(scene); });
            r.startWith("Controls");
        };
    }

    void build(eng::Node& scene) {
        using eng::Layout;
        eng::Node& c = *eng::ui::canvas(scene, "Canvas")->node();
        // The second pair is the size and the third the position: Go covers x from 100 to 300 and
        // y from 100 to 200. The taps by coordinates further down depend on these numbers.
        eng::ui::button(c, "Go", Layout::at({0, 0}, {200, 100}, {100, 100}), "Go", [this] { ++goes; });
        // Locked has a working callback on purpose: were the press let through, goes would rise.
        eng::ui::button(c, "Locked", Layout::at({0, 0}, {200, 100}, {400, 100}), "Locked", [this] {
            ++goes;
        })->interactable = false;
        eng::ui::button(c, "Hidden", Layout::at({0, 0}, {200, 100}, {700, 100}), "Hidden", [this] { ++goes; })
            ->node()
            ->setActive(false);
        eng::ui::label(c, "Plain", Layout::at({0, 0}, {200, 100}, {100, 300}), "just text");
        eng::ui::toggle(c, "Sound", Layout::at({0, 0}, {100, 100}, {100, 500}))
            ->onValueChanged.add([this](bool on) { told.push_back(on ? "sound on" : "sound off"); });
        eng::ui::slider(c, "Volume", Layout::at({0, 0}, {600, 60}, {100, 700}))
            ->onValueChanged.add([this](float v) { told.push_back("volume " + std::to_string(v)); });
        // Three options, so the valid indexes are 0 to 2 and the table's 3 is the first one
        // refused.
        eng::ui::dropdown(c, "Language", Layout::at({0, 0}, {400, 100}, {100, 900}),
                          {"English", "Tiếng Việt", "Français"})
            ->onValueChanged.add([this](int i) { told.push_back("language " + std::to_string(i)); });
        auto* name =
            eng::ui::textField(c, "Name", Layout::at({0, 0}, {600, 100}, {100, 1100}), "", "Your name");
        name->onEndEdit.add([this](const std::string& t) { told.push_back("name " + t); });
        // No listener is attached here; the test reads the toggle's own state instead.
        auto* lockedToggle = eng::ui::toggle(c, "LockedToggle", Layout::at({0, 0}, {100, 100}, {400, 500}));
        lockedToggle->interactable = false;
    }
};

struct FailingLine {
    const char* script;
    int line;
    const char* message;
};

class CommandErrors : public testing::TestWithParam<FailingLine> {};

TEST_P(CommandErrors, StopTheRunAtTheirLine) {
    Panel panel;
    test::Harness h({}, panel.plug());
    const auto& c = GetParam();
    try {
        h.run(c.script);
        FAIL() << "ran: " << c.script;
    } catch (const app::ScriptError& e) {
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(std::string(e.what()), std::to_string(c.line) + ": " + c.message);
    }
    // Holds for each row because none of them gets as far as pressing a button.
    EXPECT_EQ(panel.goes, 0);
}

// These errors depend on the scene or the clock, so they appear when the line runs, after the
// lines before it have taken effect. The canvas is 1080 wide and 1920 high, and a point on the far
// edge, x 1080 or y 1920, already counts as outside. 23:00:00 plus 3600 s would be the first
// moment of the year 10000, and 1.5 s back from one second into year 0000 would fall before it.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandErrors,
    testing::Values(
        FailingLine{"wait 1\nclick Canvas/Nope", 2, "click: no node at Canvas/Nope"},
        FailingLine{"click Canvas/Hidden", 1, "click: Canvas/Hidden is hidden"},
        FailingLine{"\n\nclick Canvas/Plain", 3, "click: Canvas/Plain is not a control"},
        FailingLine{"slider Canvas/Go 0.5", 1, "slider: Canvas/Go is not a slider"},
        FailingLine{"toggle Canvas/Volume on", 1, "toggle: Canvas/Volume is not a toggle"},
        FailingLine{"text Canvas/Nope hello", 1, "text: no node at Canvas/Nope"},
        FailingLine{"dropdown Canvas/Language 3", 1,
                    "dropdown: Canvas/Language has 3 options; there is no option 3"},
        FailingLine{"tap 1080 10", 1, "tap: the point 1080 10 is outside the 1080x1920 canvas"},
        FailingLine{"frames 2\ntap 10 1920", 2, "tap: the point 10 1920 is outside the 1080x1920 canvas"},
        FailingLine{"slider Canvas/Volume 1.5", 1,
                    "slider: Canvas/Volume goes from 0 to 1; there is no value 1.5"},
        FailingLine{"slider Canvas/Volume -0.25", 1,
                    "slider: Canvas/Volume goes from 0 to 1; there is no value -0.25"},
        // The clock stays within the dates setclock can write.
        FailingLine{"setclock 9999-12-31T23:00:00\nadvanceclock 3600", 2,
                    "advanceclock: the clock reads 9999-12-31T23:00:00; 3600 s would take it out of "
                    "the years 0000 to 9999"},
        FailingLine{"setclock 0000-01-01\nadvanceclock 1\nadvanceclock -1.5", 3,
                    "advanceclock: the clock reads 0000-01-01T00:00:01; -1.5 s would take it out of "
                    "the years 0000 to 9999"}));

TEST(ScriptRun, UnknownKeysAreRefusedWhenTheScriptIsRead) {
    Panel panel;
    test::Harness h({}, panel.plug());
    try {
        h.run("key escape\nkey Return\nkey hyperspace");
        FAIL();
    } catch (const app::ScriptError& e) {
        EXPECT_STREQ(e.what(), "3: key: unknown key 'hyperspace' (usage: key NAME)");
    }
    EXPECT_EQ(h.engine().clock.frame(), 0) << "nothing ran";
}

TEST(ScriptRun, APressOnALockedControlDoesNothingAndIsLogged) {
    Panel panel;
    test::Harness h({}, panel.plug());
    // A locked control does not end the run, unlike a hidden or missing one: the press is logged
    // and the next line still goes ahead.
    h.run("click Canvas/Locked\ntoggle Canvas/LockedToggle on");
    EXPECT_EQ(panel.goes, 0);
    EXPECT_TRUE(h.logged("press ignored: Canvas/Locked is not interactable"));
    EXPECT_TRUE(h.logged("press ignored: Canvas/LockedToggle is not interactable"));
    EXPECT_FALSE(h.node("Canvas/LockedToggle").get<eng::Toggle>()->isOn());
    EXPECT_TRUE(panel.told.empty());
}

TEST(ScriptRun, ControlsAreUsedAsAPlayerWould) {
    Panel panel;
    test::Harness h({}, panel.plug());
    h.run(
        "click Canvas/Go\n"
        "click Canvas/Go\n"
        "toggle Canvas/Sound on\n"
        "toggle Canvas/Sound on\n"  // already on: a player would not touch it
        "slider Canvas/Volume 0.25\n"
        "dropdown Canvas/Language 2\n"
        "text Canvas/Name Lan Anh\n");
    EXPECT_EQ(panel.goes, 2);
    // Five commands that could notify leave four entries, since the second "toggle on" changes
    // nothing. The expected volume is formatted with the same std::to_string call on a float as in
    // Panel, giving "volume 0.250000".
    EXPECT_EQ(panel.told, (std::vector<std::string>{"sound on", "volume " + std::to_string(0.25f),
                                                    "language 2", "name Lan Anh"}));
    EXPECT_FALSE(h.node("Canvas/Language").get<eng::Dropdown>()->expanded()) << "the list closes on a choice";
    EXPECT_EQ(h.node("Canvas/Name").get<eng::TextField>()->text(), "Lan Anh");
    // The text command also ends the edit, which is why onEndEdit has reported the name once and
    // the field no longer has focus.
    EXPECT_FALSE(h.node("Canvas/Name").get<eng::TextField>()->focused());
    EXPECT_EQ(h.engine().clock.frame(), 0) << "controls act at once, between frames";
}

TEST(ScriptRun, InputCommandsRunOneFrameToDeliverTheirEvent) {
    Panel panel;
    int backs = 0;
    test::Harness h({}, panel.plug());
    // The callback refers to the local counter, which is declared before the harness and so
    // outlives it.
    h.engine().input->onBack.add([&] { ++backs; });
    // The points follow Panel's layout: 200 150 lies within Go and 500 150 within Locked, whose x
    // runs from 400 to 600. Each of the four lines takes one frame, which gives the count of 4.
    h.run("tap 200 150\ntap 500 150\ntap 900 1800\nkey ESCAPE");
    EXPECT_EQ(panel.goes, 1) << "Go was tapped; Locked took its tap and did nothing; the corner is empty";
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(h.engine().clock.frame(), 4);
    // The script ended with the frame that delivered the key, so the press is still visible. The
    // release needs another frame, which "frames 1" supplies.
    EXPECT_TRUE(h.engine().input->keyPressed("escape"));
    h.run("frames 1");
    EXPECT_FALSE(h.engine().input->keyHeld("escape")) << "a key of a script is pressed, then let go";
}

}  // namespace
