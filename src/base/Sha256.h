#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

// SHA-256 (FIPS 180-4) of a text: the digest, and the same as 64 lower-case hex digits. Small and
// self-contained, so the build needs no crypto library for it (the browser's has none).
std::array<std::uint8_t, 32> Sha256(std::string_view text);
std::string Sha256Hex(std::string_view text);

}  // namespace base
