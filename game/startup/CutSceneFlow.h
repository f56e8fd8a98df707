#pragma once
// One FLOW element of a movie script: what it does when it reaches the head of the queue.
// Times are seconds; for animations and black fades the wait includes the fade time.

#include <string>

struct CutSceneFlow {
    enum Type {
        kAnimation = 0,
        kSound = 1,
        kWait = 2,
        kBlackFade = 3,
        kCredits = 4,
        kCaption = 90,
        kMarker = 100,
    };
    static constexpr size_t kLongestText = 255;

    int type = kAnimation;
    int animation = 0;
    // 1 fade in, 2 fade out, other: shown at once.
    int fadeType = 0;
    float fadeTime = 0.0f;
    float wait = 0.0f;
    // Game-clock time at which a black fade has ended; 0 until it first runs.
    double fadeEndTime = 0.0;
    // 0 centred, 1 from the left, 2 from the top, 3 from the right, 4 from the bottom.
    int moveType = 0;
    int sound = 0;
    // 1 play, 0 stop.
    int play = 0;
    float soundFade = 0.0f;
    float soundDelay = 0.0f;
    // The caption, at most 255 characters.
    std::string text;
};
