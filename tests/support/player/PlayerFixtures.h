#pragma once
// Player-side fixtures: the own social user, the hero record, the level table and the
// minimum game tables, and
// markers that show whether the tutorial and daily-mission progress were reset.

#include "game/foundation/tables/CharacterProperty.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SocialUser;

namespace testsupport {

// Signs in a social user with this id text and selected pet type.
void SetOwnSocialUser(const char* idText, int16_t petType);
// Makes the record the network's own user (kind 0), replacing any earlier one.
void SetOwnSocialUser(std::unique_ptr<SocialUser> user);
void RemoveOwnSocialUser();

// Installs exp thresholds into the player record.
void InstallLevelTable(const std::vector<int32_t>& thresholds);
// Adds the hero character record with this base maximum level.
void InstallHeroRecord(uint8_t maximumLevel);
// Writes the minimum game tables into the save folder and loads them (a test failure when
// they do not load).
void InstallMinimumGameData();

// Plants the tutorial and daily-mission progress files in the save folder.
void PlantResetMarkers();
bool TutorialProgressExists();
bool DailyMissionProgressExists();

} // namespace testsupport
