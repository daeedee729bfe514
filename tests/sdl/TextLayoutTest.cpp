// Text layout on the CJK font: line breaks, wrapping at spaces and between Chinese characters,
// closing punctuation kept on its line, and damaged text drawn without harm.
#include <gtest/gtest.h>

#include "engine/backend/sdl/TextRaster.h"

using namespace engine;

namespace {

class TextLayout : public ::testing::Test {
protected:
    static TextImage Lay(const std::string& text, int size, int wrap = 0) {
        TextRasterStyle style;
        style.pixelSize = size;
        style.wrapWidth = wrap;
        return raster().Render(text, style);
    }
    // One raster serves all the tests in the process, so what one text leaves behind in it can
    // reach the next. The last test checks that this does not show.
    static TextRaster& raster() {
        static TextRaster r;
        return r;
    }
};

TEST_F(TextLayout, TheFontCoversTheGamesChinese) {
    ASSERT_TRUE(raster().available());
    EXPECT_NE(raster().fontPath().find("wqy-microhei"), std::string::npos) << raster().fontPath();
    EXPECT_TRUE(raster().Covers("第1关 冲床等级上限！金币钻石"));
}

TEST_F(TextLayout, NewLinesBreakLines) {
    // The Windows line end has to count as one break, and its \r must not stay in either line.
    TextImage one = Lay("冲床", 32), two = Lay("冲床\r\n等级", 32);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[1], "等级");
    // Two lines need not be exactly twice as high as one, so more than one and a half times is
    // enough.
    EXPECT_GT(two.height, one.height * 3 / 2);
}

TEST_F(TextLayout, ChineseWrapsBetweenCharactersAndKeepsClosingPunctuation) {
    TextImage img = Lay("恭喜你！冲床等级已经达到上限，请继续努力完成更多的关卡。", 32, 200);
    ASSERT_GT(img.lines.size(), 2u);
    EXPECT_LE(img.width, 200);
    for (const std::string& line : img.lines) {
        // rfind with position 0 matches only at the start of the line, so this says that no line
        // begins with the mark.
        EXPECT_NE(line.rfind("！", 0), 0u) << line;
        EXPECT_NE(line.rfind("，", 0), 0u) << line;
        EXPECT_NE(line.rfind("。", 0), 0u) << line;
    }
}

TEST_F(TextLayout, LatinWrapsAtSpacesAndCutsOnlyAWordTooLongForTheLine) {
    const std::string sentence = "the quick brown fox jumps over the lazy dog";
    TextImage img = Lay(sentence, 24, 150);
    ASSERT_GT(img.lines.size(), 1u);
    std::string joined;
    // The space at a break is dropped, so one is put back between lines. A word cut in two would
    // gain a space and no longer match.
    for (const auto& line : img.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, sentence) << "no word is split";

    const std::string word(60, 'w');
    TextImage cut = Lay(word, 24, 100);
    ASSERT_GT(cut.lines.size(), 1u);
    std::string all;
    // Joined without spaces this time, because the cuts fall inside the word and must neither lose
    // nor add a letter.
    for (const auto& line : cut.lines) all += line;
    EXPECT_EQ(all, word);
    EXPECT_LE(cut.width, 100);
}

TEST_F(TextLayout, EmptyAndDamagedTextAreHarmless) {
    EXPECT_EQ(Lay("", 32).width, 0);
    EXPECT_EQ(Lay("   ", 32, 100).width, 0);
    // The bytes ff and fe never occur in UTF-8, and c3 starts a character that the following space
    // does not finish.
    TextImage damaged = Lay("ok \xff\xfe\xc3 fine", 32, 120);
    EXPECT_GT(damaged.width, 0);
}

TEST_F(TextLayout, OutlineAddsABorderAroundTheFill) {
    TextRasterStyle plain, outlined;
    plain.pixelSize = outlined.pixelSize = 40;
    outlined.outline = 3;
    TextImage a = raster().Render("关卡", plain), b = raster().Render("关卡", outlined);
    // The outline of 3 lies on both sides: 2 * 3 = 6 more in each direction.
    EXPECT_EQ(b.width, a.width + 6);
    EXPECT_EQ(b.height, a.height + 6);
    EXPECT_EQ(b.outline, 3);
}

// The raster resizes and restyles its fonts between texts: a text looks the same whatever was
// drawn before it.
TEST_F(TextLayout, ATextLooksTheSameWhateverWasDrawnBeforeIt) {
    TextRasterStyle styles[4];
    styles[1].pixelSize = 18;
    styles[2].pixelSize = 60;
    styles[2].bold = true;
    styles[3].pixelSize = 44;
    styles[3].outline = 4;
    styles[3].bold = true;
    std::vector<TextImage> first;
    for (const TextRasterStyle& s : styles) first.push_back(raster().Render("开工！Go 12", s));
    // Going backwards gives the styles other predecessors than in the first pass: style 2 came
    // after 1 and now comes after 3. The second round also puts style 3 after style 0.
    for (int round = 0; round < 2; ++round)
        for (int i = 3; i >= 0; --i) {
            TextImage again = raster().Render("开工！Go 12", styles[i]);
            EXPECT_EQ(again.width, first[size_t(i)].width) << i;
            EXPECT_EQ(again.height, first[size_t(i)].height) << i;
            EXPECT_TRUE(again.coverage == first[size_t(i)].coverage) << "style " << i << ", round " << round;
        }
    // Guards the loop above, which would also pass if the styles were ignored and all the pictures
    // were alike.
    EXPECT_GT(first[2].width, first[0].width * 3 / 2) << "sizes differ";
    EXPECT_NE(first[3].coverage, first[2].coverage);
}

}  // namespace
