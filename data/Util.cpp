#include "data/Util.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>

#include "data/TableManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/resources/Resources.h"

namespace Quillon::Core {

std::string Util::sec_to_hms(int64_t duration) {
    if (duration < std::numeric_limits<int32_t>::min() || duration > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("sec_to_hms: " + std::to_string(duration) +
                                  " seconds is outside the 32-bit range");
    const int32_t total = static_cast<int32_t>(duration);
    // Integer division truncates toward zero, so every part of a negative duration is <= 0.
    const int hours = (total / 3600) % 24;
    const int minutes = (total / 60) % 60;
    const int seconds = total % 60;
    if (hours > 0) return engine::Format("{0:00}:{1:00}:{2:00}", hours, minutes, seconds);
    if (hours == 0 && minutes > 0) return engine::Format("00:{0:00}:{1:00}", minutes, seconds);
    if (hours == 0 && minutes == 0) return engine::Format("00:00:{0:00}", seconds);
    return "";
}

int64_t Util::NowUnixTime() {
    // The clock's own reading: the same as converting the local time now, without the hour that
    // a daylight-saving change repeats.
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Util::ConvertUnixTime(const LocalDateTime& dateTime) {
    std::tm local{};
    local.tm_year = dateTime.year - 1900;
    local.tm_mon = dateTime.month - 1;
    local.tm_mday = dateTime.day;
    local.tm_hour = dateTime.hour;
    local.tm_min = dateTime.minute;
    local.tm_sec = dateTime.second;
    local.tm_isdst = -1;  // the zone's rules decide whether daylight saving applies
    local.tm_wday = -1;   // mktime fills it in on success; -1 is also a valid result time
    const std::time_t universal = std::mktime(&local);
    if (local.tm_wday == -1)
        throw std::out_of_range(engine::Format("ConvertUnixTime: {0}-{1:00}-{2:00} {3:00}:{4:00}:{5:00} cannot be "
                                               "converted with this device's time zone",
                                               dateTime.year, dateTime.month, dateTime.day, dateTime.hour,
                                               dateTime.minute, dateTime.second));
    constexpr int64_t kTicksPerSecond = 10'000'000;
    const int64_t ticks = static_cast<int64_t>(universal) * kTicksPerSecond + dateTime.ticks;
    return ticks / kTicksPerSecond;  // truncated toward zero
}

std::string Util::GetPConfigByKey(const std::string& key) {
    const auto* rows = TableManager::Instance().GetPConfigData();
    if (!rows) throw std::runtime_error("setting \"" + key + "\": the table Config/cfg_pconfig is not loaded");
    const PConfig* found = nullptr;
    int matches = 0;
    for (const auto& row : *rows) {
        if (row->key != key) continue;
        ++matches;
        found = row.get();
    }
    if (matches == 0) throw std::runtime_error("setting \"" + key + "\" is missing from Config/cfg_pconfig");
    if (matches > 1)
        throw std::runtime_error("setting \"" + key + "\" appears " + std::to_string(matches) +
                                 " times in Config/cfg_pconfig; it must appear once");
    const std::string& value = found->value;
    return value.substr(0, value.find('f'));
}

void Util::ClearMemory() {
    // Dropping the resource cache's unused entries is the whole clean-up: memory in C++ is freed
    // when its last owner lets go, so there is no separate collection step to run.
    engine::Engine::Current().resources().ReleaseUnused();
}

}  // namespace Quillon::Core
