/*
 * Converts between ISO 8601 text, calendar fields and a zone-less count of milliseconds. Parsing
 * walks one cursor through the text: number and expect move it past what they accept and leave it
 * in place when they refuse, so the first refusal ends the parse. Field ranges are checked once,
 * after the whole text is read.
 */
#include "platform/culture/LocalTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace eng {

using namespace std::chrono;

namespace {

// Reads exactly `digits` decimal digits at pos.
bool number(std::string_view text, std::size_t& pos, int digits, int& out) {
    if (pos + digits > text.size()) return false;
    for (int i = 0; i < digits; ++i)
        if (text[pos + i] < '0' || text[pos + i] > '9') return false;
    // The digits are already checked and no caller asks for more than four, so the conversion
    // can't fail or overflow.
    std::from_chars(text.data() + pos, text.data() + pos + digits, out);
    pos += digits;
    return true;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<LocalTime> parseIso8601(std::string_view text) {
    std::size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (!number(text, pos, 4, y) || !expect(text, pos, '-') || !number(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !number(text, pos, 2, d))
        return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
        ++pos;
        if (!number(text, pos, 2, h) || !expect(text, pos, ':') || !number(text, pos, 2, mi))
            return std::nullopt;
        if (pos < text.size()) {
            if (!expect(text, pos, ':') || !number(text, pos, 2, s)) return std::nullopt;
            if (pos < text.size()) {
                if (!expect(text, pos, '.') || pos == text.size()) return std::nullopt;
                // The first digit is worth 100 ms, so ".5" gives 500 and ".1239" gives 100 + 20 +
                // 3 = 123.
                int scale = 100;
                for (; pos < text.size(); ++pos, scale /= 10) {
                    char c = text[pos];
                    if (c < '0' || c > '9') return std::nullopt;
                    ms += (c - '0') * scale;  // digits past the millisecond add 0
                }
            }
        }
    }
    year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // number never yields a negative, so upper bounds are enough here; ok() refuses month 0, day 0
    // and days past the month's end.
    if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return LocalTime{local_days{date}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

std::string formatIso8601(LocalTime t) {
    // Rounds down rather than toward zero, so a moment before 1970 keeps its own day and a time of
    // day that isn't negative.
    auto dayStart = floor<days>(t);
    year_month_day date{dayStart};
    hh_mm_ss<seconds> time{floor<seconds>(t - dayStart)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

int dayOfYear(LocalTime t) {
    auto today = floor<days>(t);
    year_month_day date{today};
    // 1 February is 31 days after 1 January, which gives 32.
    return static_cast<int>((today - local_days{date.year() / January / 1}).count()) + 1;
}

LocalTime realLocalNow() {
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    // The remainder takes the sign of the count: before 1970, -250 becomes 750.
    if (ms.count() < 0) ms += milliseconds{1000};
    year_month_day date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                        day{static_cast<unsigned>(local.tm_mday)}};
    return LocalTime{local_days{date}} + hours{local.tm_hour} + minutes{local.tm_min} +
           seconds{local.tm_sec} + ms;
}

}  // namespace eng
