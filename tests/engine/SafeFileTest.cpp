// The data folder's files: reads that take only regular files and never wait on a pipe, writes
// that never go through a link or share a temporary file with another writer, copies kept as
// second names, and the folder's lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FolderLock.h"
#include "engine/platform/SafeFile.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the engine's file helpers against real files, links, pipes and folders in temporary
// directories, and reads results back with plain streams so that the checks on writes do not lean
// on the code under test. Replacement is tested through a callback that gets the temporary file's
// path before the rename, which lets a test start a second writer or fail at that moment. Links
// into a second directory show whether a write went through them. The folder lock is tested with
// several lock objects in one process.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DataFiles : public ::testing::Test {
protected:
    std::string At(const std::string& name) const { return dir_.path() + "/" + name; }
    // Sorted because directory iteration has no set order. Since every entry is listed, a
    // left-over temporary file makes a comparison with the expected names fail.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_.path())) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    testing_support::TempDir dir_{"data-files"};
    // Holds the files that links point at, apart from dir_, so they do not show up in Names().
    testing_support::TempDir outside_{"data-files-outside"};
};

TEST_F(DataFiles, ReadsTakeOnlyRegularFilesAndNeverWaitOnAPipe) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& outside)> make;
        const char* refused;  // null: read as "mine"
    };
    // Opening a pipe that has no writer normally blocks, and /dev/zero never reaches an end, so a
    // helper that read before checking the type would hang this test instead of failing it. A link
    // is accepted or refused by what it leads to.
    const Case cases[] = {
        {"a file", [](const std::string& p, const std::string&) { std::ofstream(p) << "mine"; }, nullptr},
        {"a link to a file",
         [](const std::string& p, const std::string& outside) {
             std::ofstream(outside + "/real") << "mine";
             fs::create_symlink(outside + "/real", p);
         },
         nullptr},
        {"a pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file but a pipe"},
        {"a link to a pipe",
         [](const std::string& p, const std::string& outside) {
             // A failed ASSERT leaves only this lambda; the loop below still goes on to read the
             // path.
             ASSERT_EQ(::mkfifo((outside + "/pipe").c_str(), 0644), 0);
             fs::create_symlink(outside + "/pipe", p);
         },
         "is not a regular file but a pipe"},
        {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); },
         "is not a regular file but a folder"},
        {"a device", [](const std::string& p, const std::string&) { fs::create_symlink("/dev/zero", p); },
         "is not a regular file but a special file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new name because the entries of earlier cases stay in the directory.
        const std::string path = At("read" + std::to_string(n++));
        c.make(path, outside_.path());
        if (!c.refused) {
            EXPECT_EQ(engine::ReadWholeFile(path), "mine");
            continue;
        }
        try {
            engine::ReadWholeFile(path);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
        }
    }
    // A missing file gives an empty optional, unlike a path of the wrong type, which throws.
    EXPECT_EQ(engine::ReadWholeFile(At("missing")), std::nullopt);
}

TEST_F(DataFiles, AReadStopsJustPastItsLimit) {
    // The unnamed stream closes at the end of the statement, so all 200000 bytes are written
    // before the read.
    std::ofstream(At("long")) << std::string(200000, 'x');
    // The one byte past the limit lets a caller tell a longer file from one that just fits.
    EXPECT_EQ(engine::ReadWholeFile(At("long"), 1000)->size(), 1001u);
    EXPECT_EQ(engine::ReadWholeFile(At("long"))->size(), 200000u);
}

TEST_F(DataFiles, AReplaceNeverWritesThroughALinkAndLeavesNoTemporaryFile) {
    std::ofstream(outside_.path() + "/victim") << "theirs";
    fs::create_symlink(outside_.path() + "/victim", At("player.dt"));
    fs::create_symlink(outside_.path() + "/victim", At("player.dt.tmp"));  // the old fixed name
    // The rename puts a regular file in place of the link itself. The link at the .tmp name is
    // still listed below because the helper does not use that name; had either link been followed,
    // victim would read "mine".
    engine::ReplaceFileAtomically(At("player.dt"), "mine");
    EXPECT_FALSE(fs::is_symlink(At("player.dt")));
    EXPECT_EQ(Read(At("player.dt")), "mine");
    EXPECT_EQ(Read(outside_.path() + "/victim"), "theirs");
    EXPECT_EQ(Names(), (std::vector<std::string>{"player.dt", "player.dt.tmp"}));
}

// Two writers, one caught between writing its temporary file and renaming it while the other
// saves whole: each has its own temporary file, so the path always holds a whole text.
TEST_F(DataFiles, TwoWritersNeverShareATemporaryFile) {
    std::string first;
    // The callback runs once the temporary file is written and before it is renamed. A whole
    // second save happens inside it, so the path first holds "second writer", and then the outer
    // rename puts "first writer" over it: the last rename wins.
    engine::ReplaceFileAtomically(At("player.dt"), "first writer", [&](const std::string& temp) {
        first = temp;
        engine::ReplaceFileAtomically(At("player.dt"), "second writer", [&](const std::string& other) {
            EXPECT_NE(other, temp);
            EXPECT_EQ(Read(temp), "first writer");
        });
        EXPECT_EQ(Read(At("player.dt")), "second writer");
    });
    EXPECT_EQ(Read(At("player.dt")), "first writer");
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(first.rfind(At("player.dt.tmp-"), 0), 0u) << first;
    EXPECT_EQ(Names(), std::vector<std::string>{"player.dt"});
}

TEST_F(DataFiles, AFailedReplaceLeavesTheOldTextAndNoTemporaryFile) {
    engine::ReplaceFileAtomically(At("player.dt"), "old");
    // Throwing from the callback breaks off the save between write and rename. The exception must
    // still reach the caller after the temporary file is removed.
    EXPECT_THROW(engine::ReplaceFileAtomically(At("player.dt"), "new",
                                               [](const std::string&) { throw std::runtime_error("power lost"); }),
                 std::runtime_error);
    EXPECT_EQ(Read(At("player.dt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"player.dt"});
}

TEST_F(DataFiles, ADamagedCopyLeavesTheFileInPlaceAndNeverReplacesAnEarlierCopy) {
    std::ofstream(At("player.dt")) << "damage";
    const std::string first = engine::KeepDamagedCopy(At("player.dt"), "damage");
    // Writing into player.dt in place would change the first copy too, as both names lead to one
    // file. A replace gives player.dt a new file and leaves that copy with "damage".
    engine::ReplaceFileAtomically(At("player.dt"), "more damage");  // the game never writes in place
    const std::string second = engine::KeepDamagedCopy(At("player.dt"), "more damage");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(At("player.dt.damaged-"), 0), 0u) << first;
    EXPECT_EQ(Read(At("player.dt")), "more damage");
    // A second name of the file: the next write (a rename over it) leaves the copy as it was.
    engine::ReplaceFileAtomically(At("player.dt"), "salvaged");
    EXPECT_EQ(Read(second), "more damage");
    EXPECT_NE(Read(first), Read(second));
}

TEST_F(DataFiles, KeepingAFileAsAnotherReplacesItsNameNeverWhatALinkThereNames) {
    std::ofstream(outside_.path() + "/victim") << "theirs";
    fs::create_symlink(outside_.path() + "/victim", At("player.dt.previous"));
    engine::ReplaceFileAtomically(At("player.dt"), "good");
    engine::KeepFileAs(At("player.dt"), At("player.dt.previous"), "good");
    EXPECT_FALSE(fs::is_symlink(At("player.dt.previous")));
    EXPECT_EQ(Read(At("player.dt.previous")), "good");
    EXPECT_EQ(Read(outside_.path() + "/victim"), "theirs");
    // After this replace player.dt leads to a new file, while the kept name still leads to the
    // earlier one.
    engine::ReplaceFileAtomically(At("player.dt"), "better");
    EXPECT_EQ(Read(At("player.dt.previous")), "good");
}

TEST_F(DataFiles, AFileForAppendingIsNeverALinkOrAPipe) {
    // victim does not exist here, so the link leads nowhere. An open that followed it and created
    // the file would make victim appear, which the exists check would show.
    fs::create_symlink(outside_.path() + "/victim", At("game.log"));
    EXPECT_THROW(engine::OpenForAppend(At("game.log")), std::runtime_error);
    EXPECT_FALSE(fs::exists(outside_.path() + "/victim"));
    ASSERT_EQ(::mkfifo(At("pipe.log").c_str(), 0644), 0);
    EXPECT_THROW(engine::OpenForAppend(At("pipe.log")), std::runtime_error);
    // The caller owns the returned descriptor and has to close it.
    const int fd = engine::OpenForAppend(At("plain.log"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "line\n", 5), 5);
    ::close(fd);
    EXPECT_EQ(Read(At("plain.log")), "line\n");
}

TEST_F(DataFiles, OneGameHoldsTheFolderUntilItLetsGo) {
    // Held by pointer so that reset() can end this lock's life midway, which is what frees the
    // folder for third.
    auto first = std::make_unique<engine::FolderLock>();
    EXPECT_EQ(first->Take(At("game.lock")), engine::FolderLock::State::Held);
    engine::FolderLock second;
    // Refused although both objects live in the same process: the lock belongs to the object that
    // took it.
    EXPECT_EQ(second.Take(At("game.lock")), engine::FolderLock::State::TakenByAnother);
    first.reset();
    engine::FolderLock third;
    EXPECT_EQ(third.Take(At("game.lock")), engine::FolderLock::State::Held);

    ASSERT_EQ(::mkfifo(At("pipe.lock").c_str(), 0644), 0);
    // A lock path of the wrong type is reported apart from a folder in use, and why() carries the
    // reason.
    engine::FolderLock onAPipe;
    EXPECT_EQ(onAPipe.Take(At("pipe.lock")), engine::FolderLock::State::Unavailable);
    EXPECT_EQ(onAPipe.why(), "the lock file is not a regular file");
}

}  // namespace
