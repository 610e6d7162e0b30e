/*
 * Pins down the date and language rules of the culture code: which ISO 8601 texts are read, how
 * times are written and numbered within the year, how locales and names map to languages, and how
 * a set clock advances. Expected times are built by one small helper, and the Culture objects take
 * their seconds from a function the test supplies, so no result depends on the real clock.
 */
#include <gtest/gtest.h>

#include "platform/culture/Culture.h"

namespace {

using namespace std::chrono;
using eng::LocalTime;

// Parts left out are zero, so a bare date means midnight. The date itself is not checked for
// validity here, so callers must pass real ones.
LocalTime at(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return LocalTime{local_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

TEST(Iso8601, AcceptedForms) {
    // Fraction digits past the third are cut, not rounded: .1239 gives 123 ms, while .5 gives 500
    // ms.
    const std::pair<const char*, LocalTime> cases[] = {
        {"2024-03-01", at(2024, 3, 1)},
        {"2024-03-01T10:05", at(2024, 3, 1, 10, 5)},
        {"2024-03-01T10:05:09", at(2024, 3, 1, 10, 5, 9)},
        {"2024-03-01 23:59:59", at(2024, 3, 1, 23, 59, 59)},
        {"2024-03-01T10:05:09.5", at(2024, 3, 1, 10, 5, 9, 500)},
        {"2024-03-01T10:05:09.1239", at(2024, 3, 1, 10, 5, 9, 123)},
        {"2024-02-29T00:00:00", at(2024, 2, 29)},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(eng::parseIso8601(text), expected) << text;
}

TEST(Iso8601, RefusedForms) {
    // Dates must exist (2023 has no 29 February), hour 24 and second 60 are out of range, and a
    // zone suffix is refused.
    for (const char* text :
         {"", "2024", "2024-3-01", "2023-02-29", "2024-13-01", "2024-04-31", "2024-03-01T24:00:00",
          "2024-03-01T10:60", "2024-03-01T10:00:60", "2024-03-01T10", "2024-03-01T10:00:00Z",
          "2024-03-01T10:00:00+07:00", "2024-03-01T10:00:00.", "2024-03-01x", "tomorrow"})
        EXPECT_EQ(eng::parseIso8601(text), std::nullopt) << text;
}

TEST(Iso8601, FormatReadsBack) {
    // Milliseconds are dropped, not rounded up: 9.999 seconds is written as 09. Only times on a
    // whole second read back equal, as the last check does.
    EXPECT_EQ(eng::formatIso8601(at(2024, 3, 1, 7, 8, 9, 999)), "2024-03-01T07:08:09");
    EXPECT_EQ(eng::formatIso8601(at(1999, 12, 31, 23, 59, 59)), "1999-12-31T23:59:59");
    auto t = at(2031, 6, 15, 12, 0, 1);
    EXPECT_EQ(eng::parseIso8601(eng::formatIso8601(t)), t);
}

TEST(DayOfYear, RunsFromOneTo366) {
    // 1 March is day 31 + 28 + 1 = 60 in 2023 and day 61 in leap year 2024. The time of day never
    // moves the number.
    const std::pair<LocalTime, int> cases[] = {
        {at(2023, 1, 1), 1},  {at(2023, 1, 1, 23, 59, 59, 999), 1}, {at(2023, 3, 1), 60},
        {at(2024, 3, 1), 61}, {at(2023, 12, 31, 12), 365},          {at(2024, 12, 31, 23, 59, 59), 366},
    };
    for (const auto& [t, expected] : cases) EXPECT_EQ(eng::dayOfYear(t), expected) << eng::formatIso8601(t);
}

TEST(Culture, LanguageOfTheLocale) {
    // The language is what stands before the underscore, dot or at sign. An empty, C or POSIX
    // locale falls back to English, while an unlisted language keeps its code under the name
    // Unknown.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"vi_VN.UTF-8", "Vietnamese", "vi"},
        {"en_US.UTF-8", "English", "en"},
        {"fr", "French", "fr"},
        {"th_TH", "Thai", "th"},
        {"ar_SA.UTF-8", "Arabic", "ar"},
        {"de_DE@euro", "German", "de"},
        {"", "English", "en"},
        {"C", "English", "en"},
        {"POSIX", "English", "en"},
        {"C.UTF-8", "English", "en"},
        {"ja_JP.UTF-8", "Unknown", "ja"},
    };
    for (const auto& [locale, name, code] : cases) {
        auto l = eng::Culture::languageOfLocale(locale);
        EXPECT_EQ(l.name, name) << locale;
        EXPECT_EQ(l.code, code) << locale;
    }
}

TEST(Culture, EveryLanguageMapsBothWays) {
    for (const auto& l : eng::knownLanguages()) {
        EXPECT_EQ(l.code.size(), 2u) << l.name;
        EXPECT_EQ(eng::findLanguage(l.name)->code, l.code);
        EXPECT_EQ(eng::findLanguage(l.code)->name, l.name);
    }
    // Adding or removing a known language means changing this count too.
    EXPECT_EQ(eng::knownLanguages().size(), 15u);
}

TEST(Culture, SetLanguageTakesANameOrACodeAndRefusesOthers) {
    eng::Culture c([] { return 0.0; });
    EXPECT_TRUE(c.setLanguage("Vietnamese"));
    EXPECT_EQ(c.language(), "Vietnamese");
    EXPECT_EQ(c.languageCode(), "vi");
    EXPECT_TRUE(c.setLanguage("th"));
    EXPECT_EQ(c.language(), "Thai");
    // Names match whatever their case, and the stored name takes the listed spelling.
    EXPECT_TRUE(c.setLanguage("swedish"));
    EXPECT_EQ(c.language(), "Swedish");
    EXPECT_FALSE(c.setLanguage("Klingon"));
    // A refused name leaves the language chosen before it in place.
    EXPECT_EQ(c.language(), "Swedish");
}

TEST(Culture, ASetClockRunsOnUnscaledTime) {
    // Captured by reference, so the test moves time on by changing this variable.
    double unscaled = 100;
    eng::Culture c([&] { return unscaled; });
    EXPECT_FALSE(c.clockSet());
    c.setClock(at(2024, 12, 31, 23, 59, 0));
    EXPECT_TRUE(c.clockSet());
    EXPECT_EQ(c.now(), at(2024, 12, 31, 23, 59, 0));
    EXPECT_EQ(c.dayOfYear(), 366);

    unscaled += 59.5;
    EXPECT_EQ(c.now(), at(2024, 12, 31, 23, 59, 59, 500));
    unscaled += 0.5;
    // 59.5 + 0.5 seconds after 23:59:00 crosses midnight, so the year rolls over and the day
    // number falls from 366 to 1.
    EXPECT_EQ(c.now(), at(2025, 1, 1));
    EXPECT_EQ(c.dayOfYear(), 1);

    // Three days away, as a script's advanceclock does.
    c.advanceClock(3 * 86400);
    EXPECT_EQ(c.now(), at(2025, 1, 4));
    c.advanceClock(-86400);
    EXPECT_EQ(c.now(), at(2025, 1, 3));

    // Setting it again starts from the new moment.
    c.setClock(at(2030, 6, 1, 8));
    unscaled += 10;
    // Only the 10 seconds since the second setClock count; the earlier minute and the advances are
    // not carried over.
    EXPECT_EQ(c.now(), at(2030, 6, 1, 8, 0, 10));
}

}  // namespace
