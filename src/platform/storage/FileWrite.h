#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Writes `bytes` as the whole of `file`, made anew. Answers why it failed (the system's reason: no such
// folder, no space left, ...), or an empty text when every byte reached the file and it closed cleanly.
std::string writeFile(const std::filesystem::path& file, std::string_view bytes);

// The same, all or nothing: the bytes go to a companion file that then takes the file's place, so a crash
// or a full disk halfway leaves the old file whole. Answers why it failed, or an empty text.
std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Moves a damaged `file`, and each companion beside it (its name and a suffix: "-wal"), to `keptAs` or, when
// that name or one of its companions is taken, to `keptAs-2`, `keptAs-3`, ...: never over an earlier one,
// so that nothing writes over what it held. Answers the name it took, or none when the file stays where it
// is; `error` tells why the file or a companion could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, const std::string& keptAs,
                                               const std::vector<std::string>& companions,
                                               std::string& error);

// A file that cannot be read moved aside (as `<file>.damaged`, moveAside) before anything writes over it;
// answers what became of it, for a log line: "kept as …/social.json.damaged" or "left where it is (why)".
std::string keepDamaged(const std::filesystem::path& file);

// The whole of `file`, or nothing when it cannot be opened (no such file, no right to read it).
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace eng
