#pragma once
// The words of the game service's own screens in the device's preferred language, as the
// phone's service shows them: English, French, German and Italian (English for any other).
// Any thread.

#include <string>

namespace port {

class GameCenterWords {
  public:
    enum class Word { Done, SignIn, GameCenter, Achievements, Leaderboard, Leaderboards, FriendRequest, NothingYet };

    static const char* Text(Word word);
    // The word in a language ("fr"); English for one it lacks.
    static const char* TextIn(Word word, const std::string& language);
};

} // namespace port
