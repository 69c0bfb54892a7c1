#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/xvfb.h"

namespace {

struct Outcome {
    int status = -1;
    std::string printed;
};

Outcome runGame(const std::string& environment)
{
    std::string command = "env " + environment + " " + shellWord(DRIFTMOOR_BINARY) + " </dev/null 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) outcome.printed += buffer;
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return outcome;
}

} // namespace

// A stale DISPLAY after ssh, a Wayland session without XWayland, no desktop at
// all: the game names the trouble and exits with status 2 instead of crashing.
TEST(WithoutDisplay, SaysWhyAndExitsWithStatusTwo)
{
    Outcome unset = runGame("-u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(unset.status, 2);
    EXPECT_NE(unset.printed.find("DISPLAY is not set"), std::string::npos) << unset.printed;

    Outcome wayland = runGame("-u DISPLAY WAYLAND_DISPLAY=wayland-0");
    EXPECT_EQ(wayland.status, 2);
    EXPECT_NE(wayland.printed.find("needs XWayland"), std::string::npos) << wayland.printed;

    Outcome unreachable = runGame("DISPLAY=:77");
    EXPECT_EQ(unreachable.status, 2);
    EXPECT_NE(unreachable.printed.find("cannot open the display \":77\""), std::string::npos) << unreachable.printed;
}
