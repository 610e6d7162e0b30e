#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class Log;

// Pixels in memory (RGBA, 8 bits a component), independent of any renderer: a back end uploads them when it
// first draws them. Textures never change after they are made.
class Texture {
public:
    // Takes ownership of the surface (converted to RGBA32 if it is not).
    Texture(SDL_Surface* surface, std::string name, bool placeholder = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const;
    int height() const;
    Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    SDL_Surface* surface() const { return surface_; }
    const std::string& name() const { return name_; }
    // A stand-in for an image or glyph that could not be made (drawn as a magenta square).
    bool placeholder() const { return placeholder_; }
    // Unique for the whole run, so back ends can key their uploads without fearing a reused address.
    std::uint64_t id() const { return id_; }

private:
    SDL_Surface* surface_;
    std::string name_;
    bool placeholder_;
    std::uint64_t id_;
};
using TexturePtr = std::shared_ptr<const Texture>;

// The fonts of the engine: text in DejaVu Sans (regular and bold), tile faces and icons in Noto Color Emoji.
// These are the system's files; when the current engine's assets hold a font of the same file name under
// fonts/ (as a browser's data package does, with no system fonts), the store opens that one instead.
namespace fonts {
inline constexpr const char* kText = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
inline constexpr int kEmojiSize = 109;  // the only size the colour emoji font opens at
inline constexpr const char* kAssetFolder = "fonts";
}  // namespace fonts

// Emoji baked into pictures ahead of time (tools/emojibake), so a build can do without the colour font: one
// PNG per glyph under this asset folder, named by the glyph's code points (bakedEmojiName).
inline constexpr const char* kBakedEmojiFolder = "emoji";
// The file name (without extension) of a glyph's baked picture: its code points in lower-case hexadecimal
// joined by '-' ("🍎" -> "1f34e", "↩️" -> "21a9-fe0f"); empty for an empty or malformed text.
std::string bakedEmojiName(std::string_view utf8);

// Makes and keeps textures: images from files (SDL_image), copies of SDL surfaces, text and emoji glyphs
// (SDL_ttf). Works with no window and no video driver. A missing file or font gives one log line and a
// placeholder (or an empty text), never a failure.
class TextureStore {
public:
    explicit TextureStore(Log* log = nullptr);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // An image file, cached by path while it is in use (asked for again once every holder let it go, it is
    // read again); the placeholder when it cannot be read.
    TexturePtr image(const std::filesystem::path& file);
    // An image of the current engine's asset store by path without extension ("background/BG_1").
    TexturePtr asset(std::string_view path);
    // A copy of a surface (the caller keeps its surface).
    TexturePtr fromSurface(SDL_Surface* surface, std::string name);
    // One line of text, white on transparent, cached by (font, pixel size, text); tint it when drawing.
    // Null for an empty text or a font that cannot be opened.
    TexturePtr text(const std::string& font, int pixelSize, std::string_view utf8);
    // A colour emoji (one grapheme as UTF-8): its baked picture when the current engine's assets hold one,
    // otherwise rendered with the colour font at the font's size; the placeholder when the font lacks it or
    // cannot be opened. A glyph missing from assets that do hold baked pictures is logged once.
    TexturePtr emoji(std::string_view utf8);
    // The size one line of text would take, in pixels (zero when the font cannot be opened).
    Vec2 measure(const std::string& font, int pixelSize, std::string_view utf8);
    // Height of a line of the font at that size in pixels.
    int lineHeight(const std::string& font, int pixelSize);
    TexturePtr placeholder();
    // A white 1x1 texture (plain colour drawing).
    TexturePtr white();

    // The open font, or null (logged once) when it cannot be opened. `path` is the system's file; the
    // assets' copy of it is opened when there is one (see fonts).
    TTF_Font* font(const std::string& path, int pixelSize);

    // Text textures that were not asked for in a while are let go, so changing labels do not pile up.
    void endFrame();

private:
    void warnOnce(const std::string& what);
    TexturePtr bakedEmoji(std::string_view utf8);
    TexturePtr renderedEmoji(std::string_view utf8);

    struct Cached {
        TexturePtr texture;
        std::uint64_t lastUse = 0;
    };
    Log* log_;
    std::map<std::string, std::weak_ptr<const Texture>, std::less<>> images_;
    std::map<std::tuple<std::string, int, std::string>, Cached> texts_;
    std::map<std::string, TexturePtr, std::less<>> emoji_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, bool, std::less<>> warned_;
    TexturePtr placeholder_, white_;
    std::uint64_t frame_ = 0;
    bool ttf_ = false;
};

}  // namespace eng
