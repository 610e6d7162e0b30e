#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/culture/Languages.h"
#include "platform/culture/LocalTime.h"

namespace eng {

// The device's culture as the game sees it: the system language and the local date and time. Both can be
// set (command line, scripts, tests) so that a daily reward or a three-day absence is tested in seconds.
// A set clock runs on the engine's unscaled time, never on the real clock.
class Culture {
public:
    // unscaledTime answers the engine's unscaled time in seconds; the language starts from LANG.
    explicit Culture(std::function<double()> unscaledTime);

    // English name ("Vietnamese"), or "Unknown" for a device language the game does not know.
    const std::string& language() const { return language_; }
    // Two-letter code ("vi").
    const std::string& languageCode() const { return code_; }
    // By English name or code; false (and nothing changes) for a language the game does not know.
    bool setLanguage(std::string_view nameOrCode);
    // The language of a locale value such as "vi_VN.UTF-8"; English for an empty, "C" or "POSIX" locale.
    // For a language the game does not know, the code is a view into `locale`.
    static Language languageOfLocale(std::string_view locale);

    // From now on, local time is `moment` plus the unscaled time elapsed since this call.
    void setClock(LocalTime moment);
    // Moves local time on (back, when negative); a real clock is pinned at its present reading first.
    void advanceClock(double seconds);
    bool clockSet() const { return setAt_.has_value(); }

    LocalTime now() const;
    int dayOfYear() const { return eng::dayOfYear(now()); }

private:
    std::function<double()> unscaledTime_;
    std::string language_, code_;
    LocalTime base_{};
    std::optional<double> setAt_;  // unscaled time when the clock was set
};

}  // namespace eng
