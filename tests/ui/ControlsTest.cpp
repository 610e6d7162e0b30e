/*
 * Drives toggles, sliders, dropdowns, text fields and the callback list through presses, setters
 * and taps, and checks the values they hold and what they report. Each control test builds one
 * control on the canvas of a stage with the Null back, adds a handler that records into a local,
 * acts, and then compares the record with the control's state. ui::press goes straight to a node,
 * while tapCanvasPoint finds its target from a canvas position, so the two cover different paths.
 * Queued keys and the letting go of nodes take effect only once stage.frame() has run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/Build.h"
#include "render/Stage.h"

using namespace eng;

TEST(ToggleControl, PressFlipsAndTellsTheNewValueAndShowsTheMark) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Toggle* t = ui::toggle(stage.canvas(), "notiOn", Layout::centred({100, 100}));
    std::vector<bool> told;
    t->onValueChanged.add([&](bool on) { told.push_back(on); });
    Node* mark = t->graphic.get();
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_EQ(ui::press(t->node()), PressResult::Pressed);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->activeSelf());
    // This second press turns the toggle off again and gives the false in the record; the two
    // setOn calls after it add nothing.
    ui::press(t->node());
    t->setOn(false);        // no change: nobody is told
    t->setOn(true, false);  // told to keep quiet
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // The quiet setOn still has to show the mark: only the callback is held back, not the display.
    EXPECT_TRUE(mark->activeSelf());
}

TEST(SliderControl, ValueIsClampedRoundedAndToldOnlyWhenItChanges) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Slider* s = ui::slider(stage.canvas(), "sliderFx", Layout::centred({800, 40}), 0.5f);
    std::vector<float> told;
    s->onValueChanged.add([&](float v) { told.push_back(v); });
    // The range starts as 0 to 1, so 2 is clamped to 1 and told, the 1 after it changes nothing,
    // and -1 is clamped to 0 and told.
    s->setValue(2);
    s->setValue(1);
    s->setValue(-1);
    // The limits are plain fields. The value 0 lies inside the new range too, so changing them
    // adds nothing to the record.
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // The comparison comes after rounding: 3.4 becomes 3 and is told, then 3.2 also becomes 3 and
    // is silent. The 7 is stored but kept quiet.
    s->setValue(3.4f);
    s->setValue(3.2f);
    s->setValue(7, false);
    EXPECT_EQ(told, (std::vector<float>{1, 0, 3}));
    EXPECT_FLOAT_EQ(s->value(), 7);
    // The share of the range: (7 - 0) / (10 - 0) = 0.7.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
}

TEST(SliderControl, FillAndHandleFollowTheValue) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Slider* s = ui::slider(stage.canvas(), "sliderTime", Layout::at({0, 0}, {800, 40}, {100, 100}), 0.25f);
    // The track runs from x = 100 and is 800 wide, so at 0.25 the fill is 200 wide and the handle
    // stands at 100 + 200 = 300.
    const Rect fill = s->fillRect->get<RectTransform>()->canvasRect();
    EXPECT_FLOAT_EQ(fill.x, 100);
    EXPECT_FLOAT_EQ(fill.w, 200);
    EXPECT_FLOAT_EQ(s->handleRect->get<RectTransform>()->canvasPosition().x, 300);
    s->setValue(1);
    EXPECT_FLOAT_EQ(s->fillRect->get<RectTransform>()->canvasRect().w, 800);
}

TEST(SliderControl, TapSetsTheValueUnderTheFinger) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Slider* s = ui::slider(stage.canvas(), "sliderMusic", Layout::at({0, 0}, {800, 40}, {100, 100}), 0);
    // Starts outside the slider's range, so a callback that never came can't pass for a value.
    float told = -1;
    s->onValueChanged.add([&](float v) { told = v; });
    // x = 700 lies 600 along a track of 800 that starts at 100, which gives 0.75; y = 120 is
    // inside the control's 100 to 140.
    const TapResult r = stage.input().tapCanvasPoint({700, 120});
    EXPECT_EQ(r.press, PressResult::Pressed);
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
    EXPECT_FLOAT_EQ(told, 0.75f);
    // A press without a position (a script's click) leaves a slider as it is.
    EXPECT_EQ(ui::press(s->node()), PressResult::Pressed);
    EXPECT_FLOAT_EQ(s->value(), 0.75f);
}

TEST(DropdownControl, PressOpensTheListOnTopAndAnItemChoosesAndCloses) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node& root = stage.canvas();
    Dropdown* d = ui::dropdown(root, "dropLanguage", Layout::at({0, 0}, {500, 100}, {100, 200}),
                               {"English", "Tiếng Việt", "Français"});
    ui::image(root, "Later", Layout::stretch(), kBlack);  // a later sibling that would cover a child list
    std::vector<int> told;
    d->onValueChanged.add([&](int v) { told.push_back(v); });
    EXPECT_EQ(d->caption->get<Label>()->text, "English");

    ui::press(d->node());
    ASSERT_TRUE(d->expanded());
    Node* list = root.find("Dropdown List");
    ASSERT_TRUE(list);
    // The list hangs under the canvas as its last child, after Later, which fills the whole canvas
    // and would otherwise lie over it.
    EXPECT_EQ(root.children().back().get(), list);
    EXPECT_EQ(list->find("Item 2")->find("Text")->get<Label>()->text, "Français");
    // Kept as a copy, because the tap below closes the list that the item belongs to.
    const Rect item = list->find("Item 2")->get<RectTransform>()->canvasRect();
    // The control covers y 200 to 300, so the list begins at 300, and item 2 lies two item heights
    // further down.
    EXPECT_EQ(item, (Rect{100, 300 + 2 * d->itemHeight, 500, d->itemHeight}));

    // A finger on the item, through the input routing.
    stage.input().tapCanvasPoint({item.x + 10, item.y + 10});
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->caption->get<Label>()->text, "Français");
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(told, (std::vector<int>{2}));
}

TEST(DropdownControl, TapOutsideTheOpenListClosesItAndGoesNoFurther) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Node& root = stage.canvas();
    int clicks = 0;
    ui::button(root, "Behind", Layout::at({0, 0}, {200, 200}, {800, 1600}), "", [&] { ++clicks; });
    Dropdown* d = ui::dropdown(root, "dropLanguage", Layout::at({0, 0}, {500, 100}, {100, 200}), {"a", "b"});
    ui::press(d->node());
    // This point is the middle of the Behind button, which covers x 800 to 1000 and y 1600 to
    // 1800, so a tap let through would count as a click.
    stage.input().tapCanvasPoint({900, 1700});
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(d->value(), 0);
}

TEST(DropdownControl, ValueIsClampedAndHidingTheControlClosesTheList) {
    Stage stage(1080, 1920, Stage::Back::Null);
    Dropdown* d = ui::dropdown(stage.canvas(), "D", Layout::centred({500, 100}), {"a", "b", "c"});
    // Three options have the indices 0 to 2, so 7 ends at 2 and -3 at 0.
    d->setValue(7);
    EXPECT_EQ(d->value(), 2);
    d->setValue(-3);
    EXPECT_EQ(d->value(), 0);
    d->show();
    // The open list is a child of the canvas, not of the dropdown, so hiding the dropdown does not
    // hide it by inheritance; it has to be closed.
    d->node()->setActive(false);
    stage.frame();  // the list's node is let go at the end of the frame
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(stage.canvas().find("Dropdown List"), nullptr);
}

TEST(TextFieldControl, TypingEditsAndEndingTheEditTellsTheText) {
    Stage stage(1080, 1920, Stage::Back::Null);
    TextField* f = ui::textField(stage.canvas(), "txtName", Layout::centred({600, 100}), "", "Your name");
    f->characterLimit = 12;
    std::vector<std::string> ended;
    f->onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
    EXPECT_TRUE(f->placeholder->activeSelf());

    ui::press(f->node());
    EXPECT_TRUE(f->focused());
    EXPECT_EQ(stage.input().focusedField(), f);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event carries UTF-8 in a fixed buffer of 32 bytes, which this text and its end mark fit.
    std::strcpy(e.text.text, "Việt");
    stage.input().handleSdlEvent(e);
    stage.input().queueKey("w");  // keys go to the field while it is edited, not to the game
    // Takes off the last character, the t, of the text typed just before.
    stage.input().queueKey("backspace");
    stage.frame();
    EXPECT_EQ(f->text(), "Việ");
    EXPECT_FALSE(stage.input().keyPressed("w"));
    EXPECT_EQ(f->textLabel->get<Label>()->text, "Việ");
    EXPECT_FALSE(f->placeholder->activeSelf());

    stage.input().queueKey("return");
    stage.frame();
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Việ"}));
}

TEST(TextFieldControl, LimitCutsCharactersAndATapElsewhereEndsTheEdit) {
    Stage stage(1080, 1920, Stage::Back::Null);
    TextField* f = ui::textField(stage.canvas(), "txtName", Layout::at({0, 0}, {600, 100}), "");
    f->characterLimit = 3;
    // The limit counts characters, not bytes: the third character takes more than one byte in
    // UTF-8, and a cut at three bytes would split it. Text set by code is cut like typed text.
    f->setText("Ngọc Anh");
    EXPECT_EQ(f->text(), "Ngọ");
    // A start value that differs from both the expected text and an empty one, so a missing
    // callback shows.
    std::string ended = "-";
    f->onEndEdit.add([&](const std::string& t) { ended = t; });
    stage.input().tapCanvasPoint({50, 50});
    EXPECT_TRUE(f->focused());
    stage.input().tapCanvasPoint({900, 1800});
    EXPECT_FALSE(f->focused());
    EXPECT_EQ(ended, "Ngọ");
}

TEST(Callbacks, HandlersAddedOrRemovedDuringARaiseCountFromTheNext) {
    Callbacks<int> cb;
    std::vector<std::string> ran;
    // Declared before the first handler, which captures it by reference; the real id is filled in
    // below, before the first invoke.
    Callbacks<int>::Id second = 0;
    cb.add([&](int v) {
        ran.push_back("first " + std::to_string(v));
        // On the first raise the removed handler still runs. On the second its id is already gone,
        // and removing it again changes nothing.
        cb.remove(second);
        // Each run adds one more late handler. The one added during the second raise would run
        // only in a third, so late 2 appears once.
        cb.add([&](int w) { ran.push_back("late " + std::to_string(w)); });
    });
    second = cb.add([&](int v) { ran.push_back("second " + std::to_string(v)); });
    cb.invoke(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 1", "second 1"}));
    ran.clear();
    cb.invoke(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first 2", "late 2"}));
}
