// Util: time text of a countdown, Unix time, the setting lookup by key, and the memory clean-up
// between scenes. ConvertUnixTime takes a local calendar time and uses the device's time-zone
// rules (the TZ setting and its daylight-saving rules). Failures throw std::runtime_error (a
// missing or doubled setting) or std::overflow_error (a duration beyond 32 bits).
#pragma once

#include <cstdint>
#include <string>

namespace Quillon::Core {

// A local calendar date and time; ticks are 100-nanosecond steps within the second.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t ticks = 0;
};

class Util {
public:
    // 1970-01-01 00:00:00, the base of Unix time (no time zone).
    static constexpr LocalDateTime BaseTime{};

    // "HH:MM:SS" of a duration in seconds, days dropped: "01:00:00" for 3600 and for 25 hours;
    // "00:00:-05" for -5; empty text when hours or minutes come out negative (-75).
    static std::string sec_to_hms(int64_t duration);
    // Seconds since 1970-01-01 00:00:00 universal time, now.
    static int64_t NowUnixTime();
    // The local time as Unix seconds, truncated toward zero.
    static int64_t ConvertUnixTime(const LocalDateTime& dateTime);
    // The value of the one cfg_pconfig row with this key, cut at its first "f" ("0.25f" gives
    // "0.25", "12" gives "12", "f1" gives ""). Throws when no row or several rows have the key.
    static std::string GetPConfigByKey(const std::string& key);
    // Drops the cached resources nothing uses any more (called between scenes).
    static void ClearMemory();
};

}  // namespace Quillon::Core
