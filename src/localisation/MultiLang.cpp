#include "localisation/MultiLang.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"
#include "profile/ControlPlayerUser.h"

namespace {

constexpr std::string_view kResourcesPrefix = "Assets/Resources/";
constexpr std::string_view kPlaceholder = "/s/";

eng::Log& log() {
    return eng::Engine::current().log;
}

void eraseAll(std::string& s, std::string_view what) {
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// A font by its asset path; empty when the store has no such font.
std::string loadFont(const std::string& path) {
    auto& assets = eng::Engine::current().assets;
    if (path.empty() || !assets || !assets->resolve(path, eng::AssetStore::kFont)) return {};
    return path;
}

// The profile's language (the default profile's before the owner exists, as in tests of the store alone).
std::string profileLanguage() {
    return ControlPlayerUser::Instance ? ControlPlayerUser::Instance->player.languageCode
                                       : PlayerUser{}.languageCode;
}
void storeProfileLanguage(const std::string& code) {
    if (ControlPlayerUser::Instance) ControlPlayerUser::Instance->player.languageCode = code;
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

void MultiLang::Init() {
    auto& engine = eng::Engine::current();
    std::optional<std::string> text;
    if (engine.assets) text = engine.assets->readText(pathData);
    if (!text) {
        log().error(
            "Data không tồn tại trong Resources/" + pathData +
            "\nDi chuyển Data cho đúng với đường dãn trên\nHoặc tạo tạo file Language.txt trên đường dẫn");
        return;
    }
    MultiLangData data;
    try {
        data = eng::readJson<MultiLangData>(*text);
    } catch (const eng::JsonError& e) {
        log().error(std::string("Language_Data: ") + e.what());
        data = {};
    }
    if (data.langs.empty() || data.infos.empty()) {
        log().error("Không có dữ liệu về ngôn ngữ trong Data");
        return;
    }
    Languages = std::move(data.infos);
    Strings = std::move(data.langs);
    FontDefault = loadFont(ConvertFontPath(data.FontDefault));
    InitStatus = true;

    auto& prefs = engine.prefs;
    if (prefs && prefs->hasKey("SetupFirstTime")) {
        SetLanguage(profileLanguage());
        return;
    }
    const std::string device = engine.culture ? engine.culture->language() : std::string();
    // The first language is the fallback when nothing matches, also when there is no store to mark the run.
    const auto match = std::find_if(Languages.begin(), Languages.end(),
                                    [&](const LangInfo& l) { return l.Code == device; });
    if (prefs) prefs->setInt("SetupFirstTime", 1);
    SetLanguage(match != Languages.end() ? match->Code : Languages.front().Code);
}

void MultiLang::SetLanguage(const std::string& code) {
    if (!InitStatus) return;
    auto it =
        std::find_if(Languages.begin(), Languages.end(), [&](const LangInfo& l) { return l.Code == code; });
    if (it == Languages.end()) return;
    IdLanguageCurrent = static_cast<std::int32_t>(it - Languages.begin());
    const std::string fontPath = ConvertFontPath(it->PathFont);
    FontCurrent.clear();
    if (!it->PathFont.empty() && it->PathFont.find(kResourcesPrefix) != std::string::npos) {
        log().info(fontPath);
        FontCurrent = loadFont(fontPath);
    }
    storeProfileLanguage(code);
    UpdateLanguageInScene();
}

std::string MultiLang::lookup(const std::string& code, const std::string& stringDefault,
                              const std::vector<Value>* paramss) {
    if (!InitStatus) return {};
    auto it =
        std::find_if(Strings.begin(), Strings.end(), [&](const LangString& s) { return s.Code == code; });
    if (it == Strings.end()) return stringDefault;
    if (IdLanguageCurrent < 0 || static_cast<std::size_t>(IdLanguageCurrent) >= it->Contents.size()) {
        log().info("Thiếu dữ liệu Content");
        return {};
    }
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

void MultiLang::AddListener(ILanguage* i) {
    listStringInScene.push_back(i);
}

void MultiLang::RemoveListener(ILanguage* i) {
    auto it = std::find(listStringInScene.begin(), listStringInScene.end(), i);
    if (it != listStringInScene.end()) listStringInScene.erase(it);
}

void MultiLang::UpdateLanguageInScene() {
    // Over a copy: a label created by a refresh takes part from the next one; one that left meanwhile is
    // skipped, as its memory is gone.
    const std::vector<ILanguage*> listeners = listStringInScene;
    for (ILanguage* l : listeners) {
        if (std::find(listStringInScene.begin(), listStringInScene.end(), l) == listStringInScene.end())
            continue;
        try {
            l->OnUpdatedLanguage();
        } catch (const std::exception& e) {
            log().error(std::string("UpdateLanguageInScene: ") + e.what());
            return;
        }
    }
}

std::string MultiLang::GetFontCurrent() {
    return FontCurrent.empty() ? FontDefault : FontCurrent;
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
