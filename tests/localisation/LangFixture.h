#pragma once
// A bare engine with an in-memory preference store, a culture and an asset folder of the test's own,
// for the language store's tests. The language store's class-level state is put back after each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "localisation/MultiLang.h"
#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"
#include "platform/storage/AssetStore.h"
#include "platform/storage/Prefs.h"
#include "support/Harness.h"

namespace test {

inline void resetMultiLang() {
    MultiLang::pathData = "MultiLang/Language_Data";
    MultiLang::Languages.clear();
    MultiLang::Strings.clear();
    MultiLang::FontDefault.clear();
    MultiLang::FontCurrent.clear();
    MultiLang::IdLanguageCurrent = 0;
    MultiLang::InitStatus = false;
    MultiLang::listStringInScene.clear();
}

// A language file of the given languages and keys; texts[k][i] is key k's text in language i.
inline std::string languageFile(const std::vector<std::string>& languages,
                                const std::vector<std::pair<std::string, std::vector<std::string>>>& keys,
                                const std::string& fontDefault = "") {
    MultiLangData d;
    for (const auto& l : languages) d.infos.push_back({l, l + " name", "", ""});
    for (const auto& [code, texts] : keys) d.langs.push_back({code, texts});
    d.FontDefault = fontDefault;
    return eng::writeJson(d);
}

class LangTest : public testing::Test {
protected:
    LangTest() {
        resetMultiLang();
        engine.log.setEcho(false);
        engine.prefs = eng::Prefs::openInMemory(&engine.log);
        engine.culture = std::make_shared<eng::Culture>([this] { return engine.clock.unscaledTime(); });
        engine.culture->setLanguage("English");
        engine.assets = std::make_shared<eng::AssetStore>(assets.path(), &engine.log);
    }
    ~LangTest() override { resetMultiLang(); }

    void writeAsset(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assets.path() / path).parent_path());
        std::ofstream(assets.path() / path, std::ios::binary) << text;
    }
    void writeLanguageFile(const std::string& text) { writeAsset("MultiLang/Language_Data.json", text); }

    eng::Engine engine;
    TempDir assets;
};

}  // namespace test
