/*
 * Walks UTF-8 text one code point at a time to change its letter case or to trim white space from
 * its ends. The two case functions hand a per-letter rule to a shared loop, which decodes, maps
 * and encodes again, so a result can have another byte length than its input. Bytes that do not
 * decode pass through the case functions unchanged and count as text when trimming. The Turkish
 * and Azerbaijani exceptions are tested before the locale's general mapping.
 */
#include "localisation/TextCase.h"

#include <locale>
#include <optional>
#include <stdexcept>

namespace {

// The code point starting at `at`, moving past it; none (and `at` unchanged) where no valid sequence starts.
std::optional<char32_t> decode(std::string_view s, std::size_t& at) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    const int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // An extra of 0 here means a stray continuation byte or an invalid lead byte; the second test
    // refuses a sequence cut off by the end of the text.
    if (extra == 0 || at + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 continuation bytes. For C3 9F,
    // 0x03 becomes 0x03 << 6 | 0x1F = 0xDF.
    char32_t cp = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto c = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The Unicode case tables of the C library; ASCII only where no UTF-8 locale is installed.
const std::locale& unicode() {
    // Built on the first call and kept, so that the lookup of a named locale, which may throw, is
    // not repeated for each letter.
    static const std::locale l = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return l;
}

bool dottedI(std::string_view languageCode) {
    return languageCode == "tr" || languageCode == "az";
}

template <class Map>
std::string mapped(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (auto cp = decode(text, at))
            encode(map(*cp), out);
        else
            out += text[at++];  // a damaged text keeps its bytes
    }
    return out;
}

}  // namespace

std::string toUpperCase(std::string_view text, std::string_view languageCode) {
    const bool turkic = dottedI(languageCode);
    return mapped(text, [turkic](char32_t c) -> char32_t {
        // Has to come before the general mapping, which would turn i into a plain I.
        if (turkic && c == U'i') return U'\u0130';
        if (c == U'\u00DF') return c;  // ß has no one-letter capital
        return static_cast<char32_t>(std::toupper(static_cast<wchar_t>(c), unicode()));
    });
}

std::string toLowerCase(std::string_view text, std::string_view languageCode) {
    const bool turkic = dottedI(languageCode);
    return mapped(text, [turkic](char32_t c) -> char32_t {
        if (turkic && c == U'I') return U'\u0131';
        if (turkic && c == U'\u0130') return U'i';
        return static_cast<char32_t>(std::tolower(static_cast<wchar_t>(c), unicode()));
    });
}

std::string trimmed(std::string_view text) {
    // Unicode white space, not only ASCII: translations often end in a no-break space.
    const auto space = [](char32_t c) {
        return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
               (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
               c == 0x3000;
    };
    // While first equals text.size(), only white space has been seen. For " a " the loop ends with
    // first 1 and last 2, giving one byte from offset 1.
    std::size_t first = text.size(), last = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t begin = at;
        const auto cp = decode(text, at);
        if (!cp) ++at;  // a damaged byte is kept, as text
        if (cp && space(*cp)) continue;
        if (first == text.size()) first = begin;
        last = at;
    }
    return first == text.size() ? std::string() : std::string(text.substr(first, last - first));
}
