#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "localisation/MultiLang.h"
#include "platform/storage/Json.h"

namespace eng {
class Log;
}

// The translation-sheet converter: writes the text columns of a sheet (exported as JSON) into a language
// file, keeping the file's keys, languages and fonts.
namespace Ostrel {

// One row of the sheet: its key and its texts in the thirteen language columns.
struct Dataa {
    std::string code, English, VietNam, A, B, CC, DD, EE, FF, GG, HH, II, JJ, KK;
};
ENG_JSON_RECORD(Dataa, code, English, VietNam, A, B, CC, DD, EE, FF, GG, HH, II, JJ, KK)

struct Root {
    std::vector<Ostrel::Dataa> Dataa;
};
ENG_JSON_RECORD(Root, Dataa)

// The language file has the one form the game reads.
using Lang = LangString;
using Info = LangInfo;
using RootConvert = MultiLangData;

class ConvertLG {
public:
    static constexpr int kColumns = 13;

    // Reads the sheet and the language file; throws eng::JsonError when either is not a readable record.
    ConvertLG(std::string text, std::string textConvert, std::filesystem::path persistentDataPath,
              eng::Log& log);

    // Row i goes to entry i, whatever their keys; writes the result to "test.txt" in the data folder and
    // answers its path. A file with fewer entries than the sheet has rows, or an entry with fewer than
    // thirteen texts, stops the run with std::out_of_range before anything is written.
    std::filesystem::path StartProcess();

    std::string text;
    Root r;
    std::string textConvert;
    RootConvert rv;

private:
    std::filesystem::path persistentDataPath_;
    eng::Log& log_;
};

}  // namespace Ostrel
