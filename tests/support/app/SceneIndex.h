#pragma once
// The game scenes' indexes, as scenes ask the host to switch to them.

enum SceneIndex : int {
    kMovieScene = 0,
    kStartupScene = 1,
    kBattleScene = 3,
    kLobbyScene = 4,
    kStageSelectScene = 5,
    kResultScene = 6,
};
