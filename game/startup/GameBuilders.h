#pragma once
// Hands the foundation the game classes it builds or reads but cannot see: the popup table,
// the social networks and the battle map's units. Once at start-up.

class GameBuilders {
  public:
    static void Register();
};
