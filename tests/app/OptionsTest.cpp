// The stampshop command line: every option reaches its field; bad values end the run with a
// message naming the option, and status 1 (the README's list of statuses is the whole list).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// What one parse gave back. An empty exit means the run goes on; a set one is the status to end
// with, so 0 (help) and "go on" stay apart. The options hold their defaults wherever nothing was
// accepted, and err holds stderr only, so a test that wants stdout captures it itself.
struct Parsed {
    std::optional<int> exit;
    app::Options options;
    std::string err;
};

// Runs the real parser on a made-up command line. The arguments come by value because the parser
// takes writable char pointers, which point straight into these strings.
Parsed Parse(std::vector<std::string> args) {
    // The program name goes in before the pointers are collected: inserting at the front moves the
    // strings, and pointers taken earlier would no longer hold.
    args.insert(args.begin(), "stampshop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    testing::internal::CaptureStderr();
    p.exit = app::ParseOptions(int(argv.size()), argv.data(), p.options);
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

TEST(Options, EachOptionReachesItsField) {
    // The asset option stands here twice, once with a space and once with "=", and both values
    // must arrive in the order given.
    Parsed p = Parse({"--headless", "--frames", "5", "--seconds", "2.5", "--data-dir", "d", "--seed", "7",
                      "--window", "360x640", "--screenshot", "s.png", "--script", "t.script", "--log-level",
                      "warning", "--scene", "demo", "--assets", "a", "--assets=b", "--uncapped"});
    ASSERT_FALSE(p.exit) << p.err;
    const app::Options& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    // An exact comparison holds here because 2.5 has an exact binary form.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.windowWidth, 360);
    EXPECT_EQ(o.windowHeight, 640);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "t.script");
    EXPECT_EQ(o.logLevel, "warning");
    EXPECT_EQ(o.scene, "demo");
    EXPECT_EQ(o.assetRoots, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(o.uncapped);

    Parsed none = Parse({});
    ASSERT_FALSE(none.exit);
    // These fields are optionals, so this tests whether a value is present: a field holding 0
    // would fail too.
    EXPECT_FALSE(none.options.frames || none.options.seconds || none.options.seed);
    EXPECT_EQ(none.options.logLevel, "info");
}

TEST(Options, HelpListsEveryOptionAndEndsTheRunWithZero) {
    // Help goes to stdout while Parse captures stderr, so the two captures do not disturb each
    // other.
    testing::internal::CaptureStdout();
    Parsed p = Parse({"--help"});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(p.exit, 0);
    // Some fragments carry the value's type and range as well, so a dropped check on an option
    // shows up here.
    for (const char* option : {"--headless", "--frames INT:NONNEGATIVE", "--seconds FLOAT:NONNEGATIVE", "--data-dir",
                               "--seed UINT", "--window", "--screenshot", "--script",
                               "--log-level TEXT:{info,warning,error}", "--scene", "--assets TEXT ...", "--uncapped"})
        EXPECT_NE(out.find(option), std::string::npos) << option << " missing from\n" << out;
}

// One text for the window option and the size it must give; a width of 0 marks a refusal, and the
// height is then not looked at.
struct WindowCase {
    const char* text;
    int width, height;  // 0: refused
};

class WindowOption : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowOption, IsTwoToFiveDigitsEachSideOfTenToSixteenThousandPixels) {
    const WindowCase& c = GetParam();
    Parsed p = Parse({"--window", c.text});
    if (c.width == 0) {
        EXPECT_EQ(p.exit, 1);
        EXPECT_NE(p.err.find(std::string("--window: expected WxH, for example 540x960, each side 10 to 16384 pixels, not \"") +
                             c.text + "\""),
                  std::string::npos)
            << p.err;
        // A refused size leaves the default of 540 by 960 whole, with neither side taken over from
        // the bad text.
        EXPECT_EQ(p.options.windowWidth, 540);
        EXPECT_EQ(p.options.windowHeight, 960);
        return;
    }
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.options.windowWidth, c.width);
    EXPECT_EQ(p.options.windowHeight, c.height);
}

// The cases sit on both sides of each limit: "00540x00960" passes with five digits a side,
// "09x960" has enough digits but a value of 9, "16384x10" is the largest and smallest side
// together, and "123456x100" has a digit too many.
INSTANTIATE_TEST_SUITE_P(Cases, WindowOption,
                         ::testing::Values(WindowCase{"54x96", 54, 96}, WindowCase{"00540x00960", 540, 960},
                                           WindowCase{"16384x10", 16384, 10}, WindowCase{"5x9", 0, 0},
                                           WindowCase{"00x00", 0, 0}, WindowCase{"09x960", 0, 0},
                                           WindowCase{"16385x960", 0, 0}, WindowCase{"99999x10", 0, 0},
                                           WindowCase{"540x9", 0, 0}, WindowCase{"123456x100", 0, 0},
                                           WindowCase{"540X960", 0, 0}, WindowCase{"540x960x1", 0, 0},
                                           WindowCase{"-54x96", 0, 0}, WindowCase{"x", 0, 0}));

// A command line that must be refused, and a fragment that stderr must contain.
struct BadCase {
    std::vector<std::string> args;
    const char* says;
};

class BadOption : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOption, EndsTheRunWithStatusOneAndAMessageNamingTheOption) {
    const BadCase& c = GetParam();
    Parsed p = Parse(c.args);
    EXPECT_EQ(p.exit, 1);
    EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    // A refused number must not stay behind in its field, not even clamped or cut short.
    EXPECT_FALSE(p.options.frames || p.options.seconds || p.options.seed);
}

// The limits are tried one step past: 1000000001 frames is the first refused count. The twenty
// nines overflow 64 bits and 1e400 overflows a double, so both must be refused rather than wrapped
// or turned into infinity. "--data-dir=" before "--headless" must not take the next option as its
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOption,
    ::testing::Values(BadCase{{"--log-level", "debug"}, "--log-level: debug not in {info,warning,error}"},
                      BadCase{{"--frames", "-1"}, "--frames: expected a whole number of frames from 0 to 1000000000"},
                      BadCase{{"--frames", "99999999999999999999"}, "not \"99999999999999999999\""},
                      BadCase{{"--frames", "1000000001"}, "--frames: expected a whole number"},
                      BadCase{{"--frames", "1.5"}, "--frames: expected a whole number"},
                      BadCase{{"--frames", "0x10"}, "--frames: expected a whole number"},
                      BadCase{{"--seconds", "inf"}, "--seconds: expected a number of seconds from 0 to 1000000000"},
                      BadCase{{"--seconds", "nan"}, "--seconds: expected a number of seconds from 0 to 1000000000, not \"nan\""},
                      BadCase{{"--seconds", "-0.5"}, "--seconds: expected a number of seconds"},
                      BadCase{{"--seconds", "1e400"}, "--seconds: expected a number of seconds"},
                      BadCase{{"--seconds", "0x10"}, "--seconds: expected a number of seconds"},
                      BadCase{{"--seed", "abc"}, "--seed: expected a whole number of 0 or more, not \"abc\""},
                      BadCase{{"--seed", "-1"}, "--seed: expected a whole number of 0 or more"},
                      BadCase{{"--data-dir", ""}, "--data-dir: the data folder is empty"},
                      BadCase{{"--data-dir=", "--headless"}, "--data-dir: the data folder is empty"},
                      BadCase{{"--scene=", "--headless"}, "--scene: nothing follows the \"=\""},
                      BadCase{{"--scene"}, "--scene: 1 required TEXT missing"},
                      BadCase{{"--script", "a", "--script", "b"}, "--script: At Most 1 required but received 2"},
                      BadCase{{"--bogus"}, "The following argument was not expected: --bogus"}));

}  // namespace
