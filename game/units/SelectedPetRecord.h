#pragma once
// The character record of the player's selected pet: null without a selected pet or without
// its record.

class CharacterProperty;

const CharacterProperty* SelectedPetRecord();
