#include "base/Compat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace base {

namespace {

template <class T>
T readBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

// The shortest text of a finite value: the fewest significant digits that read back to it, then written
// fixed or scientific, whichever is shorter (fixed on a tie).
template <class T>
std::string shortestByPrintf(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char sci[40];
    int digits = 1;
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack<T>(sci) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    const std::string s = sci;
    const std::size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    const bool negative = value < 0;
    std::string mantissa;  // the significant digits alone
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (s[i] != '.') mantissa += s[i];

    std::string fixed = negative ? "-" : "";
    if (exponent >= digits - 1) {
        // A whole number: written fixed, it has all its exact digits, as many as the zero-padded digits.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed += mantissa.substr(0, static_cast<std::size_t>(exponent) + 1);
        fixed += '.';
        fixed += mantissa.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        fixed += "0.";
        fixed.append(static_cast<std::size_t>(-exponent - 1), '0');
        fixed += mantissa;
    }
    return fixed.size() <= s.size() ? fixed : s;
}

template <class T>
ReadResult readByStrtod(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    // strtod would also take what from_chars does not: leading space, a '+', a hexadecimal number (of which
    // from_chars reads the leading 0 alone).
    if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p)))
        return {first, std::errc::invalid_argument};
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    const std::string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    T read;
    if constexpr (std::is_same_v<T, float>)
        read = std::strtof(text.c_str(), &end);
    else
        read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod also says ERANGE for a subnormal result, which from_chars gives as it is.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

}  // namespace

std::string ShortestTextByPrintf(double value) {
    return shortestByPrintf(value);
}
std::string ShortestTextByPrintf(float value) {
    return shortestByPrintf(value);
}

ReadResult ReadFloatByStrtod(const char* first, const char* last, double& value) {
    return readByStrtod(first, last, value);
}
ReadResult ReadFloatByStrtod(const char* first, const char* last, float& value) {
    return readByStrtod(first, last, value);
}

#if defined(__cpp_lib_to_chars)
std::string ShortestText(double value) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}
std::string ShortestText(float value) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}
#else
std::string ShortestText(double value) {
    return shortestByPrintf(value);
}
std::string ShortestText(float value) {
    return shortestByPrintf(value);
}
#endif

}  // namespace base
