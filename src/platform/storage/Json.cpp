/*
 * Turns bounded text into a Json tree and supplies the wording and number form that the header's
 * templates use: kind names for type errors, shortest decimals for floats, and one warning line
 * for a tolerant read's issues.
 */
#include "platform/storage/Json.h"

#include "base/Compat.h"
#include "platform/core/Log.h"

namespace eng {

Json parseJson(std::string_view text, const base::JsonLimits& limits) {
    try {
        return base::ParseJsonText(text, limits);
    } catch (const base::JsonTextError& e) {
        // The path is empty because the fault belongs to the whole text, not to a member.
        throw JsonError("", e.what());
    }
}

std::string JsonIssues::line(std::string_view source) const {
    std::string text(source);
    text += ": kept the defaults of ";
    // A badly damaged text can fault in thousands of places; the first few say what happened.
    constexpr std::size_t kNamed = 8;
    for (std::size_t i = 0; i < list_.size() && i < kNamed; ++i) {
        if (i) text += ", ";
        text += list_[i].path().empty() ? "the value" : list_[i].path();
        text += " (" + list_[i].problem() + ")";
    }
    // With 10 issues, eight are named and the line ends in " and 2 more".
    if (list_.size() > kNamed) text += " and " + std::to_string(list_.size() - kNamed) + " more";
    return text;
}

// Goes through text because widening 0.1f directly gives 0.10000000149…; its shortest text "0.1",
// read as a double, gives 0.1.
double jsonFloat(float value) {
    const std::string text = base::ShortestText(value);
    double d = value;
    base::ReadNumber(text, d);
    return d;
}

// The article is part of the result, since wrongKind appends it straight after "got ".
std::string jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_float:
            return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::null:
            return "null";
        default:
            return "a binary value";
    }
}

void logIssues(Log& log, std::string_view source, const JsonIssues& issues) {
    log.warning(issues.line(source));
}

}  // namespace eng
