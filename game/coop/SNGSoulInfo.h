#pragma once
// The player's soul (the co-op stamina) as the friends and search panels show it: amount,
// bonus and maximum from a soul reply, and the timer to the next charge, which the counter
// shows in turn with the amount.

#include <memory>

class SpriteDataManager;
class TiXmlElement;

struct SNGSoulInfo {
    int soul = 0;
    int bonus = 0;
    int maximum = 0;
    // From the reply to the next charge.
    int secondsToCharge = 0;
    // Whole game-clock seconds at the last timer step and when the reply was read.
    int now = 0;
    int start = 0;
    bool showCountdown = false;
    double lastToggle = 0.0;

    // "soul", "soulbonus", "soulmax" and "soultime" of the reply's server element (each only
    // when present), started at the game clock's whole seconds.
    static std::unique_ptr<SNGSoulInfo> Read(const TiXmlElement& server);
    // One timer step; true when a charge is due while below the maximum (the owner then
    // asks for the soul again). Otherwise the counter switches between amount and countdown
    // every 6 whole seconds, and stays on the amount above the maximum.
    bool Step();
    int RemainingSeconds() const { return secondsToCharge - (now - start); }
    // Right-aligned at (right, top): the countdown, or the amount with symbol 26.
    void Draw(SpriteDataManager* sprites, double right, double top) const;
};
