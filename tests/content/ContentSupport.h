#pragma once
// Reading the authored assets of the source tree for the content tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/storage/Json.h"
#include "support/TempDir.h"

namespace contenttest {

using Json = eng::Json;

inline std::filesystem::path AssetDir() {
    return LARKSPIRE_SOURCE_ASSETS;
}

inline Json ReadAssetJson(const std::string& relative) {
    const std::filesystem::path file = AssetDir() / relative;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    return eng::parseJson(test::readFile(file));
}

// Every member the authored text has must be one the record has too: the tolerant reader of the game skips
// a misspelt member ("levelUnlock") without a word, and the entry would quietly keep its default.
inline void ExpectOnlyKnownMembers(const Json& authored, const Json& record, const std::string& where) {
    if (authored.is_object() && record.is_object()) {
        for (auto it = authored.begin(); it != authored.end(); ++it) {
            if (!record.contains(it.key())) {
                ADD_FAILURE() << where << ": unknown member \"" << it.key() << "\"";
                continue;
            }
            ExpectOnlyKnownMembers(it.value(), record[it.key()], where + "." + it.key());
        }
    } else if (authored.is_array() && record.is_array() && authored.size() == record.size()) {
        for (std::size_t i = 0; i < authored.size(); ++i)
            ExpectOnlyKnownMembers(authored[i], record[i], where + "[" + std::to_string(i) + "]");
    }
}

// Reads an asset as the game's record, and checks it names no member the record lacks.
template <class Record>
Record ReadRecord(const std::string& relative) {
    const Json authored = ReadAssetJson(relative);
    Record record = eng::readJson<Record>(authored.dump());
    ExpectOnlyKnownMembers(authored, eng::toJson(record), relative);
    return record;
}

// Members of a JSON object outside the allowed names (for the records the game does not declare yet).
inline std::set<std::string> UnknownMembers(const Json& object, const std::set<std::string>& allowed) {
    std::set<std::string> unknown;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.count(it.key())) unknown.insert(it.key());
    return unknown;
}

}  // namespace contenttest
