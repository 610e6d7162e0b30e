// emojibake: the colour emoji the game draws, rendered once with the engine's own emoji drawing (the colour
// font at its size) into one PNG per glyph, so a build can ship those pictures instead of the font:
//     emojibake --assets assets --out DEST/emoji
#include <filesystem>
#include <iostream>
#include <string>

#include "emojibake/BakeList.h"
#include "lib/ToolArgs.h"
#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"

namespace {

// Raw text, printed as it stands for --help and appended to the messages of usage errors.
constexpr const char* kUsage = R"(usage: emojibake --out DIR [options]
Writes DIR/<code points>.png for every glyph of the game's glyph table and of the tile sets' cards
(tileset/*.json), drawn by the engine from its colour font. The engine reads them from <assets>/emoji/.

options:
  --assets DIR     the asset folder whose tile sets are read (default: the source tree's)
  --out DIR        where the pictures go (made if missing)
  --list           print the glyphs and their file names, and stop
  --help           this text
)";

}  // namespace

int main(int argc, char** argv) {
    return content::RunTool("emojibake", [&] {
        content::ArgReader args(argc, argv);
        // An empty out means --out was not given; the check after --list relies on that.
        std::filesystem::path assets = LARKSPIRE_SOURCE_ASSETS, out;
        bool list = false;
        while (!args.done()) {
            const std::string arg = args.take();
            if (arg == "--assets") {
                assets = args.value(arg);
            } else if (arg == "--out") {
                out = args.value(arg);
            } else if (arg == "--list") {
                list = true;
            } else if (arg == "--help") {
                // Returns from inside the loop, so arguments after --help are not looked at.
                std::cout << kUsage;
                return 0;
            } else {
                throw content::UsageError("unknown argument " + arg + "\n" + kUsage);
            }
        }
        // Read after all arguments, so --assets counts wherever it stands, and before the check of
        // --out, so --list works without a folder.
        const auto glyphs = emojibake::BakeList(assets);
        if (list) {
            for (const auto& g : glyphs) std::cout << eng::bakedEmojiName(g) << ' ' << g << '\n';
            return 0;
        }
        if (out.empty()) throw content::UsageError(std::string("--out is needed\n") + kUsage);
        std::filesystem::create_directories(out);
        // Declared before the store, which is given its address: locals are destroyed in reverse
        // order, so the log outlives the store.
        eng::Log log;
        eng::TextureStore store(&log);
        for (const auto& g : glyphs) {
            const eng::TexturePtr t = store.emoji(g);
            if (t->placeholder()) throw content::ToolError("the colour font cannot draw " + g);
            // The same naming call as in --list, so the printed names match the files, less the
            // extension.
            const std::string file = (out / (eng::bakedEmojiName(g) + ".png")).string();
            // An empty string from savePng means success; otherwise it holds the reason.
            if (const std::string why = eng::savePng(t->surface(), file); !why.empty())
                throw content::ToolError("cannot write " + file + ": " + why);
        }
        std::cout << "emojibake: " << glyphs.size() << " glyphs in " << out.string() << '\n';
        return 0;
    });
}
