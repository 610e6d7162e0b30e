// Fuzz target of the layout importer (tools/mjimport): the text read as a KDE layout and as a GNOME one,
// each map of it, straight and turned. A layout is either imported as a valid level map or refused with a
// ToolError.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/rules/MapValidation.h"
#include "lib/MapFiles.h"
#include "lib/MjImport.h"

namespace {

// The maps of one file tried by name: a few reach every branch.
constexpr std::size_t kMapsTried = 4;

void expectValid(const content::ImportResult& r) {
    const std::vector<rules::MapFault> faults =
        rules::ValidateMap(r.map, content::kLayerCount, content::kGrid);
    if (faults.empty()) return;
    std::fprintf(stderr, "an imported layout is not a valid map: %s\n%s\n", faults.front().message.c_str(),
                 rules::WriteMapData(r.map).c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool rotate : {false, true}) {
        try {
            expectValid(content::ImportKde(text, 0, rotate));
        } catch (const content::ToolError&) {
        }
        try {
            expectValid(content::ImportGnome(text, "", 0, rotate));
        } catch (const content::ToolError&) {
        }
    }
    std::vector<std::string> names;
    try {
        names = content::GnomeMapNames(text);
    } catch (const content::ToolError&) {
        return 0;
    }
    for (std::size_t i = 0; i < names.size() && i < kMapsTried; ++i) {
        try {
            expectValid(content::ImportGnome(text, names[i], 0, false));
        } catch (const content::ToolError&) {
        }
    }
    return 0;
}
