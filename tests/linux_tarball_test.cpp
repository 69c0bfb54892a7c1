#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/end_to_end.h"
#include "tests/support/xvfb.h"

namespace {

int statusOf(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The tarball unpacked afresh as a player would, into a folder whose path
// holds a space, made read-only; DRIFTMOOR_BINARY is the program in it.
class LinuxTarball : public EndToEnd {
protected:
    const std::string unpacked = DRIFTMOOR_LINUX_UNPACKED;

    void SetUp() override
    {
        TearDownFolder();
        std::filesystem::create_directories(unpacked);
        ASSERT_EQ(statusOf("tar -xzf " + shellWord(DRIFTMOOR_LINUX_TARBALL) + " -C " + shellWord(unpacked)), 0);
        ASSERT_EQ(statusOf("chmod -R a-w " + shellWord(unpacked)), 0);
        EndToEnd::SetUp();
    }

    void TearDown() override
    {
        EndToEnd::TearDown();
        TearDownFolder();
    }

    void TearDownFolder()
    {
        if (!std::filesystem::exists(unpacked)) return;
        statusOf("chmod -R u+w " + shellWord(unpacked));
        std::filesystem::remove_all(unpacked);
    }
};

// It needs only what every desktop has, says so without a display, and plays
// from the intro (shown by SetUp) to Escape.
TEST_F(LinuxTarball, NeedsOnlyTheCommonLibrariesAndPlaysFromAFolderWithASpace)
{
    EXPECT_EQ(statusOf(shellWord(DRIFTMOOR_CHECK_PORTABLE) + " " + shellWord(DRIFTMOOR_BINARY)), 0);
    EXPECT_EQ(statusOf("env -u DISPLAY -u WAYLAND_DISPLAY " + shellWord(DRIFTMOOR_BINARY) + " 2>/dev/null"), 2);

    Shot play = startPlaying();
    ASSERT_GT(play.width, 0);
    Shot walked = whileHeld("d", "walked", [&](const std::vector<int>& pc) { return pc[0] > playerX(play) + 20; });
    EXPECT_GT(walked.width, 0) << "D did not walk right";
    x.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(exitSeconds), std::optional<int>(1)) << game->state();
}
