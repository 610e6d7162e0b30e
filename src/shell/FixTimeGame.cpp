/*
 * Waking runs the Arabic calendar guard first, then the Thai one.
 */
#include "shell/FixTimeGame.h"

#include "shell/Helper.h"

void FixTimeGame::awake() {
    Helper::InitArabicCalendarCrashFix();
    Helper::InitThaiCalendarCrashFix();
}
