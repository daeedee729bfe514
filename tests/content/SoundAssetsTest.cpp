// The game's sound clips under assets/Sounds: every clip that tools/soundgen lists in its
// manifest exists, and every file loads, is audible, of a sensible length, click-free at its
// ends (loops: across the seam).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "content/Declared.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(STAMPSHOP_DEFAULT_ASSETS) / "Sounds";

// The files behind the audio manager's clips and the scenes' ambience (tools/soundgen/README.md).
std::vector<content::Declared> Expected() { return content::DeclaredFiles(kSounds / "soundgen.manifest.json"); }

class SoundAssets : public testing_support::EngineTest {};

TEST_F(SoundAssets, EveryClipTheGameNamesExists) {
    for (const content::Declared& file : Expected()) {
        const std::string name = fs::path(file.path).stem().string();
        EXPECT_TRUE(e().resources().Exists("Sounds/" + name, typeid(AudioClip))) << file.path;
    }
}

TEST_F(SoundAssets, EveryClipLoadsAndIsAudibleShortAndClickFree) {
    ASSERT_TRUE(fs::is_directory(kSounds));
    uintmax_t bytes = 0;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kSounds)) {
        if (entry.path().extension() != ".wav") continue;
        ++files;
        bytes += entry.file_size();
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        auto clip = e().resources().Load<AudioClip>("Sounds/" + name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        const bool music = name.size() > 9 && name.compare(name.size() - 9, 9, "MusicLoop") == 0;
        EXPECT_GE(clip->length(), 0.05);
        EXPECT_LE(clip->length(), music ? 9.0 : 6.0);  // a tune takes four bars
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LT(clip->Peak(), 0.99f);  // headroom: never clipped
        EXPECT_GT(clip->Rms(), 0.01f);

        const auto& s = clip->samples();
        double meanStep = 0.0;
        for (size_t i = 1; i < s.size(); ++i) meanStep += std::fabs(s[i] - s[i - 1]);
        meanStep /= double(s.size() - 1);
        const bool loop = name.size() > 4 && name.compare(name.size() - 4, 4, "Loop") == 0;
        if (loop) {
            EXPECT_GE(clip->length(), 1.0);
            // The end runs on into the start no more abruptly than the sound moves anyway.
            EXPECT_LE(std::fabs(s.back() - s.front()), 4.0 * meanStep + 1e-3);
        } else {
            EXPECT_LT(std::fabs(s.front()), 0.05f);
            EXPECT_LT(std::fabs(s.back()), 0.01f);
        }
    }
    EXPECT_GE(files, int(Expected().size()));
    // The browser download packs them smaller (8-bit); its own check keeps the whole page small.
    EXPECT_LT(bytes, 5u * 512u * 1024u);
}

}  // namespace
