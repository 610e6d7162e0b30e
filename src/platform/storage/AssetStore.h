#pragma once
#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class Log;

// The authored assets under one root folder, addressed by path without extension ("mapdata/map_7",
// "tileset/1", "MultiLang/Language_Data"). Paths come from data files, so a path that would leave the root
// (absolute, "..", a drive or backslash) is refused and logged, never opened.
class AssetStore {
public:
    using Extensions = std::span<const std::string_view>;
    static constexpr std::array<std::string_view, 2> kText{".json", ".txt"};
    static constexpr std::array<std::string_view, 4> kImage{".png", ".jpg", ".jpeg", ".bmp"};
    static constexpr std::array<std::string_view, 2> kFont{".ttf", ".otf"};
    static constexpr std::array<std::string_view, 3> kAudio{".ogg", ".wav", ".mp3"};

    explicit AssetStore(std::filesystem::path root, Log* log = nullptr);

    const std::filesystem::path& root() const { return root_; }

    // The text of the first of path.json, path.txt that exists.
    std::optional<std::string> readText(std::string_view path) const;
    // The file of the first extension, in the order given, that exists.
    std::optional<std::filesystem::path> resolve(std::string_view path, Extensions extensions) const;
    std::optional<std::filesystem::path> resolve(std::string_view path,
                                                 std::initializer_list<std::string_view> extensions) const {
        return resolve(path, Extensions(extensions.begin(), extensions.size()));
    }
    // Whether the asset exists as text, image, font or sound.
    bool exists(std::string_view path) const;

private:
    bool safe(std::string_view path) const;

    std::filesystem::path root_;
    Log* log_;
};

}  // namespace eng
