// The game's pictures (painted by tools/artgen): each one the generator lists in its manifest is
// in assets/Textures, decodes with the engine's PNG loader at the size listed, and shows
// something.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/Declared.h"
#include "engine/render/Texture.h"

namespace {

TEST(ArtAssets, EveryPictureExistsDecodesAtItsSizeAndIsNotBlank) {
    const std::filesystem::path root = std::filesystem::path(STAMPSHOP_DEFAULT_ASSETS) / "Textures";
    for (const content::Declared& want : content::DeclaredFiles(root / "artgen.manifest.json")) {
        SCOPED_TRACE(want.path);
        const std::filesystem::path file = root / want.path;
        if (!std::filesystem::is_regular_file(file)) {
            ADD_FAILURE() << "missing: " << file;
            continue;
        }
        std::shared_ptr<engine::Texture> picture;
        try {
            picture = engine::LoadPngTexture(file.string());
        } catch (const engine::ResourceError& err) {
            ADD_FAILURE() << "cannot decode: " << err.what();
            continue;
        }
        EXPECT_EQ(picture->width(), want.entry.value("width", 0));
        EXPECT_EQ(picture->height(), want.entry.value("height", 0));
        const auto& pixels = picture->pixels();
        bool visible = false;
        for (size_t i = 3; i < pixels.size() && !visible; i += 4) visible = pixels[i] > 0;
        EXPECT_TRUE(visible) << "fully transparent: " << file;
    }
}

}  // namespace
