/*
 * Rebuilds the picture of each listed sprite set so that its symbols take new sizes. ResizeAll
 * goes through the sets, and ResizeSet reads one and hands it to Relayout. That works out the
 * sizes, places the boxes on a blank sheet, paints each symbol there from the old picture and
 * moves its record to the new spot. Set and picture are changed in memory first and written back
 * over the same files only once the whole layout has succeeded.
 */
#include "tools/gen_sample_bundle/SymbolResizer.h"

#include "engine/ios/VtTexturePixels.h"
#include "tests/support/sprites/ShelfLayout.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kPictureWidth = VtTexturePixels::kMaxSide;

// The new hot spot on one axis: the one asked for, or the old one at the same place within the box.
int HotSpot(int asked, int old, int oldSide, int side)
{
    if (asked != SymbolSizes::kScaledHotSpot)
        return asked;
    // Multiplies before dividing, as integer division would otherwise lose the fraction: 12 in a
    // 24-wide box made 70 wide gives 12 * 70 / 24 = 35. An empty old box has no proportion to keep
    // and gives 0.
    return oldSide > 0 ? old * side / oldSide : 0;
}

} // namespace

void SymbolResizer::Copy(const testsupport::SpriteSheet& from, const SetFile::Symbol& symbol, int x, int y,
                         testsupport::SpriteSheet* to)
{
    if (symbol.x < 0 || symbol.y < 0 || symbol.x + symbol.width > from.width || symbol.y + symbol.height > from.height)
        return; // a symbol outside its picture stays transparent
    for (int row = 0; row < symbol.height; ++row)
        std::memcpy(&to->rgba[(static_cast<size_t>(y + row) * to->width + x) * 4], from.Pixel(symbol.x, symbol.y + row),
                    static_cast<size_t>(symbol.width) * 4);
}

void SymbolResizer::Fill(uint32_t colour, int x, int y, int width, int height, testsupport::SpriteSheet* to)
{
    // The colour is packed as 0xRRGGBB, so 0x336699 becomes the bytes 33, 66, 99 (hex); alpha is
    // always opaque.
    const uint8_t rgba[4] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                             static_cast<uint8_t>(colour), 255};
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column)
            std::memcpy(&to->rgba[(static_cast<size_t>(row) * to->width + column) * 4], rgba, 4);
    }
}

std::vector<SymbolSizes::Size> SymbolResizer::NewSizes(const std::string& setFile, const SetFile& set,
                                                       std::vector<bool>* resized)
{
    std::vector<SymbolSizes::Size> sizes;
    for (size_t index = 0; index < set.Symbols().size(); ++index) {
        const SetFile::Symbol& symbol = set.Symbols()[index];
        // Starts from the present size because SymbolSizes::Of reads it: an entry with kSameWidth
        // keeps this width and changes only the height.
        SymbolSizes::Size size{symbol.width, symbol.height};
        // Appends, so the caller must pass an empty vector for its indices to match the sizes and
        // the symbols.
        resized->push_back(SymbolSizes::Of(setFile, static_cast<int>(index), &size));
        sizes.push_back(size);
    }
    return sizes;
}

bool SymbolResizer::Relayout(const std::string& setFile, SetFile& set, const testsupport::SpriteSheet& old,
                             testsupport::SpriteSheet* sheet)
{
    std::vector<bool> resized;
    const std::vector<SymbolSizes::Size> sizes = NewSizes(setFile, set, &resized);
    sheet->width = kPictureWidth;
    std::vector<testsupport::ShelfBox> boxes;
    for (const SymbolSizes::Size& size : sizes)
        boxes.push_back(testsupport::ShelfBox{size.width, size.height});
    const std::vector<testsupport::ShelfSpot> placed =
        testsupport::ShelfLayout::Place(boxes, kPictureWidth, &sheet->height);
    // A box wider than the sheet fits on no shelf, whatever height the layout reports.
    const bool tooWide = std::any_of(sizes.begin(), sizes.end(),
                                     [](const SymbolSizes::Size& size) { return size.width > kPictureWidth; });
    if (tooWide || sheet->height > VtTexturePixels::kMaxSide) {
        std::fprintf(stderr, "gen_sample_bundle : %s does not fit one texture\n", setFile.c_str());
        return false;
    }
    // Starts fully transparent, so the gaps between boxes and any symbol Copy skips stay clear.
    sheet->rgba.assign(static_cast<size_t>(sheet->width) * sheet->height * 4, 0);
    for (size_t index = 0; index < placed.size(); ++index) {
        // A copy: moving the symbol changes the set's record.
        const SetFile::Symbol symbol = set.Symbols()[index];
        const testsupport::ShelfSpot& to = placed[index];
        const SymbolSizes::Size& size = sizes[index];
        uint32_t colour = 0;
        if (!resized[index]) {
            Copy(old, symbol, to.x, to.y, sheet);
        } else if (SetFile::PlainColour(old, symbol, &colour)) {
            Fill(colour, to.x, to.y, size.width, size.height, sheet);
        } else {
            std::fprintf(stderr, "gen_sample_bundle : symbol %zu of %s is no plain box to resize\n", index,
                         setFile.c_str());
            // Symbols before this one have already moved in the set, so after a failure the caller
            // must drop it unwritten, as ResizeSet does.
            return false;
        }
        // Comes after the painting, which needs the symbol's old place.
        set.Move(index, to.x, to.y, size.width, size.height, HotSpot(size.hotX, symbol.hotX, symbol.width, size.width),
                 HotSpot(size.hotY, symbol.hotY, symbol.height, size.height));
    }
    return true;
}

bool SymbolResizer::ResizeSet(const std::string& setFile) const
{
    SetFile set;
    testsupport::SpriteSheet old, sheet;
    // The listed sets are one-picture box sets.
    if (!set.Read(m_folder + "/" + setFile) || set.Images().size() != 1)
        return false;
    const std::string picture = m_folder + "/" + set.Images()[0];
    return SetFile::ReadPicture(picture, &old) && Relayout(setFile, set, old, &sheet) && sheet.Write(picture) &&
           set.Write(m_folder + "/" + setFile);
}

bool SymbolResizer::ResizeAll() const
{
    bool resized = true;
    for (const std::string& setFile : SymbolSizes::Sets())
        resized = ResizeSet(setFile) && resized;
    return resized;
}
