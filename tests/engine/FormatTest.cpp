// Numbered placeholders as the game's texts use them.
#include <gtest/gtest.h>

#include "engine/core/Format.h"

using engine::Format;

TEST(Format, NumberedPlaceholdersPaddingAndLiterals) {
    EXPECT_EQ(Format("第{0}关", 3), "第3关");
    EXPECT_EQ(Format("{1}-{0}", "a", "b"), "b-a");
    EXPECT_EQ(Format("{0:00}", 5), "05");
    EXPECT_EQ(Format("{0:00}", -5), "-05");
    EXPECT_EQ(Format("{0:00}", 123), "123");
    EXPECT_EQ(Format("{0}%", 33.0f), "33%");
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("x{0} {{0}}", 2), "x2 {0}");
    EXPECT_EQ(Format("{3}", 1), "{3}");  // an argument that is not there stays as written
}
