/*
 * Checks text helpers that change letter case by the language code passed beside the text and trim
 * white space at both ends. The language matters because Turkish pairs its dotted and dotless i
 * differently from other languages. Bytes that form no valid UTF-8 have to come through unchanged.
 */
#include <gtest/gtest.h>

#include "localisation/TextCase.h"

namespace {

TEST(TextCase, UpperAndLowerCaseFollowTheDeviceLanguage) {
    struct Case {
        const char* text;
        const char* language;
        const char* upper;
        const char* lower;
    };
    // The same word shows the language at work: "Bingo" becomes "BİNGO" under tr but "BINGO" under
    // en. The ß of "Größe" stays one letter instead of turning into SS.
    const Case cases[] = {
        {"Settings", "en", "SETTINGS", "settings"}, {"Cài đặt", "vi", "CÀI ĐẶT", "cài đặt"},
        {"Mélanger", "fr", "MÉLANGER", "mélanger"}, {"Ładowanie", "pl", "ŁADOWANIE", "ładowanie"},
        {"İpuçları", "tr", "İPUÇLARI", "ipuçları"}, {"Kazandın", "tr", "KAZANDIN", "kazandın"},
        {"Kazandın", "en", "KAZANDIN", "kazandın"}, {"Bingo", "tr", "BİNGO", "bingo"},
        {"Bingo", "en", "BINGO", "bingo"},          {"ISTANBUL", "tr", "ISTANBUL", "ıstanbul"},
        {"Größe", "de", "GRÖßE", "größe"},          {"Level 12 🍒", "en", "LEVEL 12 🍒", "level 12 🍒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.language);
        EXPECT_EQ(toUpperCase(c.text, c.language), c.upper);
        EXPECT_EQ(toLowerCase(c.text, c.language), c.lower);
    }
}

TEST(TextCase, ADamagedTextKeepsItsBytes) {
    // The literal is split after the escapes because a hex escape takes in every hex digit that
    // follows it: \xC3 directly before the c would be read as one longer escape.
    const std::string damaged =
        "ab\xC3"
        "c\xFF"
        "d\xE1\xBA";
    EXPECT_EQ(toUpperCase(damaged, "en"),
              "AB\xC3"
              "C\xFF"
              "D\xE1\xBA");
}

TEST(TextCase, TrimmingRemovesWhiteSpaceAtBothEndsOnly) {
    EXPECT_EQ(trimmed("  Settings  "), "Settings");
    EXPECT_EQ(trimmed("\tLevel  12\n"), "Level  12");
    EXPECT_EQ(trimmed(" \r\n "), "");
    EXPECT_EQ(trimmed(""), "");
    EXPECT_EQ(trimmed("\u00A0Paramètres\u202F"), "Paramètres");  // no-break spaces
    EXPECT_EQ(trimmed("\u3000\u2003 A\u00A0B \u2028"), "A\u00A0B");
    EXPECT_EQ(trimmed("\u00A0\u00A0"), "");
}

}  // namespace
