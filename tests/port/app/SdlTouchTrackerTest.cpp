/*
 * Feeds hand-made SDL mouse and finger events to a touch tracker and checks the touch list it
 * reports. The tracker remembers what is down between events, so the order of calls within a test
 * matters. The phases expected here are 0 for down, 1 for moved, 2 for unchanged, 3 for up and 4
 * for cancelled.
 */
#include "port/app/SdlTouchTracker.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events lay out their fields differently, so the
    // position has to go into the member that fits the type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Result {
    bool changed = false;
    int phase = -1;
    std::vector<port::TouchPoint> touches;
};

Result Translate(port::SdlTouchTracker& tracker, const SDL_Event& e)
{
    Result r;
    // SDL gives finger positions as fractions of the window. With 1000 by 500, the finger at 0.1,
    // 0.2 lands on 100, 100; swapped sides would give 50, 200.
    r.changed = tracker.Translate(e, 1000, 500, &r.phase, &r.touches);
    return r;
}

TEST(SdlTouchTracker, TheLeftButtonIsOneTouchWithItsPreviousPosition)
{
    port::SdlTouchTracker tracker;
    Result down = Translate(tracker, Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    ASSERT_TRUE(down.changed);
    EXPECT_EQ(0, down.phase);
    ASSERT_EQ(1u, down.touches.size());
    EXPECT_EQ(10, down.touches[0].previousX);

    Result move = Translate(tracker, Mouse(SDL_MOUSEMOTION, 15, 25));
    EXPECT_EQ(1, move.phase);
    EXPECT_EQ(15, move.touches[0].x);
    EXPECT_EQ(10, move.touches[0].previousX);
    EXPECT_EQ(20, move.touches[0].previousY);

    Result up = Translate(tracker, Mouse(SDL_MOUSEBUTTONUP, 16, 26));
    EXPECT_EQ(3, up.phase);
    // The previous position is that of the last move, 15, not that of the press, 10.
    EXPECT_EQ(15, up.touches[0].previousX);
    // The motion event still claims a held left button, but after the release no touch is left to
    // move.
    EXPECT_FALSE(Translate(tracker, Mouse(SDL_MOUSEMOTION, 20, 20)).changed);
    EXPECT_FALSE(Translate(tracker, Mouse(SDL_MOUSEBUTTONUP, 20, 20)).changed);
}

TEST(SdlTouchTracker, IgnoresMouseEventsThatSdlMadeFromFingers)
{
    port::SdlTouchTracker tracker;
    // SDL marks mouse events it derives from touches with this id. Taking them too would count one
    // finger twice.
    EXPECT_FALSE(Translate(tracker, Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID)).changed);
}

TEST(SdlTouchTracker, AFingerEventListsTheOtherTouchesAsStationary)
{
    port::SdlTouchTracker tracker;
    Translate(tracker, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Result second = Translate(tracker, Finger(SDL_FINGERDOWN, 8, 0.1f, 0.2f));
    ASSERT_EQ(2u, second.touches.size());
    EXPECT_EQ(2, second.touches[0].phase);
    EXPECT_EQ(0, second.touches[1].phase);
    EXPECT_FLOAT_EQ(100.0f, second.touches[1].x);
    EXPECT_FLOAT_EQ(100.0f, second.touches[1].y);

    Result ended = Translate(tracker, Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_EQ(3, ended.phase);
    ASSERT_EQ(2u, ended.touches.size());
    // A lifted finger stays in the list for its own end event and is gone afterwards, so the
    // cancel below finds one touch.
    EXPECT_EQ(3, ended.touches[0].phase);

    std::vector<port::TouchPoint> cancelled;
    ASSERT_TRUE(tracker.CancelAll(&cancelled));
    ASSERT_EQ(1u, cancelled.size());
    EXPECT_EQ(4, cancelled[0].phase);
    EXPECT_FALSE(tracker.CancelAll(&cancelled));
}

} // namespace
