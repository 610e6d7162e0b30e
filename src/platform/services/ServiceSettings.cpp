/*
 * Turns the text of a services file into a ServiceSettings, or throws JsonError at the first fault
 * it meets. Each section is read over the defaults of its struct and then checked. Outside
 * remoteConfig the checks run even when the section is absent, so a default outside its own rules
 * would make every file fail. The remoteConfig section is taken apart member by member here, while
 * the others go through fromJson. Where a file has several faults, the order of the sections and
 * checks decides which one is named.
 */
#include "platform/services/ServiceSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>

namespace eng {

namespace {

// True for an empty text, so callers test the length or emptiness themselves. The test is a plain
// function pointer: a lambda passed here can capture nothing.
bool all(std::string_view text, bool (*ok)(char)) {
    return std::all_of(text.begin(), text.end(), ok);
}

// A key of the wrong form is named by its member only: its value may be a secret.
void checkKeys(const AdKeys& k, const std::string& where) {
    const auto keyChar = [](char c) {
        // The cast is needed because std::isalnum is undefined for a negative char, which a byte
        // above 127 can be.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    };
    const auto hexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    // An empty key counts as not given and passes; anything else must have the exact length and
    // alphabet.
    if (!k.sdkKey.empty() && (k.sdkKey.size() != 86 || !all(k.sdkKey, +keyChar)))
        throw JsonError(where + ".sdkKey", "not 86 letters, digits, '-' or '_'");
    // The first entry spells out std::pair to fix the element type, a name and a pointer to the
    // member; the braced entries after it convert to that type.
    for (const auto& [name, unit] :
         {std::pair{"interstitial", &k.interstitial}, {"banner", &k.banner}, {"rewarded", &k.rewarded}})
        if (!unit->empty() && (unit->size() != 16 || !all(*unit, +hexDigit)))
            throw JsonError(where + "." + name, "not 16 lowercase hexadecimal digits");
}

// Asks for the range and negates it, so that NaN, which fails every comparison, is refused too.
// Both ends are allowed.
void checkSeconds(double seconds, const std::string& where) {
    if (!(seconds >= 0 && seconds <= 86400)) throw JsonError(where, "not from 0 to 86400 seconds");
}

void checkShare(double share, const std::string& where) {
    if (!(share >= 0 && share <= 1)) throw JsonError(where, "not from 0 to 1");
}

void checkWord(const std::string& word, std::initializer_list<std::string_view> words,
               const std::string& where) {
    // The match is exact, case included: "Local" against {"local", "desktop"} throws "not one of
    // local, desktop".
    if (std::find(words.begin(), words.end(), word) != words.end()) return;
    std::string list;
    for (std::string_view w : words) list += (list.empty() ? "" : ", ") + std::string(w);
    throw JsonError(where, "not one of " + list);
}

void checkCount(int count, const std::string& where) {
    if (count < 0) throw JsonError(where, "negative");
}

// A section the file leaves out is no error: `out` keeps the values it came with.
template <class T>
void readSection(const Json& file, const char* name, T& out) {
    const auto it = file.find(name);
    if (it == file.end()) return;
    try {
        fromJson(*it, out);
    } catch (const JsonError& e) {
        // fromJson was handed only the section's value and cannot know where it sat in the file,
        // so the section's name is added to the error here.
        throw detail::within(name, e);
    }
}

}  // namespace

ServiceSettings readServiceSettings(std::string_view text) {
    const Json file = parseJson(text);
    // Valid JSON such as [] or 5 gets past the parser, but the lookups by name below need an
    // object. The empty path stands for the whole file.
    if (!file.is_object()) throw JsonError("", "not an object");
    ServiceSettings s;

    readSection(file, "advertising", s.advertising);
    const AdSettings& ad = s.advertising;
    // Both sets are checked whichever one the run will use, so a malformed developer key stops a
    // release run as well.
    checkKeys(ad.keys, "advertising.keys");
    checkKeys(ad.devKeys, "advertising.devKeys");
    checkSeconds(ad.initialiseSeconds, "advertising.initialiseSeconds");
    checkSeconds(ad.loadSeconds, "advertising.loadSeconds");
    checkSeconds(ad.interstitialSeconds, "advertising.interstitialSeconds");
    checkSeconds(ad.rewardedSeconds, "advertising.rewardedSeconds");
    checkSeconds(ad.secondAnswerSeconds, "advertising.secondAnswerSeconds");
    checkShare(ad.fill, "advertising.fill");
    checkShare(ad.displayFailure, "advertising.displayFailure");
    checkCount(ad.failFirstLoads, "advertising.failFirstLoads");
    checkCount(ad.failFirstDisplays, "advertising.failFirstDisplays");

    readSection(file, "analytics", s.analytics);
    checkSeconds(s.analytics.checkSeconds, "analytics.checkSeconds");
    checkSeconds(s.analytics.secondAnswerSeconds, "analytics.secondAnswerSeconds");

    // Absent members keep their defaults, and a member whose name is not looked up here is passed
    // over without an error.
    if (const auto it = file.find("remoteConfig"); it != file.end()) {
        if (!it->is_object()) throw JsonError("remoteConfig", "not an object");
        RemoteConfigSettings& rc = s.remoteConfig;
        if (const auto fetch = it->find("fetch"); fetch != it->end()) {
            if (!fetch->is_string()) throw JsonError("remoteConfig.fetch", "not a string");
            rc.fetch = fetch->get<std::string>();
            if (rc.fetch != "completed" && rc.fetch != "faulted" && rc.fetch != "cancelled")
                throw JsonError("remoteConfig.fetch", "not completed, faulted or cancelled");
        }
        // The pointers lead straight into `rc`, so one loop body can look up, test and store
        // either member.
        for (const auto& [name, seconds] : {std::pair{"fetchSeconds", &rc.fetchSeconds},
                                            {"secondAnswerSeconds", &rc.secondAnswerSeconds}}) {
            const auto member = it->find(name);
            if (member == it->end()) continue;
            const std::string where = std::string("remoteConfig.") + name;
            if (!member->is_number()) throw JsonError(where, "not a number");
            *seconds = member->get<double>();
            // The value is already stored when it is checked, but a throw abandons the whole of
            // `s`, so no caller receives it.
            checkSeconds(*seconds, where);
        }
        if (const auto twice = it->find("answerTwice"); twice != it->end()) {
            if (!twice->is_boolean()) throw JsonError("remoteConfig.answerTwice", "not true or false");
            rc.answerTwice = twice->get<bool>();
        }
        if (const auto values = it->find("values"); values != it->end()) {
            if (!values->is_object()) throw JsonError("remoteConfig.values", "not an object");
            for (const auto& [key, value] : values->items()) {
                // A number above INT64_MAX is held as unsigned and would not fit the conversion
                // below: 9223372036854775807 passes and 9223372036854775808 is refused. A
                // fraction, or a number written as 1.0, is not an integer and is refused too.
                if (!value.is_number_integer() ||
                    (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
                    throw JsonError("remoteConfig.values." + key, "not a 64-bit whole number");
                rc.values[key] = value.get<std::int64_t>();
            }
        }
    }
    readSection(file, "notifications", s.notifications);
    checkWord(s.notifications.service, {"local", "desktop"}, "notifications.service");

    readSection(file, "social", s.social);
    const SocialSettings& so = s.social;
    checkSeconds(so.initialiseSeconds, "social.initialiseSeconds");
    checkSeconds(so.loginSeconds, "social.loginSeconds");
    checkSeconds(so.graphSeconds, "social.graphSeconds");
    checkSeconds(so.shareSeconds, "social.shareSeconds");
    checkSeconds(so.secondAnswerSeconds, "social.secondAnswerSeconds");
    checkWord(so.login, {"success", "cancelled", "error"}, "social.login");
    checkWord(so.graph, {"success", "error"}, "social.graph");
    checkWord(so.share, {"success", "cancelled", "error"}, "social.share");
    // rfind with position 0 can match only at the start, so this is a prefix test, and it is
    // case-sensitive. An empty link is refused.
    if (so.shareLink.rfind("http://", 0) != 0 && so.shareLink.rfind("https://", 0) != 0)
        throw JsonError("social.shareLink", "not an http:// or https:// address");
    const auto nonceChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // Unlike the advertising keys, an empty nonce is refused, since the length must be 16.
    for (const auto& [name, nonce] :
         {std::pair{"social.classicNonce", &so.classicNonce}, {"social.limitedNonce", &so.limitedNonce}})
        if (nonce->size() != 16 || !all(*nonce, +nonceChar))
            throw JsonError(name, "not 16 letters or digits");

    readSection(file, "cloud", s.cloud);
    const CloudSettings& c = s.cloud;
    checkWord(c.service, {"local", "http"}, "cloud.service");
    checkSeconds(c.answerSeconds, "cloud.answerSeconds");
    checkSeconds(c.secondAnswerSeconds, "cloud.secondAnswerSeconds");
    // An empty list passes and makes no call kind fail; a kind named twice is accepted.
    for (const std::string& kind : c.fail)
        checkWord(kind, {"login", "get", "update", "statistics", "leaderboard"}, "cloud.fail");
    // These are time limits and not delays, so zero, which checkSeconds allows, is refused. They
    // are checked for the local service as well.
    if (!(c.connectSeconds > 0 && c.connectSeconds <= 300))
        throw JsonError("cloud.connectSeconds", "not above 0 and up to 300 seconds");
    if (!(c.requestSeconds > 0 && c.requestSeconds <= 300))
        throw JsonError("cloud.requestSeconds", "not above 0 and up to 300 seconds");
    // An empty address passes this test and the next; whether one is needed is settled at the end.
    // The next test counts an '@' only when it comes before the first '/', '?' or '#' after "://",
    // so one in the path or query is accepted. With no '@' the search gives npos, which is never
    // the smaller position, and the address passes.
    if (!c.baseUrl.empty() && c.baseUrl.rfind("http://", 0) != 0 && c.baseUrl.rfind("https://", 0) != 0)
        throw JsonError("cloud.baseUrl", "not an http:// or https:// address");
    // A user name or password in the address would be a secret shown wherever the address is (the dump).
    if (const std::size_t host = c.baseUrl.find("://");
        host != std::string::npos && c.baseUrl.find('@', host) < c.baseUrl.find_first_of("/?#", host + 3))
        throw JsonError("cloud.baseUrl", "holds a user name or password; the service's address only");
    // A rule across members, so it names the section and not one member. The local service may
    // leave both empty.
    if (c.service == "http" && (c.baseUrl.empty() || c.titleId.empty()))
        throw JsonError("cloud", "the http service needs baseUrl and titleId");
    return s;
}

}  // namespace eng
