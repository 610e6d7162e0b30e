#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A moment on the device's wall clock (no time zone), to the millisecond.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", "YYYY-MM-DDTHH:MM:SS" and "...SS.fff" ('T' or a space between date
// and time). Out-of-range fields (2023-02-29, 24:00) and zone suffixes are refused.
std::optional<LocalTime> parseIso8601(std::string_view text);
// "YYYY-MM-DDTHH:MM:SS", milliseconds dropped.
std::string formatIso8601(LocalTime t);
// 1 for the first of January, up to 366 on the last day of a leap year.
int dayOfYear(LocalTime t);
// The device's real local clock.
LocalTime realLocalNow();

}  // namespace eng
