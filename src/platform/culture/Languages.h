#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace eng {

// A language by its English name ("Vietnamese") and its two-letter code ("vi").
struct Language {
    std::string_view name;
    std::string_view code;
};

// The languages the game ships, and Arabic and Thai, whose calendars the start-up guards.
std::span<const Language> knownLanguages();
// Looked up by English name (any case) or by two-letter code.
std::optional<Language> findLanguage(std::string_view nameOrCode);

}  // namespace eng
