#pragma once
// The battle camera. In this form only the instance exists.

class GameCamera {
public:
    // Created on first use, never destroyed.
    static GameCamera* GetInstance();

private:
    GameCamera() = default;
};
