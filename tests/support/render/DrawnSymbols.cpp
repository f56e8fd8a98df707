/*
 * Translates recorded GL draws into what a player would see: which symbol of which sprite set, or
 * which system font text, and where it landed in points. Resolve first indexes the known symbols
 * and texts by GL texture name, then looks each draw up by its texture and, for symbols, by the
 * rectangle it was cut from. A matched symbol also brings its label and captions, scaled along
 * with it. OfNextFrame records a single frame and passes its draws through Resolve.
 */
#include "tests/support/render/DrawnSymbols.h"

#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtSystemFontUnit.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/sprite/VtSpriteNData.h"
#include "engine/sprite/VtSpriteNImage.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "port/core/Paths.h"
#include "tests/support/app/MainRoadApp.h"
#include "tests/support/render/DrawnTextInk.h"
#include "tests/support/sprites/LabelFont.h"
#include "tools/gen_sample_bundle/CaptionWords.h"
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

// What is kept of a symbol for matching and labelling: its set's file name without folders, its
// index there, its rectangle in the texture, its hot spot and the picture's path as the engine
// names it.
struct KnownSymbol {
    std::string setFile;
    int index;
    VtRect source;
    VtPoint hotSpot;
    std::string picture;
};

std::string BaseName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// The symbols of every set the sprite cache holds, by the GL texture they are cut from.
std::multimap<unsigned, KnownSymbol> SymbolsByTexture(const std::string& bundle)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // One set can be reached both by id and by file name; this keeps its symbols from being listed
    // twice. The vector beside it keeps the order of discovery, so sets found by id come first.
    std::set<const VtSpriteNData*> seen;
    std::vector<const VtSpriteNData*> sets;
    auto add = [&](const SpriteDataManager* sprites) {
        const VtSpriteNData* set = sprites ? sprites->GetData() : nullptr;
        if (set && seen.insert(set).second)
            sets.push_back(set);
    };
    for (int id = 0; id < kSpriteIds; ++id)
        add(atlas->GetById(id));
    // With the error code, a bundle folder that cannot be opened gives an empty listing instead of
    // an exception, and the sets found by id still count.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle, error)) {
        if (entry.path().extension() == ".vt")
            add(atlas->GetByExactName(entry.path().filename().c_str()));
    }
    // A multimap, because many symbols are cut from one sheet and so share its texture name.
    std::multimap<unsigned, KnownSymbol> symbols;
    for (const VtSpriteNData* set : sets) {
        for (int index = 0; index < set->GetSymbolCount(); ++index) {
            const VtSpriteNSymbol* symbol = set->GetSymbol(index);
            if (symbol && symbol->image && symbol->image->texture)
                symbols.emplace(symbol->image->texture->GetTextureName(),
                                KnownSymbol{BaseName(set->GetFileName()), index, symbol->sourceRect, symbol->hotSpot,
                                            symbol->image->path});
        }
    }
    return symbols;
}

// The system font's texts, by the GL texture each is drawn from.
std::map<unsigned, const VtSystemFontUnit*> TextsByTexture()
{
    std::map<unsigned, const VtSystemFontUnit*> texts;
    const VtSystemFont* font = VtSystemFont::GetInstance();
    for (int i = 0; i < font->GetCount(); ++i) {
        const VtSystemFontUnit* unit = font->GetAt(i);
        // Units that are not ready, have no texture or hold an empty text are passed over, as no
        // draw could be told apart by them.
        if (unit && unit->IsReady() && unit->GetTexture() && unit->GetText() && *unit->GetText())
            texts.emplace(unit->GetTexture()->GetTextureName(), unit);
    }
    return texts;
}

// The file of a sheet's picture the engine names from the bundle (or, for a language's copy, the save folder): a path
// the test reads, whatever its working folder.
std::string PictureFile(const std::string& name, const std::string& bundle)
{
    std::error_code error;
    for (const std::string& folder : {bundle, std::string(UserDataManager::GetInstance()->GetSaveFolderPath())}) {
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        // An empty folder is skipped, since joining it with the name would look in the working
        // folder. The bundle wins when both folders hold the file, and a name found in neither is
        // returned unchanged.
        if (!folder.empty() && std::filesystem::is_regular_file(file, error))
            return file.string();
    }
    return name;
}

// Compares all four edges in texels, turning the draw's 0 to 1 texture coordinates back with the
// texture's size. In a texture 256 wide, u0 = 0.25 is texel 64, which fits a source.x of 63.6 but
// not one of 65. A draw of only part of a symbol, or one with swapped edges, does not match.
bool SameRectangle(const TexturedDraw& draw, const VtRect& source)
{
    return std::abs(draw.u0 * draw.textureWidth - source.x) < kTexelTolerance &&
           std::abs(draw.v0 * draw.textureHeight - source.y) < kTexelTolerance &&
           std::abs(draw.u1 * draw.textureWidth - (source.x + source.width)) < kTexelTolerance &&
           std::abs(draw.v1 * draw.textureHeight - (source.y + source.height)) < kTexelTolerance;
}

// The language whose words a sheet shows: the code of a language's copy ("fr/attach/ui1.png"), else English.
std::string LanguageOf(const std::string& picture)
{
    constexpr const char* kCopyFolder = "/attach/";
    const size_t folder = picture.find(kCopyFolder);
    // Position 0 means nothing stands before the folder, so there is no language code to cut out
    // and English is taken, as for a path without the folder.
    return folder == std::string::npos || folder == 0 ? std::string("en") : picture.substr(0, folder);
}

// A box of the symbol's own pixels, from its top left corner, where the symbol landed.
VtRect OnScreen(const DrawnSymbol& symbol, const KnownSymbol& known, const LabelBox& box)
{
    // A box without width stands for no text and gives a default rectangle, not an empty one at
    // the symbol's corner.
    if (box.width == 0)
        return VtRect();
    // The drawn size over the source size, apart for each axis. A symbol 100 wide drawn 50 points
    // wide has scaleX 0.5, so a box at x 20 and 40 wide starts 10 points from the symbol's left
    // edge and is 20 wide.
    const double scaleX = symbol.rect.width / known.source.width;
    const double scaleY = symbol.rect.height / known.source.height;
    return VtRect::Make(symbol.rect.x + box.x * scaleX, symbol.rect.y + box.y * scaleY, box.width * scaleX,
                        box.height * scaleY);
}

// The captions the sample sheet writes on the symbol, each where it landed with the symbol.
void AddCaptions(const DrawnSymbol& symbol, const KnownSymbol& known, std::vector<DrawnSymbol>* drawn)
{
    for (const SymbolCaptions::Caption& caption : SymbolCaptions::Of(symbol.setFile, symbol.index)) {
        // Captions are placed from the hot spot, but OnScreen measures from the top left corner,
        // so the hot spot is added: with a hot spot at x 30, a caption at x -10 starts at 20.
        const LabelBox box{static_cast<int>(known.hotSpot.x) + caption.x, static_cast<int>(known.hotSpot.y) + caption.y,
                           caption.width, caption.height};
        // Copying the symbol keeps its set, index, alpha and draw number, so a caption can be
        // traced to the draw that showed it; only the rectangles and the label are its own.
        DrawnSymbol shown = symbol;
        shown.rect = OnScreen(symbol, known, box);
        shown.label = CaptionWords::In(LanguageOf(known.picture), caption.text);
        shown.labelRect = OnScreen(symbol, known, LabelFont::TextBox(box, shown.label));
        drawn->push_back(shown);
    }
}

// The ink points the draw's scissor box lets through: a clipped text shows only those.
std::vector<VtPoint> Unclipped(std::vector<VtPoint> points, const TexturedDraw& draw, double pixelsPerPointX,
                               double pixelsPerPointY)
{
    if (!draw.clipped)
        return points;
    // The scissor edges are in pixels and the ink points in points, so the box is converted before
    // the two are compared.
    const VtRect clip = VtRect::Make(draw.clipLeft / pixelsPerPointX, draw.clipTop / pixelsPerPointY,
                                     (draw.clipRight - draw.clipLeft) / pixelsPerPointX,
                                     (draw.clipBottom - draw.clipTop) / pixelsPerPointY);
    points.erase(std::remove_if(points.begin(), points.end(),
                                [&clip](const VtPoint& point) { return !VtRect::IsPointInside(clip, point); }),
                 points.end());
    return points;
}

} // namespace

std::vector<DrawnSymbol> DrawnSymbols::Resolve(const std::vector<TexturedDraw>& draws, const std::string& bundle,
                                               double pixelsPerPointX, double pixelsPerPointY)
{
    const std::multimap<unsigned, KnownSymbol> symbols = SymbolsByTexture(bundle);
    const std::map<unsigned, const VtSystemFontUnit*> texts = TextsByTexture();
    std::vector<DrawnSymbol> drawn;
    // Draws are handled in the order they were made, and each one yields at least one entry, so
    // the result keeps the drawing order.
    for (size_t i = 0; i < draws.size(); ++i) {
        const TexturedDraw& draw = draws[i];
        DrawnSymbol symbol;
        symbol.rect =
            VtRect::Make(draw.left / pixelsPerPointX, draw.top / pixelsPerPointY,
                         (draw.right - draw.left) / pixelsPerPointX, (draw.bottom - draw.top) / pixelsPerPointY);
        symbol.draw = i;
        symbol.alpha = draw.alpha;
        const auto range = symbols.equal_range(draw.texture);
        // The texture alone names only the sheet; the rectangle picks the symbol. If two symbols
        // share both, the one listed first is taken.
        const auto found = std::find_if(
            range.first, range.second, [&draw](const auto& entry) { return SameRectangle(draw, entry.second.source); });
        if (found == range.second) {
            // Texture name 0 means no texture is bound in GL, so it is not looked up among the
            // texts.
            const auto text = draw.texture ? texts.find(draw.texture) : texts.end();
            if (text != texts.end()) {
                symbol.text = text->second->GetText();
                symbol.textInk = Unclipped(DrawnTextInk::Points(*text->second, draw, pixelsPerPointX, pixelsPerPointY),
                                           draw, pixelsPerPointX, pixelsPerPointY);
            }
            // A draw that is neither symbol nor text is kept too, with its rectangle, draw number
            // and alpha but no set or text.
            drawn.push_back(symbol);
            continue;
        }
        const KnownSymbol& known = found->second;
        symbol.setFile = known.setFile;
        symbol.index = known.index;
        symbol.picture = PictureFile(known.picture, bundle);
        symbol.source = known.source;
        const int width = static_cast<int>(known.source.width), height = static_cast<int>(known.source.height);
        const std::string language = LanguageOf(known.picture);
        symbol.label = SheetLabeller::LabelOf(symbol.setFile, symbol.index, width, height, language);
        symbol.labelRect =
            OnScreen(symbol, known, SheetLabeller::LabelTextBox(symbol.setFile, symbol.index, width, height, language));
        drawn.push_back(symbol);
        // Captions go in directly after their symbol with the same draw number, so the result can
        // be longer than the list of draws, and an entry's position is not its draw number.
        AddCaptions(symbol, known, &drawn);
    }
    return drawn;
}

std::vector<DrawnSymbol> DrawnSymbols::OfNextFrame(MainRoadApp& road)
{
    // The tap runs just around this one frame, so draws made before or after it are not recorded.
    // Resolve comes afterwards and so looks at the sprite sets and texts as the frame left them.
    GlDrawTap::Start();
    road.Frame();
    GlDrawTap::Stop();
    // Gives the pixels per point on each axis: a window 960 pixels wide over a screen of 480
    // points would give 2, putting a draw at pixel 100 at point 50.
    const VtRect screen = VtDevice_GetScreenRect();
    return Resolve(GlDrawTap::Draws(), port::Paths::Bundle(), MainRoadApp::kWindowWidth / screen.width,
                   MainRoadApp::kWindowHeight / screen.height);
}

} // namespace testsupport
