/*
 * Loads the language tables, chooses the current language and tells the listeners when it changes.
 * Init comes first: until it succeeds InitStatus is false, look-ups give an empty string and
 * SetLanguage does nothing. The state is static and shared, with IdLanguageCurrent as the link
 * between tables: it is a position in Languages and also in the Contents of a text. SetLanguage
 * updates that state and the profile before it calls the listeners.
 */
#include "localisation/MultiLang.h"

#include <algorithm>

#include "localisation/LanguageStore.h"
#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"

namespace {

// A font by its asset path; empty when the store has no such font.
std::string loadFont(const std::string& path) {
    // Answers the path itself once the store can resolve it; without a store the answer is empty.
    auto& assets = eng::Engine::current().assets;
    if (path.empty() || !assets || !assets->resolve(path, eng::AssetStore::kFont)) return {};
    return path;
}

// The profile's language (a new profile's before the owner exists, as in tests of the store alone).
std::string profileLanguage() {
    return LanguageStore::current ? LanguageStore::current->LanguageCode()
                                  : LanguageStore::kNewProfileLanguage;
}
void storeProfileLanguage(const std::string& code) {
    if (LanguageStore::current) LanguageStore::current->SetLanguageCode(code);
}

}  // namespace

void MultiLang::Init() {
    auto& engine = eng::Engine::current();
    std::optional<std::string> text;
    if (engine.assets) text = engine.assets->readText(pathData);
    if (!text) {
        eng::log().error(
            "Data không tồn tại trong Resources/" + pathData +
            "\nDi chuyển Data cho đúng với đường dãn trên\nHoặc tạo tạo file Language.txt trên đường dẫn");
        return;
    }
    MultiLangData data;
    try {
        data = eng::readJson<MultiLangData>(*text, pathData, eng::log());
    } catch (const eng::JsonError& e) {
        eng::log().error(std::string("Language_Data: ") + e.what());
        // Emptied so that a failed read ends in the check below, before the tables in use are
        // replaced.
        data = {};
    }
    if (data.langs.empty() || data.infos.empty()) {
        eng::log().error("Không có dữ liệu về ngôn ngữ trong Data");
        return;
    }
    Languages = std::move(data.infos);
    Strings = std::move(data.langs);
    FontDefault = loadFont(ConvertFontPath(data.FontDefault));
    // Must be set before SetLanguage, which returns at once while it is false.
    InitStatus = true;

    auto& prefs = engine.prefs;
    // On a later run the profile decides. If its language is not in the file, SetLanguage leaves
    // IdLanguageCurrent as it is, which is 0 at program start.
    if (prefs && prefs->hasKey("SetupFirstTime")) {
        SetLanguage(profileLanguage());
        return;
    }
    // On a first run the device language is compared with the codes exactly. With English and
    // Vietnamese in the file, in that order, a device set to French gets English.
    const std::string device = engine.culture ? engine.culture->language() : std::string();
    // The first language is the fallback when nothing matches, also when there is no store to mark the run.
    const auto match =
        std::find_if(Languages.begin(), Languages.end(), [&](const LangInfo& l) { return l.Code == device; });
    if (prefs) prefs->setInt("SetupFirstTime", 1);
    SetLanguage(match != Languages.end() ? match->Code : Languages.front().Code);
}

void MultiLang::SetLanguage(const std::string& code) {
    if (!InitStatus) return;
    auto it =
        std::find_if(Languages.begin(), Languages.end(), [&](const LangInfo& l) { return l.Code == code; });
    // An unknown code changes nothing: index, font and profile stay, and no listener is called.
    if (it == Languages.end()) return;
    IdLanguageCurrent = static_cast<std::int32_t>(it - Languages.begin());
    const std::string fontPath = ConvertFontPath(it->PathFont);
    // Cleared first, so a language without a usable font falls back to FontDefault in
    // GetFontCurrent instead of keeping the previous language's font.
    FontCurrent.clear();
    if (!it->PathFont.empty() && it->PathFont.find(kResourcesPrefix) != std::string::npos) {
        eng::log().info(fontPath);
        FontCurrent = loadFont(fontPath);
    }
    storeProfileLanguage(code);
    UpdateLanguageInScene();
}

std::string MultiLang::lookup(const std::string& code, const std::string& stringDefault,
                              const std::vector<Value>* paramss) {
    if (!InitStatus) return {};
    // An unknown code yields stringDefault; no value means the code exists but has no text at the
    // current index.
    std::optional<std::string> text = Text(code, stringDefault, paramss);
    if (!text) {
        eng::log().info("Thiếu dữ liệu Content");
        return {};
    }
    return *std::move(text);
}

// Keeps a bare pointer, so a listener must remove itself before it is destroyed. Adding it twice
// gets it called twice per change, and RemoveListener takes out one entry at a time.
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
        // An exception ends the round, so listeners later in the list are not told of this change.
        try {
            l->OnUpdatedLanguage();
        } catch (const std::exception& e) {
            eng::log().error(std::string("UpdateLanguageInScene: ") + e.what());
            return;
        }
    }
}

std::string MultiLang::GetFontCurrent() {
    return FontCurrent.empty() ? FontDefault : FontCurrent;
}
