#pragma once
// The game's "rand()": every roll that the game makes with the C library generator goes
// through here, so tests can replace the source with a seeded or scripted one.
// Default: the C library's rand()/srand().

#include <functional>

// A value in [0, VtRand_Max()], like rand().
int VtRand_Next();
void VtRand_Seed(unsigned int seed);
int VtRand_Max();
// Replaces the source (an empty function restores rand()).
void VtRand_SetSource(std::function<int()> source);
