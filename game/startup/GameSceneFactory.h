#pragma once
// Builds the game scene of an index 0 to 8 for the game-scene host, with what goes with
// each switch (music, the lobby's start layer). Null for any other index.

class Scene;

class GameSceneFactory {
  public:
    static Scene* Build(int index);

  private:
    static Scene* BuildLobby();
    static Scene* BuildBattle();
    // Restarts the music only when `id` is not already the current music.
    static void PlayMusic(int id);
};
