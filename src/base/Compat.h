#pragma once
// The standard-library pieces the browser's toolchain lacks, made whole in this one place. Emscripten 3.1.6
// ships libc++ 13: it has <coroutine> only as <experimental/coroutine>, and no floating-point to_chars or
// from_chars. The game uses what is here on both toolchains; where the library has the real thing, that is
// what runs.
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace base::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace base::co
#else
#include <experimental/coroutine>
namespace base::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace base::co
#endif

namespace base {

// The bits of one trivially copyable value as another of the same size (std::bit_cast, which libc++ 13
// lacks).
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                  std::is_trivially_copyable_v<To>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// A number in the fewest digits that read back to it, as std::to_chars writes it with no format given
// (86400.5, 1e+17, 0.1, -2): fixed or scientific, whichever is shorter, fixed on a tie.
std::string ShortestText(double value);
std::string ShortestText(float value);
// The same through printf and strtod, for a library without floating-point to_chars.
std::string ShortestTextByPrintf(double value);
std::string ShortestTextByPrintf(float value);

// Reads a number from the whole of [first, last) or a leading part of it, as std::from_chars does: no
// leading space or '+', decimal (and for floating point also "inf" and "nan"); `ptr` is where reading
// stopped, `ec` is invalid_argument when nothing was read and result_out_of_range when the value does not
// fit. Integers go to std::from_chars (every library has it).
struct ReadResult {
    const char* ptr;
    std::errc ec;
};
ReadResult ReadFloatByStrtod(const char* first, const char* last, double& value);
ReadResult ReadFloatByStrtod(const char* first, const char* last, float& value);

template <class T>
ReadResult ReadNumber(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars)
        const auto [ptr, ec] = std::from_chars(first, last, value);
        return {ptr, ec};
#else
        return ReadFloatByStrtod(first, last, value);
#endif
    } else {
        const auto [ptr, ec] = std::from_chars(first, last, value);
        return {ptr, ec};
    }
}
template <class T>
ReadResult ReadNumber(std::string_view text, T& value) {
    return ReadNumber(text.data(), text.data() + text.size(), value);
}

}  // namespace base
