/*
 * Builds a two-box sprite sheet and the symbol set that cuts it up, then writes both to disk.
 * Sheet and Set each derive the box positions from kSymbolSide, so a change to the layout in one
 * must be made in the other.
 */
#include "tests/support/sprites/ParticleSpriteFixture.h"

#include "tests/support/sprites/VtFixtureWriter.h"

#include <fstream>

namespace testsupport {

// Sheet takes pointers into this array, which before C++17 needs a definition outside the class.
constexpr uint8_t ParticleSpriteFixture::kSymbolColors[2][3];

SpriteSheet ParticleSpriteFixture::Sheet()
{
    SpriteSheet sheet;
    sheet.width = 2 * kSymbolSide;
    sheet.height = kSymbolSide;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
            // With a side of 8, columns 0-7 take colour 0 and columns 8-15 colour 1.
            const uint8_t* color = kSymbolColors[x / kSymbolSide];
            p[0] = color[0];
            p[1] = color[1];
            p[2] = color[2];
            p[3] = 255;
        }
    }
    return sheet;
}

SpriteFixtureSet ParticleSpriteFixture::Set()
{
    SpriteFixtureSet set;
    set.images = {"particle.png"};
    for (int i = 0; i < 2; ++i) {
        SpriteFixtureSet::Symbol symbol;
        symbol.x = i * kSymbolSide;
        symbol.width = kSymbolSide;
        symbol.height = kSymbolSide;
        set.symbols.push_back(symbol);
        set.AddSymbolFrame(i);
    }
    return set;
}

bool ParticleSpriteFixture::Write(const std::string& folder)
{
    std::ofstream out(folder + "/Particle.vt", std::ios::binary);
    out << VtFixtureWriter::Encode(Set());
    // Closing first flushes the buffer, so the stream test below also sees a failed flush. The
    // picture is not written if the set failed.
    out.close();
    return static_cast<bool>(out) && Sheet().Write(folder + "/particle.png");
}

} // namespace testsupport
