#pragma once
// Dates and times as the runtime's invariant culture writes them by default: "MM/dd/yyyy HH:mm:ss".
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// The time given as seconds since 1970 on the clock it was read from (local time when that is local).
inline std::string InvariantDateTimeText(int64_t unixSeconds) {
    using namespace std::chrono;
    sys_seconds at{seconds{unixSeconds}};
    sys_days day = floor<days>(at);
    year_month_day date{day};
    hh_mm_ss time{at - day};
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

}  // namespace engine
