/*
 * Copies the texts of a translation sheet into a language file by position and writes the merged
 * result as JSON. The constructor parses both inputs; StartProcess then changes rv in place and
 * saves it. Entries past the last sheet row, and texts past the thirteenth, stay as they were
 * read.
 */
#include "localisation/ConvertLG.h"

#include <fstream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace Ostrel {

// Members are initialised in the order the class declares them, so text and textConvert must stay
// declared before r and rv, which are parsed from them.
ConvertLG::ConvertLG(std::string text_, std::string textConvert_, std::filesystem::path persistentDataPath,
                     eng::Log& log)
    : text(std::move(text_)),
      r(eng::readJson<Root>(text)),
      textConvert(std::move(textConvert_)),
      rv(eng::readJson<RootConvert>(textConvert)),
      persistentDataPath_(std::move(persistentDataPath)),
      log_(log) {}

std::filesystem::path ConvertLG::StartProcess() {
    for (std::size_t i = 0; i < r.Dataa.size(); ++i) {
        const Dataa& row = r.Dataa[i];
        // Sizes are checked row by row, so a throw at row 5 leaves rows 0 to 4 already copied into
        // rv, though no file is written.
        if (i >= rv.langs.size())
            throw std::out_of_range("row " + std::to_string(i) + ": the language file has only " +
                                    std::to_string(rv.langs.size()) + " entries");
        auto& contents = rv.langs[i].Contents;
        if (contents.size() < kColumns)
            throw std::out_of_range("row " + std::to_string(i) + ": entry " + rv.langs[i].Code +
                                    " has only " + std::to_string(contents.size()) + " texts");
        // The order here decides the language: English becomes text 0, VietNam text 1, and so on
        // to KK at 12.
        const std::string* columns[kColumns] = {&row.English, &row.VietNam, &row.A,  &row.B,  &row.CC,
                                                &row.DD,      &row.EE,      &row.FF, &row.GG, &row.HH,
                                                &row.II,      &row.JJ,      &row.KK};
        for (int c = 0; c < kColumns; ++c) contents[static_cast<std::size_t>(c)] = *columns[c];
    }
    const std::filesystem::path path = persistentDataPath_ / "test.txt";
    log_.info(path.string());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << eng::writeJson(rv, 2) << '\n';
    // A failed open leaves the stream in a failed state, so this test covers that too.
    if (!out) throw std::runtime_error("cannot write " + path.string());
    log_.info("write finish");
    return path;
}

}  // namespace Ostrel
