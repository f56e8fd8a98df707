#include "tests/support/render/DrawnSymbols.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "tools/gen_sample_bundle/SheetLabeller.h"
#include "tools/gen_sample_bundle/SymbolCaptions.h"

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace testsupport {

namespace {

// Sprite ids the game's sheets use are below this.
constexpr int kSpriteIds = 512;
// How far a drawn texture rectangle may lie from a symbol's, in texels.
constexpr double kTexelTolerance = 0.51;

struct KnownSymbol {
    std::string setFile;
    int index;
    VtRect source;
    VtPoint hotSpot;
};

std::string BaseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The symbols of every set the sprite cache holds, by the GL texture they are cut from.
std::multimap<unsigned, KnownSymbol> SymbolsByTexture(const std::string& bundle)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    std::set<const VtSpriteNData*> seen;
    std::vector<const VtSpriteNData*> sets;
    auto add = [&](const SpriteDataManager* sprites) {
        const VtSpriteNData* set = sprites ? sprites->GetData() : nullptr;
        if (set && seen.insert(set).second)
            sets.push_back(set);
    };
    for (int id = 0; id < kSpriteIds; ++id)
        add(atlas->GetById(id));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle, error)) {
        if (entry.path().extension() == ".vt")
            add(atlas->GetByExactName(entry.path().filename().c_str()));
    }
    std::multimap<unsigned, KnownSymbol> symbols;
    for (const VtSpriteNData* set : sets) {
        for (int index = 0; index < set->GetSymbolCount(); ++index) {
            const VtSpriteNSymbol* symbol = set->GetSymbol(index);
            if (symbol && symbol->image && symbol->image->texture)
                symbols.emplace(symbol->image->texture->GetTextureName(),
                                KnownSymbol{BaseName(set->GetFileName()), index, symbol->sourceRect, symbol->hotSpot});
        }
    }
    return symbols;
}

bool SameRectangle(const TexturedDraw& draw, const VtRect& source)
{
    return std::abs(draw.u0 * draw.textureWidth - source.x) < kTexelTolerance &&
           std::abs(draw.v0 * draw.textureHeight - source.y) < kTexelTolerance &&
           std::abs(draw.u1 * draw.textureWidth - (source.x + source.width)) < kTexelTolerance &&
           std::abs(draw.v1 * draw.textureHeight - (source.y + source.height)) < kTexelTolerance;
}

// The captions the sample sheet writes on the symbol, each where it landed with the symbol.
void AddCaptions(const DrawnSymbol& symbol, const KnownSymbol& known, std::vector<DrawnSymbol>* drawn)
{
    const double scaleX = symbol.rect.width / known.source.width;
    const double scaleY = symbol.rect.height / known.source.height;
    for (const SymbolCaptions::Caption& caption : SymbolCaptions::Of(symbol.setFile, symbol.index)) {
        DrawnSymbol shown = symbol;
        shown.rect = VtRect::Make(symbol.rect.x + (known.hotSpot.x + caption.x) * scaleX,
                                  symbol.rect.y + (known.hotSpot.y + caption.y) * scaleY, caption.width * scaleX,
                                  caption.height * scaleY);
        shown.label = caption.text;
        drawn->push_back(shown);
    }
}

} // namespace

std::vector<DrawnSymbol> DrawnSymbols::Resolve(const std::vector<TexturedDraw>& draws, const std::string& bundle,
                                               double pixelsPerPointX, double pixelsPerPointY)
{
    const std::multimap<unsigned, KnownSymbol> symbols = SymbolsByTexture(bundle);
    std::vector<DrawnSymbol> drawn;
    for (const TexturedDraw& draw : draws) {
        DrawnSymbol symbol;
        symbol.rect =
            VtRect::Make(draw.left / pixelsPerPointX, draw.top / pixelsPerPointY,
                         (draw.right - draw.left) / pixelsPerPointX, (draw.bottom - draw.top) / pixelsPerPointY);
        const auto range = symbols.equal_range(draw.texture);
        const auto known = std::find_if(
            range.first, range.second, [&draw](const auto& entry) { return SameRectangle(draw, entry.second.source); });
        if (known == range.second) {
            drawn.push_back(symbol);
            continue;
        }
        symbol.setFile = known->second.setFile;
        symbol.index = known->second.index;
        symbol.label =
            SheetLabeller::LabelOf(symbol.setFile, symbol.index, static_cast<int>(known->second.source.width),
                                   static_cast<int>(known->second.source.height));
        drawn.push_back(symbol);
        AddCaptions(symbol, known->second, &drawn);
    }
    return drawn;
}

} // namespace testsupport
