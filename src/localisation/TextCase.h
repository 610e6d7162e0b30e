#pragma once
#include <string>
#include <string_view>

// Letter case of UTF-8 text under a device language (its two-letter code): Turkish and Azerbaijani pair
// dotted and dotless i ("i" <-> "İ", "ı" <-> "I"); every other language uses the common mapping.
std::string toUpperCase(std::string_view text, std::string_view languageCode);
std::string toLowerCase(std::string_view text, std::string_view languageCode);

// The text without white space at either end.
std::string trimmed(std::string_view text);
