/*
 * Reads and replaces whole files and moves damaged ones out of the way, reporting failed file
 * operations through return values or an error text. The atomic write is built on the plain one,
 * and keepDamaged on moveAside. A caller that wants to keep a damaged file must move it before
 * writing, since both writes replace what is there.
 */
#include "platform/storage/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

std::string writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return std::strerror(errno);
    // For empty `bytes` both sides are 0, so an empty file is a success.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved at once, because fclose may overwrite errno.
    const int writeError = errno;
    // Closing flushes the buffer: on a full disk the failure often shows only here.
    const bool closed = std::fclose(out) == 0;
    if (!written) return std::strerror(writeError);
    if (!closed) return std::strerror(errno);
    return {};
}

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path companion = file;
    // Appended to the full name, "social.json" becoming "social.json.new", so both lie in one
    // folder and the rename need not cross file systems.
    companion += ".new";
    if (std::string error = writeFile(companion, bytes); !error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(companion, ignored);
        return error;
    }
    std::error_code ec;
    std::filesystem::rename(companion, file, ec);
    if (!ec) return {};
    // A second error code, so that the clean-up does not overwrite the reason in `ec`.
    std::error_code ignored;
    std::filesystem::remove(companion, ignored);
    return ec.message();
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, const std::string& keptAs,
                                               const std::vector<std::string>& companions,
                                               std::string& error) {
    namespace fs = std::filesystem;
    const auto present = [](const std::string& p) {
        // symlink_status does not follow links, so a dangling link still counts as present. So
        // does a path whose state cannot be read, which keeps its name from being used.
        std::error_code ec;
        return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
    };
    const auto taken = [&](const std::string& name) {
        if (present(name)) return true;
        for (const std::string& companion : companions)
            if (present(name + companion)) return true;
        return false;
    };
    std::string kept = keptAs;
    // With the companion "-wal", if "db.damaged" and "db.damaged-2-wal" exist, the name taken is
    // "db.damaged-3".
    for (int n = 2; taken(kept); ++n) kept = keptAs + "-" + std::to_string(n);
    std::error_code ec;
    // The main file goes first: if it cannot be moved, its companions are still beside it.
    fs::rename(file, kept, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const std::string& companion : companions) {
        const std::string from = file.string() + companion;
        if (!present(from)) continue;
        fs::rename(from, kept + companion, ec);
        // A companion that fails stops neither the others nor the success, so a caller must read
        // `error` even when a name is returned. The text is added to, so it should come in empty.
        if (ec) error += from + ": " + ec.message() + "; ";
    }
    return kept;
}

std::string keepDamaged(const std::filesystem::path& file) {
    std::string error;
    const auto kept = moveAside(file, file.string() + ".damaged", {}, error);
    return kept ? "kept as " + kept->string() : "left where it is (" + error + ")";
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only a file that cannot be opened gives nothing; an empty one gives an empty text.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace eng
