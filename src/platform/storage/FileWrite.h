#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Writes `bytes` as the whole of `file`, made anew. Answers why it failed (the system's reason: no such
// folder, no space left, ...), or an empty text when every byte reached the file and it closed cleanly.
std::string writeFile(const std::filesystem::path& file, std::string_view bytes);

// The same, all or nothing: the bytes go to a companion file that then takes the file's place, so a crash
// or a full disk halfway leaves the old file whole. Answers why it failed, or an empty text.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole of `file`, or nothing when it cannot be opened (no such file, no right to read it).
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace eng
