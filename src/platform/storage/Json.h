#pragma once
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/JsonText.h"

namespace eng {

class Log;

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

// What a tolerant read replaced: one entry per member that kept its default because it was of the wrong
// type or out of range, and per list element left out for the same reason.
class JsonIssues {
public:
    void add(std::string path, std::string problem) {
        list_.emplace_back(std::move(path), std::move(problem));
    }
    bool empty() const { return list_.empty(); }
    const std::vector<JsonError>& list() const { return list_; }
    // One log line: "DataPlayer: kept the defaults of coint (integer out of range), ...".
    std::string line(std::string_view source) const;

private:
    std::vector<JsonError> list_;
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

// Parses outside text through the one bounded reader (base/JsonText.h); throws JsonError when it is not
// JSON, too large or too deeply nested.
Json parseJson(std::string_view text, const base::JsonLimits& limits = {});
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

// The issues of a part, seen from its whole.
inline void addWithin(JsonIssues& whole, const std::string& part, const JsonIssues& inner) {
    for (const JsonError& e : inner.list()) {
        const JsonError seen = within(part, e);
        whole.add(seen.path(), seen.problem());
    }
}

inline std::string elementName(std::size_t i) {
    // Appended piece by piece: GCC 12 misreads "[" + to_string(i) as an overlapping copy.
    return std::string("[").append(std::to_string(i)).append("]");
}

template <class T>
void fromJsonValue(const Json& j, T& out, JsonIssues* issues);

// Reads one part of a whole; name() names the part, asked only when there is a fault to name. Strict (no
// issues): a fault throws, named from the whole. Tolerant: a fault leaves the part as it was and is noted;
// answers whether the part was read.
template <class T, class Name>
bool readPart(const Json& j, T& part, const Name& name, JsonIssues* issues) {
    if (!issues) {
        try {
            fromJsonValue(j, part, nullptr);
        } catch (const JsonError& e) {
            throw within(name(), e);
        }
        return true;
    }
    JsonIssues inner;
    bool read = true;
    try {
        fromJsonValue(j, part, &inner);
    } catch (const JsonError& e) {
        inner.add(e.path(), e.problem());
        read = false;
    }
    if (!inner.empty()) addWithin(*issues, name(), inner);
    return read;
}

// Reads j into out. A JSON null leaves out as it was, like a missing member. A fault in a record's member
// or a list's element is thrown when issues is null; otherwise the member keeps its value (an element is
// left out) and the fault is noted in issues. A value of the wrong kind for out itself always throws.
template <class T>
void fromJsonValue(const Json& j, T& out, JsonIssues* issues) {
    if (j.is_null()) return;
    if constexpr (JsonRecord<T>) {
        if (!j.is_object()) wrongKind("an object", j);
        engJsonMembers(out, [&j, issues](const char* name, auto& member) {
            auto it = j.find(name);
            if (it == j.end()) return;
            // Read into a copy, so a member that cannot be read keeps its value whole.
            auto value = member;
            if (readPart(
                    *it, value, [name] { return std::string(name); }, issues))
                member = std::move(value);
        });
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) wrongKind("an array", j);
        T items;
        items.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            if (readPart(
                    j[i], item, [i] { return elementName(i); }, issues))
                items.push_back(std::move(item));
        }
        out = std::move(items);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) wrongKind("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        fromJsonValue(j, raw, issues);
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
        } else if (j.is_number_float()) {
            // A whole number written with a fraction (100.0), as some writers do, is that integer.
            const double d = j.get<double>();
            if (d != std::trunc(d)) wrongKind("an integer", j);
            if (!(d >= static_cast<double>(L::min()) && d <= static_cast<double>(L::max())))
                throw JsonError("", "integer out of range");
            out = static_cast<T>(d);
        } else {
            wrongKind("an integer", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) wrongKind("a number", j);
        const double d = j.get<double>();
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            throw JsonError("", "number out of range");
        out = static_cast<T>(d);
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

// Reads the members j has into record; the others keep their values, unknown members are ignored. Strict
// without issues: throws JsonError at the first faulty member, and record may hold the members read before
// it. Tolerant with issues: a faulty member keeps its value and is noted; only a j that is not an object
// throws.
template <JsonRecord T>
void fromJson(const Json& j, T& record, JsonIssues* issues = nullptr) {
    if (!j.is_object()) detail::wrongKind("an object", j);
    detail::fromJsonValue(j, record, issues);
}

// A record read from outside text over the record's defaults, strict or tolerant as fromJson. Throws
// JsonError when the text is not JSON or not an object.
template <JsonRecord T>
T readJson(std::string_view text, JsonIssues* issues = nullptr) {
    T record{};
    fromJson(parseJson(text), record, issues);
    return record;
}

// The same, tolerant, for the game's outside data: the members replaced are named in one warning line of
// the log, under source ("tileset/3: kept the defaults of ...").
void logIssues(Log& log, std::string_view source, const JsonIssues& issues);
template <JsonRecord T>
T readJson(std::string_view text, std::string_view source, Log& log) {
    JsonIssues issues;
    T record = readJson<T>(text, &issues);
    if (!issues.empty()) logIssues(log, source, issues);
    return record;
}

}  // namespace eng
