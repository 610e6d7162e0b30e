/*
 * Holds the current language, first read from LANG, and a local time that follows the real clock
 * until one is set, then a base moment plus elapsed unscaled time.
 */
#include "platform/culture/Culture.h"

#include <cstdlib>

namespace eng {

Culture::Culture(std::function<double()> unscaledTime) : unscaledTime_(std::move(unscaledTime)) {
    const char* lang = std::getenv("LANG");
    Language l = languageOfLocale(lang ? lang : "");
    language_ = l.name;
    code_ = l.code;
}

Language Culture::languageOfLocale(std::string_view locale) {
    // Keeps what precedes the first separator, so "pt_BR" becomes "pt"; without a separator the
    // whole string stays.
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    if (code.empty() || code == "C" || code == "POSIX") return {"English", "en"};
    for (const Language& l : knownLanguages())
        if (l.code == code) return l;
    return {"Unknown", code};
}

bool Culture::setLanguage(std::string_view nameOrCode) {
    auto known = findLanguage(nameOrCode);
    if (!known) return false;
    language_ = known->name;
    code_ = known->code;
    return true;
}

void Culture::setClock(LocalTime moment) {
    base_ = moment;
    setAt_ = unscaledTime_();
}

void Culture::advanceClock(double seconds) {
    if (!clockSet()) setClock(realLocalNow());
    // Only the base moves; setAt_ stays, so the time elapsed since the clock was set still counts.
    base_ += std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

LocalTime Culture::now() const {
    if (!setAt_) return realLocalNow();
    // A clock set to 10:00:00 at unscaled time 50 reads 10:00:30 at unscaled time 80.
    return base_ + std::chrono::round<std::chrono::milliseconds>(
                       std::chrono::duration<double>(unscaledTime_() - *setAt_));
}

}  // namespace eng
