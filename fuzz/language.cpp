// Fuzz target of the language file (MultiLang/Language_Data): read as MultiLang::Init reads it, then every
// text looked up in every language, with and without values for its placeholders.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/MultiLang.h"

namespace {

// Enough languages to reach every branch; a file of thousands would only make each run slow.
constexpr std::size_t kLanguagesLooked = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MultiLangData file;
    try {
        // As Init reads it: member by member, what is replaced noted (Init logs it).
        eng::JsonIssues issues;
        file = eng::readJson<MultiLangData>(text, &issues);
    } catch (const eng::JsonError&) {
        return 0;
    }
    // Init keeps the store unloaded without a text or a language.
    if (file.langs.empty() || file.infos.empty()) return 0;
    MultiLang::ConvertFontPath(file.FontDefault);
    for (const LangInfo& l : file.infos) MultiLang::ConvertFontPath(l.PathFont);
    MultiLang::Languages = std::move(file.infos);
    MultiLang::Strings = std::move(file.langs);

    const std::vector<MultiLang::Value> values = {
        MultiLang::toValue(INT32_MIN), MultiLang::toValue(std::int64_t{INT64_MIN}), MultiLang::toValue("/s/"),
        MultiLang::Value(MultiLang::Skipped{}), MultiLang::toValue(1234567)};
    const std::vector<MultiLang::Value> none;
    const std::size_t languages = std::min(MultiLang::Languages.size(), kLanguagesLooked);
    // One past the last language too: a current language the texts do not reach.
    for (std::size_t id = 0; id <= languages; ++id) {
        MultiLang::IdLanguageCurrent = static_cast<std::int32_t>(id);
        for (const LangString& s : MultiLang::Strings) {
            MultiLang::Text(s.Code, "default /s/", nullptr);
            MultiLang::Text(s.Code, "default /s/", &values);
            MultiLang::Text(s.Code, "default /s/", &none);
        }
    }
    MultiLang::Strings.clear();
    MultiLang::Languages.clear();
    return 0;
}
