#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/storage/Json.h"

// One text key and its texts, one per language, in the order of the languages.
struct LangString {
    std::string Code;
    std::vector<std::string> Contents;
};
ENG_JSON_RECORD(LangString, Code, Contents)

// One language: the code is the English name of the device language it matches ("Vietnamese").
struct LangInfo {
    std::string Code;
    std::string Name;
    std::string PathFont;
    std::string PathImage;
};
ENG_JSON_RECORD(LangInfo, Code, Name, PathFont, PathImage)

// The language file "MultiLang/Language_Data".
struct MultiLangData {
    std::vector<LangString> langs;
    std::vector<LangInfo> infos;
    std::string FontDefault;
};
ENG_JSON_RECORD(MultiLangData, langs, infos, FontDefault)

// Told when the current language changes (the localised labels).
class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual void OnUpdatedLanguage() = 0;
};

// The localisation store: class-level state only. Texts come by key with an English default; "/s/" marks
// a placeholder filled by the values given, in order.
class MultiLang {
public:
    // A value put into a text: 32-bit and 64-bit integers are written with group separators, strings as
    // they are; any other kind is skipped (its placeholder is removed with the others).
    struct Skipped {};
    using Value = std::variant<std::int32_t, std::int64_t, std::string, Skipped>;

    inline static std::string pathData = "MultiLang/Language_Data";
    inline static std::vector<LangInfo> Languages;
    inline static std::vector<LangString> Strings;
    // Fonts, by asset path; empty when there is none.
    inline static std::string FontDefault;
    inline static std::string FontCurrent;
    inline static std::int32_t IdLanguageCurrent = 0;
    inline static bool InitStatus = false;
    inline static std::vector<ILanguage*> listStringInScene;

    static void Init();
    static void SetLanguage(const std::string& code);

    // The text of `code` in the current language. With no values the text comes back as written,
    // placeholders included.
    static std::string GetString(const std::string& code, const std::string& stringDefault) {
        return lookup(code, stringDefault, nullptr);
    }
    template <class... Vs>
    requires(sizeof...(Vs) > 0 &&
             !(std::is_same_v<std::remove_cvref_t<Vs>, std::vector<Value>> || ...)) static std::string
        GetString(const std::string& code, const std::string& stringDefault, Vs&&... values) {
        std::vector<Value> paramss{toValue(std::forward<Vs>(values))...};
        return lookup(code, stringDefault, &paramss);
    }
    // A list of values, even an empty one, counts as a request with values: placeholders left over are
    // removed (the labels ask this way).
    static std::string GetString(const std::string& code, const std::string& stringDefault,
                                 const std::vector<Value>& paramss) {
        return lookup(code, stringDefault, &paramss);
    }

    static void AddListener(ILanguage* i);
    static void RemoveListener(ILanguage* i);
    static void UpdateLanguageInScene();
    static std::string GetFontCurrent();

    // Digits grouped by three from the right with ",", "-" before a negative number: 1,234,567.
    static std::string Format(std::int64_t number);
    static std::string ReplaceFirstOccurrence(const std::string& Source, const std::string& Find,
                                              const std::string& Replace);

    // The asset path of a font path written in the file ("Assets/Resources/Fonts/Main.ttf" -> "Fonts/Main").
    static std::string ConvertFontPath(const std::string& path);

    template <class T>
    static Value toValue(T&& v) {
        using D = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<D, Value>)
            return v;
        else if constexpr (std::is_same_v<D, std::int32_t>)
            return Value(std::in_place_type<std::int32_t>, v);
        else if constexpr (std::is_same_v<D, std::int64_t> || std::is_same_v<D, long long>)
            return Value(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(v));
        else if constexpr (std::is_convertible_v<T, std::string_view>)
            return Value(std::in_place_type<std::string>, std::string(std::string_view(v)));
        else
            return Skipped{};
    }

    // The look-up without the engine: the text of `code` in the current language, filled as GetString
    // fills it; stringDefault for an unknown code, nothing when the code has no text in that language.
    static std::optional<std::string> Text(const std::string& code, const std::string& stringDefault,
                                           const std::vector<Value>* paramss);

private:
    static constexpr std::string_view kResourcesPrefix = "Assets/Resources/";

    static std::string lookup(const std::string& code, const std::string& stringDefault,
                              const std::vector<Value>* paramss);
};
