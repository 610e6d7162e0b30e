/*
 * Drives the language store MultiLang from start-up to language switches: which language a first
 * start picks, where the choice is kept, how texts take their values, which font applies and how
 * listeners are refreshed. A typical test writes a language file into a temporary asset folder,
 * calls Init and then reads the store's class-level state, the in-memory preferences and the log.
 * Order matters, because until an Init succeeds the store answers with empty texts and ignores
 * switches. The checks of digit grouping, text replacement and font paths call static functions
 * and need no engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "localisation/LangFixture.h"
#include "profile/ControlPlayerUser.h"

namespace {

using test::LangTest;
using test::languageFile;

class Store : public LangTest {
protected:
    // Loads keys with one, two and no placeholders. "Short" has a text at index 0 only, so reading
    // it in Vietnamese reaches for a text that is not there.
    void loadTwoLanguages() {
        writeLanguageFile(
            languageFile({"English", "Vietnamese"}, {{"Collect", {"Collect /s/ coins", "Nhận /s/ xu"}},
                                                     {"Two", {"/s/ and /s/", "/s/ và /s/"}},
                                                     {"Time", {"Time /s/", "Thời gian /s/"}},
                                                     {"Short", {"only English"}},
                                                     {"Title", {"Settings", "Cài đặt"}}}));
        MultiLang::Init();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(MultiLang::InitStatus);
    }
};

TEST_F(Store, FirstStartPicksTheDeviceLanguageOrElseTheFirstOne) {
    struct Case {
        std::vector<std::string> languages;
        std::string device;
        int expected;
        bool store = true;
    };
    const Case cases[] = {
        {{"English", "Vietnamese"}, "Vietnamese", 1},
        {{"English", "Vietnamese"}, "French", 0},
        {{"Vietnamese", "English"}, "French", 0},  // the first of the file, not English
        {{"Vietnamese", "English"}, "English", 1},
        {{"English", "Vietnamese"}, "Vietnamese", 1, false},  // no store: the device's match still wins
        {{"English", "Vietnamese"}, "French", 0, false},
    };
    // Held here because some cases set engine.prefs to null; later cases and the end of the test
    // put the same store back.
    const std::shared_ptr<eng::Prefs> prefs = engine.prefs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device + (c.store ? "" : " without a store"));
        test::resetMultiLang();
        // An earlier case has set this mark to 1. Without deleting it, and without the reset
        // above, the next case would not be a first start.
        prefs->deleteKey("SetupFirstTime");
        engine.prefs = c.store ? prefs : nullptr;
        ASSERT_TRUE(engine.culture->setLanguage(c.device));
        writeLanguageFile(languageFile(c.languages, {{"Title", {"A", "B"}}}));
        MultiLang::Init();
        EXPECT_EQ(MultiLang::IdLanguageCurrent, c.expected);
        if (c.store) {
            EXPECT_EQ(prefs->getInt("SetupFirstTime", -1), 1);
        }
        // "A" is the text at index 0 and "B" at index 1, so this shows that lookups follow the
        // chosen index.
        EXPECT_EQ(MultiLang::GetString("Title", "x"), c.expected == 0 ? "A" : "B");
    }
    engine.prefs = prefs;
}

TEST_F(Store, TheChoiceIsStoredInTheProfileAndWinsOverTheDeviceLater) {
    writeLanguageFile(languageFile({"English", "Vietnamese"}, {{"Title", {"Settings", "Cài đặt"}}}));
    engine.culture->setLanguage("Vietnamese");
    eng::Node* scene = engine.scenes.createScene("First");
    // Adding the component already runs Init, so the language file and the device language have to
    // be set before this line.
    auto* owner =
        scene->createChild("ControlPlayerUser")->add<ControlPlayerUser>();  // its start-up runs Init
    EXPECT_EQ(owner->player.languageCode, "Vietnamese");
    EXPECT_EQ(engine.prefs->getInt("SetupFirstTime", -1), 1);

    // The reset drops the loaded state while owner keeps its player. A store that asked the device
    // again would now answer "Settings".
    engine.culture->setLanguage("English");
    test::resetMultiLang();
    MultiLang::Init();
    EXPECT_EQ(MultiLang::GetString("Title", "d"), "Cài đặt") << "the stored choice, not the device";

    owner->player.languageCode = "Klingon";  // a language the file no longer has
    test::resetMultiLang();
    MultiLang::Init();
    EXPECT_EQ(MultiLang::IdLanguageCurrent, 0);
    EXPECT_EQ(owner->player.languageCode, "Klingon") << "an unknown code changes nothing";
}

TEST_F(Store, TextsWithValues) {
    loadTwoLanguages();
    // Values fill the placeholders from left to right. Surplus values are dropped, and once values
    // are given, the placeholders left over are removed: "/s/ and /s/" with only "A" gives "A and
    // ", its last space kept.
    EXPECT_EQ(MultiLang::GetString("Collect", "d", "100"), "Collect 100 coins");
    EXPECT_EQ(MultiLang::GetString("Collect", "d"), "Collect /s/ coins") << "no values: placeholders stay";
    EXPECT_EQ(MultiLang::GetString("Collect", "d", "100", "200"), "Collect 100 coins");
    EXPECT_EQ(MultiLang::GetString("Two", "d", "A"), "A and ");
    EXPECT_EQ(MultiLang::GetString("Time", "d", 1.5), "Time ")
        << "a float is skipped, its placeholder removed";
    EXPECT_EQ(MultiLang::GetString("Time", "d", 1.5, 7), "Time 7") << "a skipped value uses no placeholder";
    EXPECT_EQ(MultiLang::GetString("Collect", "d", 1234567), "Collect 1,234,567 coins");
    // A 64-bit value, since -5,000,000,000 does not fit into 32 bits. Whole numbers are grouped by
    // thousands on their way into the text, strings go in as they are.
    EXPECT_EQ(MultiLang::GetString("Collect", "d", std::int64_t{-5000000000}),
              "Collect -5,000,000,000 coins");
    EXPECT_EQ(MultiLang::GetString("Two", "d", std::string("x"), 12), "x and 12");
    EXPECT_EQ(MultiLang::GetString("Collect", "d", std::vector<MultiLang::Value>{}), "Collect  coins")
        << "an empty list of values counts as values";
}

TEST_F(Store, MissingKeysAndShortContent) {
    loadTwoLanguages();
    EXPECT_EQ(MultiLang::GetString("Nope", "Hello /s/", "A"), "Hello /s/") << "the default is not filled in";
    EXPECT_EQ(MultiLang::GetString("Short", "d"), "only English");
    MultiLang::SetLanguage("Vietnamese");
    // The key exists but has no text at index 1. The answer is then empty, neither the default "d"
    // nor the English text, and the log tells of it.
    EXPECT_EQ(MultiLang::GetString("Short", "d"), "");
    EXPECT_TRUE(engine.log.contains("Thiếu dữ liệu Content"));
    EXPECT_EQ(MultiLang::GetString("Collect", "d", "5"), "Nhận 5 xu");
}

TEST_F(Store, BeforeInitEveryTextIsEmptyAndSwitchesAreIgnored) {
    // Not even the default is returned here; it stands in for a missing key only once the store is
    // loaded.
    EXPECT_EQ(MultiLang::GetString("Title", "Settings"), "");
    EXPECT_EQ(MultiLang::GetString("Title", "Settings", "x"), "");
    MultiLang::SetLanguage("English");
    EXPECT_EQ(MultiLang::IdLanguageCurrent, 0);
    EXPECT_FALSE(engine.prefs->hasKey("SetupFirstTime"));
}

TEST_F(Store, AMissingOrEmptyFileLeavesTheStoreUnloaded) {
    // No language file has been written yet, so this Init finds none.
    MultiLang::Init();
    EXPECT_FALSE(MultiLang::InitStatus);
    EXPECT_TRUE(
        engine.log.contains("Data không tồn tại trong Resources/MultiLang/Language_Data\nDi chuyển Data"));

    // In turn: nothing at all, a language without keys, a key without languages, and a number
    // where the list of keys belongs. None may leave the first-start mark, or a later start with a
    // good file would no longer pick the device's language.
    for (const std::string& text : {std::string("{}"), languageFile({"English"}, {}),
                                    languageFile({}, {{"Title", {"A"}}}), std::string("{\"langs\": 3}")}) {
        SCOPED_TRACE(text);
        writeLanguageFile(text);
        MultiLang::Init();
        EXPECT_FALSE(MultiLang::InitStatus);
        EXPECT_FALSE(engine.prefs->hasKey("SetupFirstTime"));
    }
    EXPECT_TRUE(engine.log.contains("Không có dữ liệu về ngôn ngữ trong Data"));
}

TEST_F(Store, AFileWithFaultyEntriesLoadsTheRestAndNamesWhatItLeftOut) {
    std::string text =
        languageFile({"English", "Vietnamese"},
                     {{"Title", {"Settings", "Cài đặt"}}, {"Broken", {"x"}}, {"Play", {"Play", "Chơi"}}});
    // The second entry's texts become a number beyond a double, the first language's name a list.
    text.replace(text.find(R"(["x"])"), 5, "1e400");
    // The counts are the lengths of the texts replaced: 5 for ["x"] and 14 for "English name" with
    // its quotes. If a search found nothing, replace would throw std::out_of_range, so a change in
    // how the file is written cannot go unnoticed.
    text.replace(text.find(R"("English name")"), 14, "[1,2]");
    writeLanguageFile(text);
    MultiLang::Init();
    ASSERT_TRUE(MultiLang::InitStatus);
    EXPECT_EQ(MultiLang::GetString("Title", "?"), "Settings");
    EXPECT_EQ(MultiLang::GetString("Play", "?"), "Play");
    // A single message names the faulty fields by path, counting from 0: langs[1] is "Broken",
    // infos[0] is English. The neighbours langs[0] and langs[2] load as usual.
    EXPECT_TRUE(
        engine.log.contains("MultiLang/Language_Data: kept the defaults of langs[1].Contents (expected an "
                            "array, got a fractional number), infos[0].Name (expected a string, got an "
                            "array)"));
}

// Appends its id to a vector shared by several listeners, which so records who was called and in
// what order. The vector is held by reference and must outlive the listener.
struct Listener : ILanguage {
    Listener(std::vector<int>& calls, int id) : calls(calls), id(id) {}
    void OnUpdatedLanguage() override { calls.push_back(id); }
    std::vector<int>& calls;
    int id;
};

TEST_F(Store, SetLanguageRefreshesListenersInOrderAndIgnoresUnknownCodes) {
    loadTwoLanguages();
    std::vector<int> calls;
    Listener a(calls, 1), b(calls, 2), c(calls, 3);
    // The store is given the addresses of locals. The fixture empties the list after the test
    // body, so no refresh may run between the two.
    MultiLang::AddListener(&a);
    MultiLang::AddListener(&b);
    MultiLang::AddListener(&c);
    MultiLang::AddListener(&a);     // no test for a listener already there
    MultiLang::RemoveListener(&a);  // the first occurrence goes

    MultiLang::SetLanguage("Klingon");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(MultiLang::IdLanguageCurrent, 0);

    MultiLang::SetLanguage("Vietnamese");
    // The list was 1, 2, 3, 1; taking out the first 1 leaves 2, 3, 1.
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(MultiLang::GetString("Title", "d"), "Cài đặt");

    MultiLang::SetLanguage("vietnamese");  // codes are compared exactly
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Store, AListenerThatLeavesDuringARefreshIsNotCalledAfterwards) {
    loadTwoLanguages();
    std::vector<int> calls;
    Listener b(calls, 2);
    struct Remover : ILanguage {
        ILanguage* other;
        std::vector<int>& calls;
        Remover(ILanguage* o, std::vector<int>& c) : other(o), calls(c) {}
        void OnUpdatedLanguage() override {
            calls.push_back(1);
            // b is registered after this listener, so its turn is still to come when it is
            // removed. A refresh that walked a plain copy of the list would call it all the same
            // and give {1, 2}.
            MultiLang::RemoveListener(other);
        }
    } a(&b, calls);
    MultiLang::AddListener(&a);
    MultiLang::AddListener(&b);
    MultiLang::UpdateLanguageInScene();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(Store, AFailingListenerEndsTheRefresh) {
    loadTwoLanguages();
    std::vector<int> calls;
    struct Thrower : ILanguage {
        void OnUpdatedLanguage() override { throw std::runtime_error("label without text"); }
    } bad;
    Listener a(calls, 1), c(calls, 3);
    MultiLang::AddListener(&a);
    MultiLang::AddListener(&bad);
    MultiLang::AddListener(&c);
    // The exception does not leave this call: it ends up in the log, listener 1 before it has been
    // refreshed and listener 3 after it is not reached.
    MultiLang::UpdateLanguageInScene();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_TRUE(engine.log.contains("label without text"));
}

TEST(MultiLangFormat, GroupsDigitsByThreeFromTheRight) {
    // The sign does not count as a digit: -999999 has six digits and gets one comma, none behind
    // the minus. INT64_MIN is the edge case, as its positive counterpart does not fit into an
    // int64.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234, "1,234"},
        {12345, "12,345"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1, "-1"},
        {-1234, "-1,234"},
        {-999999, "-999,999"},
        {INT32_MAX, "2,147,483,647"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(MultiLang::Format(n), text) << n;
}

TEST(MultiLangText, ReplaceFirstOccurrence) {
    EXPECT_EQ(MultiLang::ReplaceFirstOccurrence("a/s/b/s/", "/s/", "X"), "aXb/s/");
    EXPECT_EQ(MultiLang::ReplaceFirstOccurrence("none", "/s/", "X"), "none");
    // The text put in is not searched again, so a value that itself contains the placeholder
    // neither loops nor is replaced.
    EXPECT_EQ(MultiLang::ReplaceFirstOccurrence("/s/", "/s/", "/s/"), "/s/");
}

TEST(MultiLangFonts, PathsFromTheFileBecomeAssetPaths) {
    // Both the "Assets/Resources/" prefix and the extension go, whatever the extension's case.
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/Resources/Fonts/Main.ttf", "Fonts/Main"},
        {"Assets/Resources/Fonts/Main.TTF", "Fonts/Main"},
        {"Assets/Resources/Fonts/Main.otf", "Fonts/Main"},
        {"Fonts/Main", "Fonts/Main"},  // no prefix: used as it is
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MultiLang::ConvertFontPath(in), out) << in;
}

TEST_F(Store, EachLanguageHasItsFontOrTheDefault) {
    // The files only have to exist, their content is no real font. Missing.ttf is deliberately not
    // written.
    writeAsset("fonts/Main.ttf", "font");
    writeAsset("fonts/Viet.ttf", "font");
    MultiLangData d;
    d.infos = {{"English", "English", "", ""},
               {"Vietnamese", "Tiếng Việt", "Assets/Resources/fonts/Viet.ttf", ""},
               {"French", "Français", "fonts/Viet.ttf", ""},  // no prefix: no font of its own
               {"German", "Deutsch", "Assets/Resources/fonts/Missing.ttf", ""}};
    d.langs = {{"Title", {"a", "b", "c", "d"}}};
    d.FontDefault = "Assets/Resources/fonts/Main.ttf";
    writeLanguageFile(eng::writeJson(d));
    MultiLang::Init();
    EXPECT_EQ(MultiLang::FontDefault, "fonts/Main");
    // English names no font, so the default answers.
    EXPECT_EQ(MultiLang::GetFontCurrent(), "fonts/Main");
    MultiLang::SetLanguage("Vietnamese");
    EXPECT_EQ(MultiLang::FontCurrent, "fonts/Viet");
    EXPECT_EQ(MultiLang::GetFontCurrent(), "fonts/Viet");
    EXPECT_TRUE(engine.log.contains("fonts/Viet"));
    // The font of the language before must not stay behind. French names a file that exists, yet
    // without the prefix it falls back to the default.
    MultiLang::SetLanguage("French");
    EXPECT_EQ(MultiLang::GetFontCurrent(), "fonts/Main");
    MultiLang::SetLanguage("German");
    // FontCurrent holds only a font of the language's own and is empty when that file is missing;
    // GetFontCurrent is what applies the default.
    EXPECT_EQ(MultiLang::FontCurrent, "");
    EXPECT_EQ(MultiLang::GetFontCurrent(), "fonts/Main");
}

}  // namespace
