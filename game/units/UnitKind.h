#pragma once
// The unit kind bits: what GetKind answers and, for units with a body, the body's collision
// category. A unit's kind combines a side bit with a walker or flyer bit.

enum UnitKind {
    UNIT_KIND_GROUND = 0x0001,
    UNIT_KIND_ALLY = 0x0002,
    UNIT_KIND_ALLY_SHOT = 0x0004,
    UNIT_KIND_ENEMY = 0x0008,
    UNIT_KIND_ENEMY_SHOT = 0x0010,
    // Units without a body, and area skills.
    UNIT_KIND_NO_BODY = 0x0020,
    UNIT_KIND_TERRAIN_OBJECT = 0x0040,
    // A destructible terrain object that spills items when destroyed.
    UNIT_KIND_SPILLING_OBJECT = 0x0080,
    UNIT_KIND_ITEM = 0x0100,
    // Stone-summon and blizzard skill units.
    UNIT_KIND_STONE_SKILL = 0x0200,
    UNIT_KIND_ALLY_FLYER = 0x0400,
    UNIT_KIND_ALLY_WALKER = 0x0800,
    UNIT_KIND_ENEMY_FLYER = 0x1000,
    UNIT_KIND_ENEMY_WALKER = 0x2000,
    // Terrain bodies other than the main ground.
    UNIT_KIND_TERRAIN = 0x4000,
    // A character's attack sensor.
    UNIT_KIND_SENSOR = 0x8000,

    UNIT_KIND_CHARACTERS = UNIT_KIND_ALLY | UNIT_KIND_ENEMY,
    UNIT_KIND_WALKERS = UNIT_KIND_ALLY_WALKER | UNIT_KIND_ENEMY_WALKER,
    UNIT_KIND_FLYERS = UNIT_KIND_ALLY_FLYER | UNIT_KIND_ENEMY_FLYER,
    UNIT_KIND_DESTRUCTIBLE = UNIT_KIND_TERRAIN_OBJECT | UNIT_KIND_SPILLING_OBJECT,
};
