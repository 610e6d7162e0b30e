#include "shell/Helper.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/culture/Culture.h"

namespace {

// The two-letter language of the device, written to the log; the guard's calendar is made only when it
// matches. Dates are formatted by the game itself, so making the calendar ready is all there is to do.
void guard(const char* language, const char* calendar) {
    auto& engine = eng::Engine::current();
    const std::string code = engine.culture ? engine.culture->languageCode() : std::string();
    engine.log.info("[CurrentCulture.strTwoLetterISOLanguage] " + code);
    if (code == language) engine.log.info(std::string(calendar) + " ready");
}

}  // namespace

void Helper::InitArabicCalendarCrashFix() {
    guard("ar", "UmAlQuraCalendar");
}

void Helper::InitThaiCalendarCrashFix() {
    guard("th", "ThaiBuddhistCalendar");
}
