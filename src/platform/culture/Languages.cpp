/*
 * Searches a fixed table of languages compiled into the program; the span handed out views that
 * same table, so it stays valid for the whole run.
 */
#include "platform/culture/Languages.h"

#include <array>

namespace eng {

namespace {

constexpr std::array kLanguages{
    Language{"English", "en"}, Language{"Vietnamese", "vi"}, Language{"French", "fr"},
    Language{"German", "de"},  Language{"Spanish", "es"},    Language{"Portuguese", "pt"},
    Language{"Italian", "it"}, Language{"Indonesian", "id"}, Language{"Dutch", "nl"},
    Language{"Polish", "pl"},  Language{"Turkish", "tr"},    Language{"Malay", "ms"},
    Language{"Swedish", "sv"}, Language{"Arabic", "ar"},     Language{"Thai", "th"},
};

// Folds only A to Z, so the answer doesn't depend on the locale; other bytes must match exactly.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::span<const Language> knownLanguages() {
    return kLanguages;
}

std::optional<Language> findLanguage(std::string_view nameOrCode) {
    // The first match wins; empty text finds nothing, since no entry has an empty name or code.
    for (const Language& l : kLanguages)
        if (sameIgnoringCase(l.name, nameOrCode) || sameIgnoringCase(l.code, nameOrCode)) return l;
    return std::nullopt;
}

}  // namespace eng
