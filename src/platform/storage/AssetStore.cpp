/*
 * Finds authored files under the root from paths without extension. Lookups go through resolve,
 * which has safe judge the path before the disk is touched and then tries the extensions in order.
 * Nothing is cached, so each call sees the disk as it is.
 */
#include "platform/storage/AssetStore.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace eng {

AssetStore::AssetStore(std::filesystem::path root, Log* log) : root_(std::move(root)), log_(log) {}

bool AssetStore::safe(std::string_view path) const {
    bool ok = !path.empty() && path.front() != '/' && path.find('\\') == std::string_view::npos &&
              path.find(':') == std::string_view::npos && path.find('\0') == std::string_view::npos;
    // Compares whole components: "a..b" passes, while "a/../b" is refused although it would stay
    // inside the root.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") ok = false;
    if (!ok && log_)
        log_->error("asset path refused, it leaves the asset folder: \"" + std::string(path) + "\"");
    return ok;
}

std::optional<std::filesystem::path> AssetStore::resolve(std::string_view path, Extensions extensions) const {
    if (!safe(path)) return std::nullopt;
    std::error_code ec;
    for (std::string_view ext : extensions) {
        std::filesystem::path file = root_ / (std::string(path) + std::string(ext));
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> AssetStore::readText(std::string_view path) const {
    auto file = resolve(path, kText);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests `in` and not `text`: copying an empty file sets the fail bit on `text`, yet the right
    // answer is an empty string.
    if (!in) {
        if (log_) log_->error("asset unreadable: " + file->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

bool AssetStore::exists(std::string_view path) const {
    // resolve would refuse the path too, but once for each kind, logging the same error four
    // times.
    if (!safe(path)) return false;
    for (Extensions kinds : {Extensions(kText), Extensions(kImage), Extensions(kFont), Extensions(kAudio)})
        if (resolve(path, kinds)) return true;
    return false;
}

}  // namespace eng
