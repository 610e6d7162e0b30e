/*
 * Keeps a label's text in step with the current language. awake turns the configured parameters
 * into typed values once, registers with MultiLang and fills the label. Each later language change
 * comes back through OnUpdatedLanguage, which looks the text up again with the same values and
 * applies the chosen letter case.
 */
#include "localisation/StringMultiLang.h"

#include <charconv>

#include "localisation/TextCase.h"
#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"

namespace {

// The number written in the text, 0 when it is not one.
template <class Int>
Int parsed(const std::string& s) {
    // The whole string must be the number: "12" gives 12, while "12a", "+12", an empty string or a
    // number too large for Int gives 0.
    Int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

}  // namespace

StringMultiLang::StringMultiLang(std::string code, std::vector<Paramater> paramss_, TypeStringMulti type_,
                                 std::string stringDefault)
    : Code(std::move(code)), Default(std::move(stringDefault)), paramss(std::move(paramss_)), type(type_) {}

void StringMultiLang::awake() {
    text = node()->get<eng::Label>();
    // Order is kept, since values fill the placeholders in turn. The type decides the look: "1234"
    // shows as 1,234 for INT or LONG and as 1234 for STRING.
    for (const Paramater& p : paramss) {
        switch (p.type) {
            case TypeValue::STRING:
                ob.emplace_back(std::in_place_type<std::string>, p.value);
                break;
            case TypeValue::LONG:
                ob.emplace_back(std::in_place_type<std::int64_t>, parsed<std::int64_t>(p.value));
                break;
            case TypeValue::INT:
                ob.emplace_back(std::in_place_type<std::int32_t>, parsed<std::int32_t>(p.value));
                break;
        }
    }
    // Has to happen before the first refresh, which overwrites the label's own text.
    if (Default.empty() && text) Default = text->text;
    MultiLang::AddListener(this);
    // Registering alone brings no call until the language next changes.
    OnUpdatedLanguage();
}

void StringMultiLang::onDestroy() {
    // MultiLang holds a bare pointer to this object, which must not outlive it.
    MultiLang::RemoveListener(this);
}

void StringMultiLang::OnUpdatedLanguage() {
    if (!text || Code.empty()) return;
    const std::string shown = trimmed(MultiLang::GetString(Code, Default, ob));
    // Showing the key covers a missing or blank text, and also a refresh made before
    // MultiLang::Init has succeeded.
    if (shown.empty()) {
        text->text = Code;
        return;
    }
    const auto& culture = eng::Engine::current().culture;
    const std::string language = culture ? culture->languageCode() : std::string();
    switch (type) {
        case TypeStringMulti::Lowercase:
            text->text = toLowerCase(shown, language);
            break;
        case TypeStringMulti::Upercase:
            text->text = toUpperCase(shown, language);
            break;
        case TypeStringMulti::Normal:
            text->text = shown;
            break;
    }
}
