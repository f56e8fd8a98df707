#pragma once
// The game-server client. In this form only the instance exists.

class RXHttp {
public:
    // Created on first use, never destroyed.
    static RXHttp* GetInstance();

private:
    RXHttp() = default;
};
