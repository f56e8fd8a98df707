#pragma once
// The map of the stage being played. In this form only the instance exists.

class StageMapData {
public:
    // Created on first use, never destroyed.
    static StageMapData* GetInstance();

private:
    StageMapData() = default;
};
