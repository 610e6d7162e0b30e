#include "platform/storage/Json.h"

#include <charconv>

namespace eng {

Json parseJson(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        throw JsonError("", std::string("not JSON: ") + e.what());
    }
}

double jsonFloat(float value) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    double d = value;
    std::from_chars(buf, end, d);
    return d;
}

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

}  // namespace eng
