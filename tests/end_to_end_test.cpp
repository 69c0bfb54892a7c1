/*
 * Runs the game as whole-program tests under an X server: xdotool sends keys and clicks,
 * screenshots are checked at game coordinates, and the exit status is read. The EndToEnd fixture
 * supplies the shots, the window's left and top offset on screen, the player's box as left, top,
 * right, bottom, and waits that poll new shots until a predicate holds. Several tests end with
 * Escape and expect exit status 1.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/end_to_end.h"
#include "tests/support/screen_samples.h"

namespace {

bool looksLikeBubble(const Shot& shot, int x, int y)
{
    // Pixels are stored row by row at three bytes each, and x and y are screen coordinates, so
    // callers add left and top. The size_t cast keeps y times width from overflowing int; for
    // example y 10, width 1600 and x 5 give byte (16000 + 5) * 3 = 48015.
    return ::looksLikeBubble(&shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3]);
}

} // namespace

TEST_F(EndToEnd, ShowsTheLegendThenLevelOneAndClosesWithStatusOne)
{
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    for (const Sample& s : introSamples) EXPECT_TRUE(gameColor(intro, s.x, s.y, s.r, s.g, s.b)) << s.what << " sample";
    EXPECT_TRUE(looksLikeBubble(intro, left + introBubbleX, top + introBubbleY)) << "bubble sample";
    int ink = 0;
    // Counts the black pixels along game row 395, from x 10 to 699; more than 50 of them mean the
    // prompt was drawn.
    for (int gx = 10; gx < 700; gx++) ink += gameColor(intro, gx, 395, 0, 0, 0);
    EXPECT_GT(ink, 50) << "the black prompt under the legend";

    Shot play = startPlaying();
    int bubblePixels = 0;
    // Every other row and column is sampled, 640 by 360 points, so even a small bubble is caught.
    for (int gy = 0; gy < 720; gy += 2) {
        for (int gx = 0; gx < 1280; gx += 2) bubblePixels += looksLikeBubble(play, left + gx, top + gy);
    }
    EXPECT_EQ(bubblePixels, 0) << "the click that ended the intro also made a bubble";
    for (const Sample& s : levelOneSamples) EXPECT_TRUE(gameColor(play, s.x, s.y, s.r, s.g, s.b)) << s.what;
    std::vector<int> pc = player(play);
    ASSERT_FALSE(pc.empty()) << "no green player on screen";
    // The level starts the player at game x 51, and its bottom edge must stay at or above the
    // floor line of 670.
    EXPECT_EQ(pc[0], 51);
    EXPECT_GE(pc[1], 500);
    EXPECT_LE(pc[3], 670) << "the player rests on the floor, not in it";

    x.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(exitSeconds), std::optional<int>(1));
}

TEST_F(EndToEnd, DWalksRightAndSpaceJumps)
{
    std::vector<int> before = player(startPlaying());
    ASSERT_FALSE(before.empty());
    std::vector<int> walked = player(whileHeld("d", "after-walk", [&](const std::vector<int>& pc) {
        return pc[0] > before[0] + 20;
    }));
    ASSERT_FALSE(walked.empty()) << "D held did not walk the player 20 pixels right";
    // The top edge staying the same means the walk kept the player on the floor without lifting
    // it.
    EXPECT_EQ(walked[1], before[1]);

    std::vector<int> standing = player(Shot::take(x, "walked"));
    ASSERT_FALSE(standing.empty());
    EXPECT_TRUE(spaceJumps(standing)) << "Space did not lift the player 40 pixels";
}

TEST_F(EndToEnd, ClickedBubbleRisesTranslucent)
{
    startPlaying();
    click(300, 600);
    Shot first = Shot::take(x, "bubble");
    // Scans the column at game x 300 from the top and returns the first bubble row, or -1 if there
    // is none.
    auto bubbleTop = [&](const Shot& shot) {
        for (int y = 0; y < 720; y++) {
            if (looksLikeBubble(shot, left + 300, top + y)) return y;
        }
        return -1;
    };
    int firstTop = bubbleTop(first);
    ASSERT_GE(firstTop, 0) << "no bubble under the cursor";
    EXPECT_LT(firstTop, 600);
    Shot later = waitFor("bubble-later", [&](const Shot& shot) {
        int laterTop = bubbleTop(shot);
        return laterTop >= 0 && laterTop < firstTop - 20;
    });
    // A shot of width 0 from waitFor is read as the wait having failed.
    EXPECT_GT(later.width, 0) << "the bubble does not rise 20 pixels";
}

TEST_F(EndToEnd, HoldingRPutsThePlayerBackAtTheStart)
{
    startPlaying();
    std::vector<int> walked = player(whileHeld("d", "before-restart", [](const std::vector<int>& pc) {
        return pc[0] > 80;
    }));
    ASSERT_FALSE(walked.empty()) << "D held did not walk the player past x 80";

    std::vector<int> restarted = player(whileHeld("r", "restart", [](const std::vector<int>& pc) {
        return pc[0] == 51;
    }));
    ASSERT_FALSE(restarted.empty()) << "R held did not put the player back at x 51";
    EXPECT_GE(restarted[1], 500);
    // The top edge is allowed up to 11 pixels below 500, to cover the one frame of falling after
    // the reset.
    EXPECT_LE(restarted[1], 511) << "one frame of falling from the start point";
}

// By design the intro reads neither the close button nor Escape: the click
// that ends it lets the first pass of play see the request.
TEST_F(EndToEnd, CloseButtonOnTheIntroThenAClickEndsWithStatusOne)
{
    x.requestClose(window);
    pause(0.3);
    click(640, 360);
    EXPECT_EQ(game->waitForExit(exitSeconds), std::optional<int>(1)) << game->state();
}

TEST_F(EndToEnd, EscapeOnTheIntroThenAClickEndsWithStatusOne)
{
    x.run("xdotool key Escape");
    pause(0.3);
    click(640, 360);
    EXPECT_EQ(game->waitForExit(exitSeconds), std::optional<int>(1)) << game->state();
}

// A touchpad's tap delivers press and release together, inside one frame.
TEST_F(EndToEnd, InstantClicksAndTapsCount)
{
    auto instantClick = [&](int gameX, int gameY) {
        // The move and the click go in one xdotool call, so the press and release arrive together.
        x.run("xdotool mousemove " + std::to_string(left + gameX) + " " + std::to_string(top + gameY) + " click 1");
    };
    instantClick(640, 360);
    // Black at game (640, 675) is taken as the sign that level one is showing.
    Shot play = waitFor("level1", [&](const Shot& shot) { return gameColor(shot, 640, 675, 0, 0, 0); });
    ASSERT_GT(play.width, 0) << "an instant click did not end the intro";

    for (int n = 0; n < 5; n++) {
        // Five clicks at game x 200, 400, 600, 800 and 1000, each 0.1 second apart.
        instantClick(200 + 200 * n, 650);
        pause(0.1);
    }
    // Bubbles rise 4.9 a frame, so the first is still on screen after a second.
    Shot bubbles = Shot::take(x, "instant-bubbles");
    for (int n = 0; n < 5; n++) {
        int column = 200 + 200 * n;
        bool seen = false;
        for (int y = 0; y < 660 && !seen; y++) seen = looksLikeBubble(bubbles, left + column, top + y);
        EXPECT_TRUE(seen) << "no bubble above the instant click at x " << column;
    }

    std::vector<int> standing = player(bubbles);
    ASSERT_FALSE(standing.empty());
    EXPECT_TRUE(spaceJumps(standing)) << "a tap of space did not jump";
}

// The game stores nothing: F12, raylib's screenshot key, writes no file.
TEST_F(EndToEnd, F12LeavesTheGamesFolderEmpty)
{
    x.run("xdotool key F12");
    startPlaying();
    x.run("xdotool keydown F12");
    pause(0.2);
    // F12 is pressed on the intro, held in play, and pressed again, so each path to the screenshot
    // key is tried before the folder is checked.
    x.run("xdotool keyup F12 key F12");
    pause(0.3);
    x.run("xdotool key Escape");
    EXPECT_EQ(game->waitForExit(exitSeconds), std::optional<int>(1));
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the game wrote into " << folder;
}
