#pragma once
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

// Members keep the order in which they were declared, in the text and in memory.
using Json = nlohmann::ordered_json;

// A record text that cannot be read: not JSON, or a member of the wrong type. path() names the member
// ("listResult[3].star"), empty for the text as a whole.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem),
          path_(std::move(path)),
          problem_(std::move(problem)) {}
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string path_, problem_;
};

// Declares a plain record's members once, in their JSON order, next to the record (same namespace):
//     struct ResultPlaying { int mapID = 0; int star = 0; };
//     ENG_JSON_RECORD(ResultPlaying, mapID, star)
// Members may be bool, integers, enums (as their number), floats, std::string, records and vectors of these.
#define ENG_JSON_RECORD(Type, ...)                                               \
    template <class EngSelf, class EngVisit>                                     \
    requires std::is_same_v<std::remove_const_t<EngSelf>, Type>                  \
    void engJsonMembers(EngSelf& self, EngVisit&& visit) {                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENG_JSON_MEMBER_, __VA_ARGS__)) \
    }
#define ENG_JSON_MEMBER_(member) visit(#member, self.member);

namespace detail {
struct AnyMember {
    template <class M>
    void operator()(const char*, M&) const {}
};
}  // namespace detail

template <class T>
concept JsonRecord = requires(T& t) {
    engJsonMembers(t, detail::AnyMember{});
};

// Parses text; throws JsonError when it is not JSON.
Json parseJson(std::string_view text);
// The shortest decimal that reads back as the same float: 0.1f is written 0.1, not 0.100000001490116.
double jsonFloat(float value);
// A short name of a value's kind for error texts ("string", "array", ...).
std::string jsonKind(const Json& j);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json toJsonValue(const T& v) {
    if constexpr (JsonRecord<T>) {
        Json j = Json::object();
        engJsonMembers(v, [&j](const char* name, const auto& member) { j[name] = toJsonValue(member); });
        return j;
    } else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(toJsonValue(e));
        return a;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return jsonFloat(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return v;
    } else {
        static_assert(!sizeof(T), "this member type has no JSON form");
    }
}

// The error of a part, seen from its whole: "leaves" + "[1].s", "leaf" + "n" -> "leaf.n".
inline JsonError within(std::string whole, const JsonError& e) {
    if (!e.path().empty() && e.path()[0] != '[') whole += '.';
    return JsonError(whole + e.path(), e.problem());
}

[[noreturn]] inline void wrongKind(const char* expected, const Json& j) {
    throw JsonError("", std::string("expected ") + expected + ", got " + jsonKind(j));
}

// Reads j into out. A JSON null leaves out as it was, like a missing member.
template <class T>
void fromJsonValue(const Json& j, T& out) {
    if (j.is_null()) return;
    if constexpr (JsonRecord<T>) {
        if (!j.is_object()) wrongKind("an object", j);
        engJsonMembers(out, [&j](const char* name, auto& member) {
            auto it = j.find(name);
            if (it == j.end()) return;
            try {
                fromJsonValue(*it, member);
            } catch (const JsonError& e) {
                throw within(name, e);
            }
        });
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) wrongKind("an array", j);
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                fromJsonValue(j[i], items.emplace_back());
            } catch (const JsonError& e) {
                // Appended piece by piece: GCC 12 misreads "[" + to_string(i) as an overlapping copy.
                throw within(std::string("[").append(std::to_string(i)).append("]"), e);
            }
        }
        out = std::move(items);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) wrongKind("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        fromJsonValue(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::make_unsigned_t<T>>(L::max()))
                throw JsonError("", "integer out of range");
            out = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0) throw JsonError("", "integer out of range");
            } else {
                if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max()))
                    throw JsonError("", "integer out of range");
            }
            out = static_cast<T>(i);
        } else {
            wrongKind("an integer", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) wrongKind("a number", j);
        out = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) wrongKind("a string", j);
        out = j.get_ref<const std::string&>();
    } else {
        static_assert(!sizeof(T), "this member type has no JSON form");
    }
}

}  // namespace detail

template <JsonRecord T>
Json toJson(const T& record) {
    return detail::toJsonValue(record);
}

// Compact text unless an indent is given; a string that is not valid UTF-8 is written with U+FFFD.
template <JsonRecord T>
std::string writeJson(const T& record, int indent = -1) {
    return toJson(record).dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Reads the members j has into record; the others keep their values, unknown members are ignored.
// Throws JsonError; on a throw, record may hold the members read before the faulty one.
template <JsonRecord T>
void fromJson(const Json& j, T& record) {
    if (!j.is_object()) detail::wrongKind("an object", j);
    detail::fromJsonValue(j, record);
}

// A record read from text over the record's defaults. Throws JsonError.
template <JsonRecord T>
T readJson(std::string_view text) {
    T record{};
    fromJson(parseJson(text), record);
    return record;
}

}  // namespace eng
