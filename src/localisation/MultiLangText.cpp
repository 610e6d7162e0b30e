// The parts of the localisation store that need no engine: the look-up of a text, its placeholders, and
// the names written in the language file. They build on their own (the language file's fuzz target).
#include <algorithm>

#include "localisation/MultiLang.h"

namespace {

constexpr std::string_view kPlaceholder = "/s/";

void eraseAll(std::string& s, std::string_view what) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

std::string MultiLang::ConvertFontPath(const std::string& path) {
    if (path.find(kResourcesPrefix) == std::string::npos) return path;
    // The path is expected to begin with the prefix: its length is cut from the front, whatever it holds.
    std::string s = path.substr(std::min(path.size(), kResourcesPrefix.size()));
    eraseAll(s, ".TTF");
    eraseAll(s, ".otf");
    eraseAll(s, ".ttf");
    return s;
}

std::optional<std::string> MultiLang::Text(const std::string& code, const std::string& stringDefault,
                                           const std::vector<Value>* paramss) {
    auto it =
        std::find_if(Strings.begin(), Strings.end(), [&](const LangString& s) { return s.Code == code; });
    if (it == Strings.end()) return stringDefault;
    if (IdLanguageCurrent < 0 || static_cast<std::size_t>(IdLanguageCurrent) >= it->Contents.size())
        return std::nullopt;
    std::string text = it->Contents[static_cast<std::size_t>(IdLanguageCurrent)];
    if (!paramss) return text;
    const std::string find(kPlaceholder);
    for (const Value& v : *paramss) {
        if (const auto* i = std::get_if<std::int32_t>(&v))
            text = ReplaceFirstOccurrence(text, find, Format(*i));
        else if (const auto* l = std::get_if<std::int64_t>(&v))
            text = ReplaceFirstOccurrence(text, find, Format(*l));
        else if (const auto* s = std::get_if<std::string>(&v))
            text = ReplaceFirstOccurrence(text, find, *s);
    }
    eraseAll(text, kPlaceholder);
    return text;
}

std::string MultiLang::Format(std::int64_t number) {
    // Through the unsigned magnitude, so the lowest 64-bit value has its digits too.
    std::uint64_t magnitude =
        number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return number < 0 ? "-" + out : out;
}

std::string MultiLang::ReplaceFirstOccurrence(const std::string& Source, const std::string& Find,
                                              const std::string& Replace) {
    auto at = Source.find(Find);
    if (at == std::string::npos) return Source;
    std::string out = Source;
    out.replace(at, Find.size(), Replace);
    return out;
}
