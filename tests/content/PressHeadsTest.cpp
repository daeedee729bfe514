// The one list of press-head looks (tools/common/press_heads.json), which both generators draw
// from, against the press table and the shipped files: each head look has its press row naming
// its files after it, every press row names a head look, and every file a row names is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/TableManager.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = STAMPSHOP_DEFAULT_ASSETS;

struct Look {
    std::string name, shape;
    bool head = false;
};

std::vector<Look> ListedLooks() {
    const fs::path file = kAssets.parent_path() / "tools/common/press_heads.json";
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    std::vector<Look> looks;
    const nlohmann::json doc = nlohmann::json::parse(in);
    for (const nlohmann::json& row : doc.at("looks"))
        looks.push_back({row["name"], row["shape"], row.value("head", false)});
    return looks;
}

class PressHeads : public testing_support::EngineTest {
protected:
    PressHeads() { Quillon::Core::TableManager::Instance().LoadTableData(); }
};

TEST_F(PressHeads, EachHeadLookHasItsPressRowAndEveryRowAHeadLook) {
    const std::vector<Look> looks = ListedLooks();
    ASSERT_FALSE(looks.empty());
    std::set<std::string> heads;
    for (const Look& l : looks)
        if (l.head) heads.insert(l.name);
    std::set<std::string> rows;
    for (const auto& p : *Quillon::Core::TableManager::Instance().GetPPunchData()) {
        const PPunch& row = *p;
        const int id = row.id;
        const std::string& look = row.Image_clip;
        rows.insert(look);
        EXPECT_TRUE(heads.count(look)) << "press " << id << " wears \"" << look << "\", which press_heads.json lists as no head";
        // A row names its files after its look, so the generators' files are the row's.
        const std::vector<std::pair<std::string, std::string>> named = {
            {row.model_punch, "Brush_" + look},     {row.model_groove, "AoCao_" + look},
            {row.model_clip, "Collider_" + look},   {row.model_item, "Fall_" + look},
            {row.model_packing, "Exhibition_" + look}, {row.mater_cube, "BanCai_" + look},
            {row.Image_touying, look + "_Shadow"},  {row.Image_Progress, look + "_Back"},
            {row.Image_ProgressA, look + "_FillA"}, {row.Image_ProgressB, look + "_FillB"}};
        for (const auto& [has, wants] : named) EXPECT_EQ(has, wants) << "press " << id;
        for (const std::string& path :
             {"Model/Brush/" + row.model_punch + ".json", "Model/AoCao/" + row.model_groove + ".json",
              "Materials/BanCai/" + row.mater_cube + ".mat.json", "Textures/JinDu/" + look + ".png",
              "Textures/TouYing/" + row.Image_touying + ".png"})
            EXPECT_TRUE(fs::is_regular_file(kAssets / path)) << "press " << id << ": no " << path;
    }
    EXPECT_EQ(rows, heads) << "a head look without a press row";
}

}  // namespace
