#pragma once
// Hands the scene host the game's scenes, and the foundation the game classes it builds or
// reads but cannot see: the popup table, the battle map's units, the currency shop and the
// social networks. Once at start-up.

class GameBuilders {
  public:
    static void Register();
};
