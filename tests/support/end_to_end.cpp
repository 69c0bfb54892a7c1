/*
 * Runs the real game in a private X server and drives it like a player, through the EndToEnd
 * fixture. SetUp checks the server, starts openbox when windowManager is set, makes an empty
 * temporary folder, launches the game in it, then waits for its window and the intro. It records
 * the window's screen position in left and top, which every game-coordinate helper adds or
 * subtracts. For that reason SetUp must run first, and resizedTo refreshes the position after the
 * window changes. The player is found by its green colour, 0,228,48, in each screenshot.
 */
#include "tests/support/end_to_end.h"

#include <cstdlib>
#include <tuple>

void EndToEnd::SetUp()
{
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(!windowManager || x.startWindowManager()) << "openbox did not start";
    // mkdtemp replaces the XXXXXX in place, so the name must be a writable array and not a string
    // literal.
    char name[] = "/tmp/driftmoor-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = name;
    game = std::make_unique<GameProcess>(x, std::vector<std::string>{DRIFTMOOR_BINARY}, folder.string(),
                                         environment);
    window = game->waitForWindow(20);
    ASSERT_FALSE(window.empty()) << "no window named Driftmoor appeared on " << x.display() << "; the game is "
                                 << game->state() << " and printed:\n"
                                 << game->printed() << "\nwindows:\n"
                                 << x.output("xwininfo -root -tree");
    Xvfb::Box box = x.geometry(window);
    left = box.left;
    top = box.top;
    width = box.width;
    height = box.height;
    // The intro counts as drawn once game point (35,35) shows 0,228,48.
    intro = waitFor("intro", [&](const Shot& shot) { return gameColor(shot, 35, 35, 0, 228, 48); });
    ASSERT_GT(intro.width, 0) << "the intro screen was never drawn";
}

void EndToEnd::TearDown()
{
    // The game process is stopped before its folder is removed, so nothing is still running inside
    // the folder being deleted.
    game.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
}

Shot EndToEnd::startPlaying()
{
    click(640, 360);
    return levelOne();
}

Shot EndToEnd::levelOne()
{
    // The pixel at game point (640,675) must also be black.
    Shot play = waitFor("level1", [&](const Shot& shot) {
        std::vector<int> pc = player(shot);
        // Landed: its lowest row is the one above the floor's top at 670.
        return gameColor(shot, 640, 675, 0, 0, 0) && !pc.empty() && pc[3] == 669;
    });
    EXPECT_GT(play.width, 0) << "level 1 never showed the player on its floor";
    return play;
}

void EndToEnd::click(int gameX, int gameY)
{
    x.run("xdotool mousemove " + std::to_string(left + gameX) + " " + std::to_string(top + gameY) +
          " mousedown 1");
    pause(0.1);
    x.run("xdotool mouseup 1");
}

bool EndToEnd::resizedTo(int w, int h)
{
    // Up to 300 tries 0.05 s apart, about 15 s; the fields keep the last geometry read even when
    // the size never matches.
    for (int tries = 0; tries < 300 && (width != w || height != h); tries++) {
        pause(0.05);
        Xvfb::Box box = x.geometry(window);
        std::tie(left, top, width, height) = std::tie(box.left, box.top, box.width, box.height);
    }
    return width == w && height == h;
}

void EndToEnd::clickMakesBubbleAt(int screenX, int screenY)
{
    x.run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY) + " click 1");
    bubbleMadeAt(screenX, screenY);
}

void EndToEnd::bubbleMadeAt(int screenX, int screenY)
{
    // A bubble over the background is one colour.
    auto b = waitFor("bubble", [](const Shot& s) { return s.boxOf(141, 219, 249).has_value(); }).boxOf(141, 219, 249);
    ASSERT_TRUE(b.has_value()) << "no bubble";
    // The bubble's horizontal centre lies within a pixel of the click, and its vertical centre is
    // no lower than the click plus one, since a bubble may have risen.
    EXPECT_NEAR(((*b)[0] + (*b)[2]) / 2.0, screenX, 1);
    EXPECT_LE(((*b)[1] + (*b)[3]) / 2.0, screenY + 1);
}

std::vector<int> EndToEnd::standingStill()
{
    std::vector<int> last;
    Shot shot = waitFor("still", [&](const Shot& s) {
        std::vector<int> pc = player(s);
        // On the first shot `last` is empty, so that shot never matches; a shot with no player
        // never matches either.
        bool same = !pc.empty() && pc == last;
        last = pc;
        return same;
    });
    return player(shot);
}

bool EndToEnd::spaceJumps(const std::vector<int>& standing)
{
    return jumps(standing, [&] { x.run("xdotool key space"); });
}

std::vector<int> EndToEnd::player(const Shot& shot)
{
    auto box = shot.boxOf(0, 228, 48);
    if (!box) return {};
    // Screen to game coordinates: for example, left 160 and a box starting at screen x 211 give
    // game x 51.
    return {(*box)[0] - left, (*box)[1] - top, (*box)[2] - left, (*box)[3] - top};
}

int EndToEnd::playerX(const Shot& shot)
{
    std::vector<int> pc = player(shot);
    return pc.empty() ? -1 : pc[0];
}

bool EndToEnd::gameColor(const Shot& shot, int gameX, int gameY, unsigned char r, unsigned char g, unsigned char b)
{
    return shot.isColor(left + gameX, top + gameY, r, g, b);
}
