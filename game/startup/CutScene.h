#pragma once
// The story cut-scene. In this form it is inert; it keeps its return-to-lobby flag.

#include "game/battle/Scene.h"

#include <cstdint>

class CutScene : public Scene {
public:
    // The movie the next cut-scene plays: 168 the opening, 169 the ending.
    static inline int RequestedScene = 0;

    CutScene() : Scene(1) {}

    // When set, the finished cut-scene asks for the lobby.
    void SetReturnToLobby(bool on) { m_returnToLobby = on ? 1 : 0; }
    bool GetReturnToLobby() const { return m_returnToLobby != 0; }

private:
    uint8_t m_returnToLobby = 0;
};
