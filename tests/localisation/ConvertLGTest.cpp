/*
 * Runs ConvertLG, which writes the texts of a translator's sheet into a language file, on made-up
 * files and then on the game's own. fileOf builds a language file and sheetOf turns one into the
 * sheet's JSON, so a test can take the new texts from one file and the target from another.
 * StartProcess writes test.txt in a temporary folder, where the tests read the result back. The
 * last test uses no converter and checks the shipped texts themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "localisation/ConvertLG.h"
#include "platform/core/Log.h"
#include "support/Harness.h"

namespace {

using Ostrel::ConvertLG;

// A name's position is the index of its text: Contents[1] goes under VietNam, Contents[12] under
// KK. sheetOf loops over 13 of them, so the two must change together.
const char* const kColumnNames[] = {"English", "VietNam", "A",  "B",  "CC", "DD", "EE",
                                    "FF",      "GG",      "HH", "II", "JJ", "KK"};

// The sheet a translator would export from a language file: one row per key, the texts in the columns.
std::string sheetOf(const MultiLangData& file, const std::string& suffix = "") {
    eng::Json rows = eng::Json::array();
    for (const auto& l : file.langs) {
        eng::Json row = {{"code", l.Code}};
        for (std::size_t c = 0; c < 13; ++c) row[kColumnNames[c]] = l.Contents.at(c) + suffix;
        rows.push_back(row);
    }
    return eng::Json{{"Dataa", rows}}.dump();
}

// Text c of entry i reads "old i.c", so a misplaced text shows where it came from: text 12 of
// entry 3 is "old 3.12".
MultiLangData fileOf(int entries, int texts) {
    MultiLangData d;
    for (int i = 0; i < entries; ++i) {
        LangString l{"K" + std::to_string(i), {}};
        for (int c = 0; c < texts; ++c)
            l.Contents.push_back("old " + std::to_string(i) + "." + std::to_string(c));
        d.langs.push_back(l);
    }
    d.infos = {{"English", "English", "", ""}};
    d.FontDefault = "Assets/Resources/fonts/Main.ttf";
    return d;
}

struct Converter : testing::Test {
    Converter() { log.setEcho(false); }
    eng::Log log;
    test::TempDir data;
};

TEST_F(Converter, RowIGoesToEntryIWhateverTheKeys) {
    MultiLangData sheetSource = fileOf(3, 13);
    for (auto& l : sheetSource.langs) l.Code = "Other" + l.Code;  // row keys are neither compared nor copied
    ConvertLG tool(sheetOf(sheetSource, " new"), eng::writeJson(fileOf(5, 13)), data.path(), log);
    const auto path = tool.StartProcess();

    EXPECT_EQ(path, data / "test.txt");
    const auto out = eng::readJson<MultiLangData>(test::readFile(path));
    ASSERT_EQ(out.langs.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.langs[i].Code, "K" + std::to_string(i));
        // The sheet has three rows: entry 2 becomes "old 2.12 new", while entry 3 has no row and
        // stays "old 3.12".
        const std::string expected = "old " + std::to_string(i) + ".12" + (i < 3 ? " new" : "");
        EXPECT_EQ(out.langs[i].Contents[12], expected);
    }
    EXPECT_EQ(out.langs[1].Contents[1], "old 1.1 new") << "VietNam is the second column";
    EXPECT_EQ(out.infos.size(), 1u);
    EXPECT_EQ(out.FontDefault, "Assets/Resources/fonts/Main.ttf");
    EXPECT_TRUE(log.contains(path.string()));
    EXPECT_EQ(log.lines().back(), "[info] write finish");
}

TEST_F(Converter, AShortFileStopsTheRunAndWritesNothing) {
    const std::pair<int, int> files[] = {{2, 13}, {3, 12}};  // too few entries; an entry with too few texts
    for (const auto& [entries, texts] : files) {
        SCOPED_TRACE(entries);
        // Two entries leave the sheet's third row without a target; 12 texts leave no index 12 for
        // its last column.
        ConvertLG tool(sheetOf(fileOf(3, 13)), eng::writeJson(fileOf(entries, texts)), data.path(), log);
        EXPECT_THROW(tool.StartProcess(), std::out_of_range);
        EXPECT_FALSE(std::filesystem::exists(data / "test.txt"));
    }
}

TEST_F(Converter, UnreadableInputsAreRefused) {
    // The constructor itself throws, before any StartProcess. In the second case Dataa is an
    // object where the sheet has a list of rows.
    EXPECT_THROW(ConvertLG("not json", eng::writeJson(fileOf(1, 13)), data.path(), log), eng::JsonError);
    EXPECT_THROW(ConvertLG(R"({"Dataa": {}})", eng::writeJson(fileOf(1, 13)), data.path(), log),
                 eng::JsonError);
}

// The game's own language file.
struct GameLanguageFile : Converter {
    // file is read from text, so text must stay declared first.
    std::string text =
        test::readFile(std::filesystem::path(LARKSPIRE_SOURCE_ASSETS) / "MultiLang/Language_Data.json");
    MultiLangData file = eng::readJson<MultiLangData>(text);
};

TEST_F(GameLanguageFile, RoundTripsThroughItsOwnSheet) {
    ConvertLG tool(sheetOf(file), text, data.path(), log);
    // Each text is replaced by itself and the whole contents are compared, so the shipped file
    // must keep exactly the layout the converter writes.
    EXPECT_EQ(test::readFile(tool.StartProcess()), text);
}

TEST_F(GameLanguageFile, EveryKeyHasATextInEveryLanguageWithTheSamePlaceholders) {
    const std::vector<std::string> languages = {"English",    "Vietnamese", "French",     "German", "Spanish",
                                                "Portuguese", "Italian",    "Indonesian", "Dutch",  "Polish",
                                                "Turkish",    "Malay",      "Swedish"};
    std::vector<std::string> codes;
    for (const auto& i : file.infos) codes.push_back(i.Code);
    EXPECT_EQ(codes, languages);

    const auto placeholders = [](const std::string& s) {
        int n = 0;
        // Resumes behind the three characters just found, so "/s/s/" counts as one.
        for (auto at = s.find("/s/"); at != std::string::npos; at = s.find("/s/", at + 3)) ++n;
        return n;
    };
    std::set<std::string> keys;
    for (const auto& l : file.langs) {
        SCOPED_TRACE(l.Code);
        EXPECT_TRUE(keys.insert(l.Code).second) << "a key twice: only the first would ever be found";
        // Ends the test on a mismatch, since the loop below uses the text's index on languages and
        // reads Contents[0].
        ASSERT_EQ(l.Contents.size(), languages.size());
        for (std::size_t c = 0; c < l.Contents.size(); ++c) {
            EXPECT_FALSE(l.Contents[c].empty()) << languages[c];
            EXPECT_EQ(placeholders(l.Contents[c]), placeholders(l.Contents[0])) << languages[c];
        }
    }
}

}  // namespace
