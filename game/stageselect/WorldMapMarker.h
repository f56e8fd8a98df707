#pragma once
// What the world map shows for one stage slot: its icon and badge animations, whether it
// takes taps and is the next stage to play, the player's stars and who holds its best score.

#include <cstdint>

struct MapObject;
struct SocialUser;

struct WorldMapMarker {
    bool valid = false;
    // The next stage to play.
    bool current = false;
    // A stage played with friends.
    bool special = false;
    bool clickable = false;
    // Animations of the icon set; -1 for none.
    int16_t icon = -1;
    int16_t badge = -1;
    // Slot + 20 x mode.
    int16_t stage = 0;
    int32_t clearCount = 0;
    int32_t stars = 0;
    // The map record the marker stands on (owned by the view).
    const MapObject* object = nullptr;
    // The best score among the player and the friends, and its holder (null for none).
    SocialUser* rankUser = nullptr;
    int32_t rankScore = 0;
};
