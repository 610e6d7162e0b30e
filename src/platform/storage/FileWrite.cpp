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
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int writeError = errno;
    // Closing flushes the buffer: on a full disk the failure often shows only here.
    const bool closed = std::fclose(out) == 0;
    if (!written) return std::strerror(writeError);
    if (!closed) return std::strerror(errno);
    return {};
}

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path companion = file;
    companion += ".new";
    if (std::string error = writeFile(companion, bytes); !error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(companion, ignored);
        return error;
    }
    std::error_code ec;
    std::filesystem::rename(companion, file, ec);
    if (!ec) return {};
    std::error_code ignored;
    std::filesystem::remove(companion, ignored);
    return ec.message();
}

std::optional<std::string> readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

}  // namespace eng
