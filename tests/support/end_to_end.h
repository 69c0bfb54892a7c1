#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/xvfb.h"

// Long enough for two loaded cores under the sanitizers: only a hang runs out.
constexpr double exitSeconds = 30;

// The real binary in a real window on a private X server.
class EndToEnd : public ::testing::Test {
protected:
    Xvfb x;
    // The game runs in an empty folder of its own, which it must leave empty.
    std::filesystem::path folder;
    std::unique_ptr<GameProcess> game;
    std::string window;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool windowManager = false;
    std::vector<std::string> environment;

    void SetUp() override;
    void TearDown() override;

    Shot intro;

    // Screenshots until `shown` holds, for machines slower than this one.
    template <typename Condition>
    Shot waitFor(const std::string& name, Condition shown, double seconds = 15)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        do {
            Shot shot = Shot::take(x, name);
            if (shot.width > 0 && shown(shot)) return shot;
            pause(0.1);
        } while (std::chrono::steady_clock::now() < deadline);
        return Shot{};
    }

    // Clicks past the intro and waits for level 1 with the player on its floor.
    Shot startPlaying();
    Shot levelOne();
    void click(int gameX, int gameY);
    // Waits for the window to take this size, and reads where it lies.
    bool resizedTo(int w, int h);
    // A click at a screen point makes a bubble centred there, or risen from there.
    void clickMakesBubbleAt(int screenX, int screenY);
    void bubbleMadeAt(int screenX, int screenY);

    // Holds `key` until a screenshot shows the player where `reached` says,
    // however slowly the machine runs, and returns that shot (empty if never).
    template <typename Condition>
    Shot whileHeld(const std::string& key, const std::string& name, Condition reached)
    {
        return whileHeld([&] { x.run("xdotool keydown " + key); }, [&] { x.run("xdotool keyup " + key); }, name,
                         reached);
    }

    template <typename Press, typename Release, typename Condition>
    Shot whileHeld(Press press, Release release, const std::string& name, Condition reached)
    {
        press();
        Shot shot = waitFor(name, [&](const Shot& s) {
            std::vector<int> pc = player(s);
            return !pc.empty() && reached(pc);
        });
        release();
        return shot;
    }

    // The player's box once two screenshots in a row agree on it.
    std::vector<int> standingStill();

    // Taps space and watches one pixel 40 above the standing player's head:
    // the jump is over within a second, sooner than a loaded machine's
    // screenshots may come.
    bool spaceJumps(const std::vector<int>& standing);

    template <typename Press>
    bool jumps(const std::vector<int>& standing, Press press)
    {
        press();
        int watchX = left + (standing[0] + standing[2]) / 2;
        int watchY = top + standing[1] - 40;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;) {
            if (x.pixel(watchX, watchY) == std::vector<unsigned char>{0, 228, 48}) return true;
        }
        return false;
    }

    // The player's box in game coordinates.
    std::vector<int> player(const Shot& shot);
    int playerX(const Shot& shot);
    bool gameColor(const Shot& shot, int gameX, int gameY, unsigned char r, unsigned char g, unsigned char b);
};
