/*
 * Checks StringMultiLang, the behaviour that looks up a key in the language store and shows the
 * text in the Label on the same node. It fills in its values, trims the text and changes its case.
 * It also joins the store's listeners when it starts, so that loading the store or switching the
 * language refills the label, and leaves them when its node is destroyed. The tests build labels
 * in one scene and compare Label::text with what a player should see.
 */
#include <gtest/gtest.h>

#include "localisation/LangFixture.h"
#include "localisation/StringMultiLang.h"
#include "platform/ui/Label.h"

namespace {

using test::languageFile;

class Labels : public test::LangTest {
protected:
    Labels() { scene = engine.scenes.createScene("Test"); }

    // Kept out of the constructor so that a test can create labels before the store is loaded.
    // G_Empty, G_Blank and G_Short provide the texts that come out empty, the last one in
    // Vietnamese only.
    void load() {
        writeLanguageFile(
            languageFile({"English", "Vietnamese"}, {{"G_Title", {"  Settings  ", "  Cài đặt "}},
                                                     {"G_Level", {"Level /s/", "Màn /s/"}},
                                                     {"G_Two", {"/s/ of /s/", "/s/ trên /s/"}},
                                                     {"G_Empty", {"", "  "}},
                                                     {"G_Blank", {"\u00A0\u3000", "\u00A0"}},
                                                     {"G_Short", {"English only"}}}));
        MultiLang::Init();
    }

    // A label node with its authored text, then the localised-label behaviour on it.
    eng::Label* label(const std::string& name, const std::string& authored, StringMultiLang s) {
        eng::Node* n = scene->createChild(name);
        auto* l = n->add<eng::Label>();
        l->text = authored;
        // s only carries the settings; the behaviour on the node is a new one built from its four
        // fields. It comes after the authored text is set, because that text is the default for a
        // missing key without a default of its own.
        n->add<StringMultiLang>(s.Code, s.paramss, s.type, s.Default);
        return l;
    }

    eng::Node* scene = nullptr;
};

TEST_F(Labels, ShowTheTrimmedTextWithValuesAndCase) {
    load();
    using P = Paramater;
    const auto make = [](std::string code, std::vector<P> ps = {},
                         TypeStringMulti t = TypeStringMulti::Normal, std::string def = {}) {
        return StringMultiLang(std::move(code), std::move(ps), t, std::move(def));
    };
    struct Row {
        std::string code;
        std::vector<P> ps;
        TypeStringMulti type;
        std::string def, authored, shown;
    };
    // The rows show the order of the steps: values, then trimming, then case. "Level /s/" without
    // values becomes "Level " and then "Level", whereas GetString called without values keeps the
    // placeholder. An INT that cannot be read counts as 0, and so does 5000000000, being above
    // 2,147,483,647. A default takes no values, so "  Hello /s/ " in upper case is "HELLO /S/"
    // despite the 3.
    const Row rows[] = {
        {"G_Title", {}, TypeStringMulti::Normal, "", "x", "Settings"},
        {"G_Title", {}, TypeStringMulti::Upercase, "", "x", "SETTINGS"},
        {"G_Title", {}, TypeStringMulti::Lowercase, "", "x", "settings"},
        {"G_Level", {{TypeValue::INT, "12"}}, TypeStringMulti::Normal, "", "x", "Level 12"},
        {"G_Level", {}, TypeStringMulti::Normal, "", "x", "Level"},  // placeholder removed, then trimmed
        {"G_Level",
         {{TypeValue::STRING, "A"}, {TypeValue::STRING, "B"}},
         TypeStringMulti::Normal,
         "",
         "x",
         "Level A"},
        {"G_Level", {{TypeValue::INT, "twelve"}}, TypeStringMulti::Normal, "", "x", "Level 0"},
        {"G_Level",
         {{TypeValue::LONG, "5000000000"}},
         TypeStringMulti::Normal,
         "",
         "x",
         "Level 5,000,000,000"},
        {"G_Level", {{TypeValue::INT, "5000000000"}}, TypeStringMulti::Normal, "", "x", "Level 0"},  // not
                                                                                                     // 32-bit
        {"G_Two",
         {{TypeValue::INT, "1200"}, {TypeValue::INT, "60"}},
         TypeStringMulti::Normal,
         "",
         "x",
         "1,200 of 60"},
        {"G_Missing", {{TypeValue::INT, "3"}}, TypeStringMulti::Upercase, "", "  Hello /s/ ", "HELLO /S/"},
        {"G_Missing", {}, TypeStringMulti::Normal, "Own default", "authored", "Own default"},
        {"G_Empty", {}, TypeStringMulti::Normal, "", "authored", "G_Empty"},  // an empty text shows the key
        {"G_Blank", {}, TypeStringMulti::Normal, "", "authored", "G_Blank"},  // so does one of no-break
                                                                              // spaces
        {"", {}, TypeStringMulti::Upercase, "", "Left alone", "Left alone"},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code + " row " + std::to_string(i));
        // The text is already final when label returns: on an active node the behaviour fills its
        // label as it is added.
        eng::Label* l = label("L" + std::to_string(i++), r.authored, make(r.code, r.ps, r.type, r.def));
        EXPECT_EQ(l->text, r.shown);
    }
}

TEST_F(Labels, ShowTheirKeyWhileTheStoreIsNotLoaded) {
    eng::Label* l = label("Title", "Settings", StringMultiLang("G_Title"));
    // Before Init the store answers with an empty text, and an empty text shows the key, even over
    // the authored "Settings".
    EXPECT_EQ(l->text, "G_Title");
    load();  // the store's start-up refreshes every label
    EXPECT_EQ(l->text, "Settings");
}

TEST_F(Labels, ALanguageSwitchRefillsEveryLabelInCreationOrder) {
    load();
    // Probes registered between the labels see which labels were already refilled when their turn came.
    struct Probe : ILanguage {
        std::vector<eng::Label*> watched;
        std::vector<std::string> seen;
        void OnUpdatedLanguage() override {
            for (auto* l : watched) seen.push_back(l->text);
        }
    };
    Probe p1, p2;
    eng::Label* a = label("A", "", StringMultiLang("G_Title"));
    MultiLang::AddListener(&p1);
    eng::Label* b = label("B", "", StringMultiLang("G_Level", {{TypeValue::INT, "7"}}));
    MultiLang::AddListener(&p2);
    eng::Label* c = label("C", "", StringMultiLang("G_Short"));
    eng::Label* fixed = label("D", "Larkspire", StringMultiLang(""));
    // Filled in only now, because p1 has to be registered before b exists and p2 before c.
    p1.watched = {a, b};
    p2.watched = {b, c};

    MultiLang::SetLanguage("Vietnamese");
    // The listeners stand in the order a, p1, b, p2, c. At p1's turn a is Vietnamese and b still
    // reads "Level 7"; at p2's turn b reads "Màn 7" and c is still English.
    EXPECT_EQ(p1.seen, (std::vector<std::string>{"Cài đặt", "Level 7"}));
    EXPECT_EQ(p2.seen, (std::vector<std::string>{"Màn 7", "English only"}));
    EXPECT_EQ(c->text, "G_Short") << "no Vietnamese text: the empty answer shows the key";
    EXPECT_EQ(fixed->text, "Larkspire");
    // The probes are locals known to the store by address; from here on only the labels follow the
    // switch.
    MultiLang::RemoveListener(&p1);
    MultiLang::RemoveListener(&p2);

    MultiLang::SetLanguage("English");
    EXPECT_EQ(a->text, "Settings");
    EXPECT_EQ(b->text, "Level 7");
    // Showing the key was no lasting change: the label looks its text up afresh at each switch.
    EXPECT_EQ(c->text, "English only");
}

TEST_F(Labels, ADestroyedLabelLeavesTheStoreAndAHiddenOneJoinsWhenFirstShown) {
    load();
    eng::Node* panel = scene->createChild("Panel");
    // Hidden before the child is added, so the behaviour on it does not start. The list then holds
    // only the Level label.
    panel->setActive(false);
    eng::Node* n = panel->createChild("Title");
    auto* hidden = n->add<eng::Label>();
    n->add<StringMultiLang>("G_Title");
    label("Level", "", StringMultiLang("G_Level"));
    EXPECT_EQ(MultiLang::listStringInScene.size(), 1u);

    // Showing the panel starts the behaviour, which joins the list and fills its label at once,
    // without a language switch.
    panel->setActive(true);
    EXPECT_EQ(hidden->text, "Settings");
    EXPECT_EQ(MultiLang::listStringInScene.size(), 2u);

    // The entry must be gone as soon as the node is destroyed, or the switch below would call a
    // listener that no longer exists.
    scene->find("Level")->destroy();
    EXPECT_EQ(MultiLang::listStringInScene.size(), 1u);
    MultiLang::SetLanguage("Vietnamese");
    EXPECT_EQ(hidden->text, "Cài đặt");
}

}  // namespace
