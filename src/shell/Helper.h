#pragma once

// Start-up guards for devices whose culture uses another calendar: each makes its calendar ready before
// any date is formatted or read under the device's culture.
class Helper {
public:
    static void InitArabicCalendarCrashFix();
    static void InitThaiCalendarCrashFix();
};
