// Writes the texts of a translation sheet (JSON, rows of "Dataa") into a language file and saves the
// result as test.txt in the data folder:
//     convertlg SHEET LANGUAGE_FILE [--data-dir DIR]
// Copy test.txt over assets/MultiLang/Language_Data.json to make it the game's language file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Options.h"
#include "localisation/ConvertLG.h"
#include "platform/core/Log.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::optional<std::filesystem::path> dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "convertlg: unknown option %s\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: convertlg SHEET LANGUAGE_FILE [--data-dir DIR]\n");
        return 2;
    }
    if (!dataDir) dataDir = app::defaultDataDir();
    if (!dataDir) {
        std::fprintf(stderr, "convertlg: no data folder; give --data-dir\n");
        return 2;
    }
    eng::Log log;
    try {
        std::filesystem::create_directories(*dataDir);
        Ostrel::ConvertLG tool(readFile(files[0]), readFile(files[1]), *dataDir, log);
        tool.StartProcess();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "convertlg: %s\n", e.what());
        return 1;
    }
    return 0;
}
