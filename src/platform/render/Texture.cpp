/*
 * Makes textures from image files, SDL surfaces, text and emoji, and keeps all but the surface
 * copies in caches. The caches differ in lifetime: images are held weakly and go with their last
 * user, texts age out by frame count, and emoji and fonts stay until the store dies. Drawing and
 * measuring text share one font cache. endFrame advances the counter that text ages are measured
 * against, so it has to run once a frame.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Diagnostics.h"
#include "platform/storage/AssetStore.h"

namespace eng {

namespace {
// Counting starts at 1, so 0 is not handed out as an id; the atomic keeps ids distinct across
// threads.
std::atomic<std::uint64_t> gNextTexture{1};

SDL_Surface* solidSurface(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    return s;
}

// The code points of a UTF-8 text; empty when it is malformed (a lead byte without its continuation bytes).
std::vector<Uint32> codePoints(std::string_view s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Refuses a stray continuation byte and a sequence cut off by the end: with one byte left,
        // a lead byte that needs one more fails because 1 <= 1.
        if ((c & 0xC0) == 0x80 || s.size() - i <= static_cast<std::size_t>(extra)) return {};
        Uint32 cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return {};
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Texts unused for longer than this are dropped, but only while the cache holds more than
// kTextKeepAlways of them.
constexpr std::uint64_t kTextKeepFrames = 300;
constexpr std::size_t kTextKeepAlways = 256;
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name, bool placeholder)
    : surface_(nullptr), name_(std::move(name)), placeholder_(placeholder), id_(gNextTexture++) {
    // Conversion makes a new surface, so the one passed in, which this object owns, is freed here
    // even when the conversion fails.
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
    } else {
        surface_ = surface;
    }
    // Reached with a null argument or after a failed conversion; the texture then counts as a
    // placeholder whatever the caller passed.
    if (!surface_) {
        surface_ = solidSurface(8, 8, 255, 0, 255);
        placeholder_ = true;
    }
}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

std::string bakedEmojiName(std::string_view utf8) {
    std::string name;
    for (Uint32 cp : codePoints(utf8)) {
        char hex[12];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
        if (!name.empty()) name += '-';
        name += hex;
    }
    return name;
}

int Texture::width() const {
    return surface_ ? surface_->w : 0;
}
int Texture::height() const {
    return surface_ ? surface_->h : 0;
}

TextureStore::TextureStore(Log* log) : log_(log) {
    // When this fails, font() answers null from then on, and text, measure and lineHeight give
    // their empty results.
    ttf_ = TTF_Init() == 0;
    if (!ttf_) warn(log_, std::string("text cannot be drawn: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

TextureStore::~TextureStore() {
    // Fonts have to be closed before TTF_Quit shuts the library down; an entry is null where
    // opening failed.
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

void TextureStore::warnOnce(const std::string& what) {
    // The whole message is the key, so the same failure with another path or error text still gets
    // its own line.
    if (warned_.emplace(what, true).second) warn(log_, what);
}

TexturePtr TextureStore::placeholder() {
    if (!placeholder_)
        placeholder_ = std::make_shared<Texture>(solidSurface(8, 8, 255, 0, 255), "placeholder", true);
    return placeholder_;
}

TexturePtr TextureStore::white() {
    if (!white_) white_ = std::make_shared<Texture>(solidSurface(1, 1, 255, 255, 255), "white");
    return white_;
}

TexturePtr TextureStore::image(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = images_.find(key); it != images_.end())
        if (TexturePtr kept = it->second.lock()) return kept;
    SDL_Surface* s = IMG_Load(key.c_str());
    TexturePtr t;
    if (!s) {
        warnOnce("image cannot be read: " + key + " (" + IMG_GetError() + ")");
        t = placeholder();
    } else {
        t = std::make_shared<Texture>(s, key);
    }
    // Replaces an expired entry. A failed file maps to the shared placeholder, which the store
    // itself holds, so that entry does not expire and the file is not tried again.
    images_.insert_or_assign(key, t);
    return t;
}

TexturePtr TextureStore::asset(std::string_view path) {
    Engine* e = Engine::instance();
    if (e && e->assets)
        if (auto file = e->assets->resolve(path, AssetStore::kImage)) return image(*file);
    warnOnce("image asset not found: " + std::string(path));
    return placeholder();
}

TexturePtr TextureStore::fromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) {
        warnOnce("no surface for texture " + name);
        return placeholder();
    }
    // Converting makes a new surface even when the format already matches, which leaves the
    // caller's untouched; a null result becomes the constructor's magenta square.
    return std::make_shared<Texture>(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0),
                                     std::move(name));
}

TTF_Font* TextureStore::font(const std::string& path, int pixelSize) {
    if (!ttf_ || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string file = path;
    if (Engine* e = Engine::instance(); e && e->assets) {
        // Only the file's stem is looked up: ".../dejavu/DejaVuSans.ttf" becomes
        // "fonts/DejaVuSans".
        const std::string inAssets =
            std::string(fonts::kAssetFolder) + "/" + std::filesystem::path(path).stem().string();
        if (auto found = e->assets->resolve(inAssets, AssetStore::kFont)) file = found->string();
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f)
        warnOnce("font cannot be opened: " + file + " at " + std::to_string(pixelSize) + " (" +
                 TTF_GetError() + ")");
    // Stored even when null, so a font that cannot be opened is tried once per path and size.
    fonts_.emplace(key, f);
    return f;
}

TexturePtr TextureStore::text(const std::string& fontPath, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    auto key = std::make_tuple(fontPath, pixelSize, std::string(utf8));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    TTF_Font* f = font(fontPath, pixelSize);
    if (!f) return nullptr;
    // Drawn from the key's string because a string_view need not end in a null byte, which SDL_ttf
    // relies on.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, std::get<2>(key).c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        warnOnce(std::string("text cannot be drawn: ") + TTF_GetError());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s, "text:" + std::get<2>(key));
    // The key is moved away here, so the texture's name has to be built from it before this line.
    texts_.emplace(std::move(key), Cached{t, frame_});
    return t;
}

TexturePtr TextureStore::emoji(std::string_view utf8) {
    if (auto it = emoji_.find(utf8); it != emoji_.end()) return it->second;
    TexturePtr t = bakedEmoji(utf8);
    if (!t) t = renderedEmoji(utf8);
    // The result is kept whatever it is, so a placeholder also stays for the life of the store.
    emoji_.emplace(std::string(utf8), t);
    return t;
}

TexturePtr TextureStore::bakedEmoji(std::string_view utf8) {
    Engine* e = Engine::instance();
    if (!e || !e->assets) return nullptr;
    const std::string name = bakedEmojiName(utf8);
    if (name.empty()) return nullptr;
    if (auto file = e->assets->resolve(std::string(kBakedEmojiFolder) + "/" + name, {".png"})) {
        if (SDL_Surface* s = IMG_Load(file->string().c_str()))
            return std::make_shared<Texture>(s, "emoji:" + std::string(utf8));
        // Null sends emoji() on to the colour font, so an unreadable picture can still be drawn.
        warnOnce("baked emoji cannot be read: " + file->string() + " (" + IMG_GetError() + ")");
        return nullptr;
    }
    // Warns only when the folder exists, so assets without baked pictures stay quiet; the error
    // code keeps a failed check from throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(e->assets->root() / kBakedEmojiFolder, ec))
        warnOnce("emoji not baked: " + std::string(utf8) + " (" + name + ")");
    return nullptr;
}

TexturePtr TextureStore::renderedEmoji(std::string_view utf8) {
    TTF_Font* f = font(fonts::kEmoji, fonts::kEmojiSize);
    const std::vector<Uint32> cps = codePoints(utf8);
    // Only the first code point needs a glyph: 21a9-fe0f passes on 21a9 alone.
    if (!f || cps.empty() || !TTF_GlyphIsProvided32(f, cps.front())) {
        warnOnce("emoji cannot be drawn: " + std::string(utf8));
        return placeholder();
    }
    const std::string s(utf8);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    TexturePtr t = surf ? std::make_shared<Texture>(surf, "emoji:" + s) : placeholder();
    // SDL_ttf keeps the colour bitmap of every glyph it rendered (about 70 KB each), a second copy of a
    // picture this store keeps anyway; setting the font's size flushes that cache.
    TTF_SetFontSize(f, fonts::kEmojiSize);
    return t;
}

Vec2 TextureStore::measure(const std::string& fontPath, int pixelSize, std::string_view utf8) {
    TTF_Font* f = font(fontPath, pixelSize);
    if (!f || utf8.empty()) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

int TextureStore::lineHeight(const std::string& fontPath, int pixelSize) {
    TTF_Font* f = font(fontPath, pixelSize);
    return f ? TTF_FontHeight(f) : 0;
}

void TextureStore::endFrame() {
    ++frame_;
    if (texts_.size() <= kTextKeepAlways) return;
    // A text last used in frame 100 goes when frame_ reaches 401, as 100 + 300 < 401; whoever
    // still holds its pointer keeps the texture.
    std::erase_if(texts_, [this](const auto& kv) { return kv.second.lastUse + kTextKeepFrames < frame_; });
}

}  // namespace eng
