#pragma once
// The rendered-text cache: a text with its box size, font size and colour becomes one
// StringUnit, kept under a key and reused until released. Frame thread only, no lock.

#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/VtPoint.h"
#include "engine/platform/VtRect.h"

#include <cstdint>
#include <map>
#include <string>

class StringUnit;

class StringManager {
public:
    static StringManager* GetInstance();
    virtual ~StringManager();

    // Frees every unit and every rendered text of both fonts.
    void ReleaseAll();

private:
    StringManager();

    std::map<std::string, StringUnit*> m_units;
    int32_t m_fontKind = 0;
};
