// Util: countdown text, Unix time in the device's time zone, settings by key, memory clean-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/TableManager.h"
#include "data/Util.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using Quillon::Core::LocalDateTime;
using Quillon::Core::Util;

namespace {

// Checks time formatting, time conversion, settings lookup and memory clean-up against fixed
// expected values. The settings tests first write a small JSON table and load it into the shared
// PConfig table, so the rows must be in place before a key is asked for. The conversion tests
// switch the process's time zone through a scope object, and the clean-up test watches how many
// resources the engine's cache holds.
class UtilTest : public testing_support::EngineTest {
protected:
    void Settings(const std::string& rows) {
        // Rows come in as bare JSON objects parted by commas; the brackets make them one array.
        WriteAsset("Config/cfg_pconfig.json", "[" + rows + "]");
        Quillon::Core::TableData<PConfig>::Instance().LoadData("cfg_pconfig");
    }
};

// Sets TZ for one test and puts the old value back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        // If TZ was unset, old_ stays empty and the destructor unsets it again instead of leaving
        // an empty value.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST_F(UtilTest, SecToHmsFormatsHoursMinutesSecondsAndDropsDays) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Whole days fall away: 25 * 3600 is one day and one hour, so the text is 01:00:00. Below
    // zero, -5 gives 00:00:-05, while -75, with a minute part of -1, gives an empty string.
    const Case cases[] = {
        {0, "00:00:00"},      {59, "00:00:59"},     {60, "00:01:00"},  {75, "00:01:15"},
        {3599, "00:59:59"},   {3600, "01:00:00"},   {3661, "01:01:01"}, {86399, "23:59:59"},
        {25 * 3600, "01:00:00"}, {86400, "00:00:00"}, {-5, "00:00:-05"}, {-59, "00:00:-59"},
        {-75, ""},            {-3600, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::sec_to_hms(c.seconds), c.text) << c.seconds << " seconds";
    // 24855 whole days take 2147472000 seconds; the 11647 left over are 3 hours, 14 minutes and 7
    // seconds. One second more leaves the 32-bit range and throws.
    EXPECT_EQ(Util::sec_to_hms(2147483647), "03:14:07");
    EXPECT_THROW(Util::sec_to_hms(2147483648LL), std::overflow_error);
    EXPECT_THROW(Util::sec_to_hms(-2147483649LL), std::overflow_error);
}

TEST_F(UtilTest, ConvertUnixTimeUsesTheDevicesTimeZone) {
    {
        ZoneScope zone("CST-8");  // eight hours ahead of universal time
        // Local midnight here is 16:00 universal time on the day before, hence 28800 seconds below
        // zero.
        EXPECT_EQ(Util::ConvertUnixTime(Util::BaseTime), -8 * 3600);
        EXPECT_EQ(Util::ConvertUnixTime(LocalDateTime{2024, 3, 1, 8, 0, 0}), 1709251200);
        // Ticks count toward the result and it is truncated toward zero, also below zero.
        EXPECT_EQ(Util::ConvertUnixTime(LocalDateTime{1970, 1, 1, 0, 0, 0, 5'000'000}), -8 * 3600 + 1);
    }
    {
        ZoneScope zone("UTC0");
        EXPECT_EQ(Util::ConvertUnixTime(Util::BaseTime), 0);
        // The fraction is cut, not rounded up to 2.
        EXPECT_EQ(Util::ConvertUnixTime(LocalDateTime{1970, 1, 1, 0, 0, 1, 9'999'999}), 1);
    }
}

TEST_F(UtilTest, NowUnixTimeIsTheClocksTime) {
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = Util::NowUnixTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 2);
}

TEST_F(UtilTest, GetPConfigByKeyCutsTheValueAtItsFirstF) {
    // The lower-case cubetime row must not count as a second CubeTime, or that lookup would fail
    // as doubled.
    Settings(R"({"id": 1, "key": "MinCubeCount", "value": "12"},
                {"id": 2, "key": "CubeTime", "value": "0.25f"},
                {"id": 3, "key": "Odd", "value": "f1"},
                {"id": 4, "key": "StarCount", "value": "10,20,30"},
                {"id": 5, "key": "cubetime", "value": "9"})");
    EXPECT_EQ(Util::GetPConfigByKey("MinCubeCount"), "12");
    EXPECT_EQ(Util::GetPConfigByKey("CubeTime"), "0.25");
    EXPECT_EQ(Util::GetPConfigByKey("Odd"), "");
    EXPECT_EQ(Util::GetPConfigByKey("StarCount"), "10,20,30");
}

TEST_F(UtilTest, GetPConfigByKeyFailsForAMissingOrDoubledKey) {
    Settings(R"({"id": 1, "key": "CubeTime", "value": "0.1f"},
                {"id": 2, "key": "CubeTime", "value": "0.2f"})");
    try {
        Util::GetPConfigByKey("MaxCubeCount");
        // Without this line a lookup that returned normally would pass the test.
        FAIL() << "a missing key must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"MaxCubeCount\" is missing"), std::string::npos) << e.what();
    }
    try {
        Util::GetPConfigByKey("CubeTime");
        FAIL() << "a doubled key must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("appears 2 times"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Util::GetPConfigByKey("cubeTime"), std::runtime_error);  // keys match exactly
}

TEST_F(UtilTest, ClearMemoryDropsResourcesThatNothingHolds) {
    WriteAsset("Config/note.txt", "kept");
    WriteAsset("Config/other.txt", "dropped");
    auto held = e().resources().Load<engine::TextAsset>("Config/note");
    ASSERT_TRUE(held);
    // This handle is a temporary that dies with the statement, so only the cache still has the
    // resource. The count is taken after both loads and must drop by exactly one, as held keeps
    // the other alive.
    ASSERT_TRUE(e().resources().Load<engine::TextAsset>("Config/other"));
    const size_t cached = e().resources().cachedCount();
    Util::ClearMemory();
    EXPECT_EQ(e().resources().cachedCount(), cached - 1);
    EXPECT_EQ(held->text(), "kept");
}

}  // namespace
