#include "tests/support/render/FrameWords.h"

#include "port/graphics/PngReader.h"
#include "tests/support/app/TestRoots.h"
#include "tests/support/sprites/LabelFont.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace testsupport {

namespace {

// A draw this transparent, or a pixel this transparent, hides nothing.
constexpr float kSeeThroughAlpha = 0.5f;
constexpr int kSeeThroughPixel = 128;

double Area(const VtRect& rect)
{
    return rect.width * rect.height;
}

VtRect Union(const VtRect& a, const VtRect& b)
{
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return VtRect::Make(left, top, std::max(a.x + a.width, b.x + b.width) - left,
                        std::max(a.y + a.height, b.y + b.height) - top);
}

// The sheets' pictures, read once.
class Pictures {
  public:
    // Whether the draw shows something opaque at the point: a symbol where its picture is, a text where
    // its letters are, any other picture (a photo, a fill) all over its rectangle.
    bool Opaque(const DrawnSymbol& draw, double x, double y)
    {
        if (draw.alpha < kSeeThroughAlpha || !VtRect::IsPointInsideHalfOpen(draw.rect, VtPoint::Make(x, y)))
            return false;
        if (!draw.textInk.empty())
            return Letters(draw).count(Cell(x, y)) != 0;
        if (draw.picture.empty())
            return true;
        const port::DecodedImage& image = Picture(draw.picture);
        if (image.width == 0)
            return true;
        const int px = static_cast<int>(draw.source.x + (x - draw.rect.x) / draw.rect.width * draw.source.width);
        const int py = static_cast<int>(draw.source.y + (y - draw.rect.y) / draw.rect.height * draw.source.height);
        if (px < 0 || py < 0 || px >= image.width || py >= image.height)
            return false;
        return image.rgba[(static_cast<size_t>(py) * image.width + px) * 4 + 3] >= kSeeThroughPixel;
    }

  private:
    // The point's square of the text's letters, a point a side.
    static std::pair<long, long> Cell(double x, double y)
    {
        return {std::lround(std::floor(x)), std::lround(std::floor(y))};
    }

    const std::set<std::pair<long, long>>& Letters(const DrawnSymbol& text)
    {
        const auto found = m_letters.find(text.draw);
        if (found != m_letters.end())
            return found->second;
        std::set<std::pair<long, long>>& cells = m_letters[text.draw];
        for (const VtPoint& point : text.textInk)
            cells.insert(Cell(point.x, point.y));
        return cells;
    }

    const port::DecodedImage& Picture(const std::string& path)
    {
        const auto found = m_pictures.find(path);
        if (found != m_pictures.end())
            return found->second;
        port::DecodedImage& image = m_pictures[path];
        std::string bytes;
        if (!TestRoots::ReadFile(path, &bytes) || !port::PngReader::Decode(bytes.data(), bytes.size(), &image))
            image = port::DecodedImage();
        return image;
    }

    std::map<std::string, port::DecodedImage> m_pictures;
    std::map<size_t, std::set<std::pair<long, long>>> m_letters;
};

struct WordDraws {
    ShownWord word;
    // The points its letters ink, in logical points.
    std::vector<VtPoint> ink;
    // The last draw of its letters: only later draws hide them.
    size_t lastDraw = 0;
};

// The points a label's letters ink where they landed: a point per stroke of its font.
void AddLabelInk(const std::string& text, const VtRect& rect, std::vector<VtPoint>* ink)
{
    const int columns = LabelFont::Width(text);
    const int rows = LabelFont::Height(text);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (LabelFont::Inked(text, column, row))
                ink->push_back(VtPoint::Make(rect.x + (column + 0.5) * rect.width / columns,
                                             rect.y + (row + 0.5) * rect.height / rows));
}

VtRect Bounds(const std::vector<VtPoint>& points)
{
    double left = points.front().x, right = left, top = points.front().y, bottom = top;
    for (const VtPoint& point : points) {
        left = std::min(left, point.x);
        right = std::max(right, point.x);
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    return VtRect::Make(left, top, right - left, bottom - top);
}

bool HasDigit(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A text of the system font: one word of its whole string, where its letters stand.
WordDraws TextWord(const DrawnSymbol& text)
{
    WordDraws word;
    word.word.text = text.text;
    word.word.rect = Bounds(text.textInk);
    word.word.symbolRect = word.word.rect;
    word.word.drawnText = true;
    word.ink = text.textInk;
    word.lastDraw = text.draw;
    return word;
}

// A number font's glyph: a digit or one of the marks numbers are written with.
bool IsNumberGlyph(const std::string& label)
{
    return label.size() == 1 && std::strchr("0123456789/%:+S", label[0]) != nullptr;
}

// Where a glyph goes on in the number of the one drawn before it: drawn next, of the same set, on its
// row and touching it on the right (1) or, for a number written from its last digit, on the left (-1);
// 0 when it starts another word.
int Continues(const DrawnSymbol& glyph, const DrawnSymbol& before)
{
    const VtRect& a = glyph.rect;
    const VtRect& b = before.rect;
    const bool sameRow = a.y < b.y + b.height && b.y < a.y + a.height;
    if (glyph.draw != before.draw + 1 || glyph.setFile != before.setFile || !sameRow)
        return 0;
    if (a.x > b.x && a.x - (b.x + b.width) <= b.width / 2)
        return 1;
    if (a.x < b.x && b.x - (a.x + a.width) <= b.width / 2)
        return -1;
    return 0;
}

std::vector<WordDraws> Words(const std::vector<DrawnSymbol>& drawn)
{
    std::vector<WordDraws> words;
    const DrawnSymbol* lastGlyph = nullptr;
    for (const DrawnSymbol& symbol : drawn) {
        if (!symbol.textInk.empty()) {
            words.push_back(TextWord(symbol));
            lastGlyph = nullptr;
            continue;
        }
        if (symbol.label.empty() || symbol.labelRect.width <= 0)
            continue;
        const bool glyph = IsNumberGlyph(symbol.label);
        const int side = glyph && lastGlyph ? Continues(symbol, *lastGlyph) : 0;
        if (side != 0) {
            ShownWord& number = words.back().word;
            number.text = side > 0 ? number.text + symbol.label : symbol.label + number.text;
            number.rect = Union(number.rect, symbol.labelRect);
            number.symbolRect = Union(number.symbolRect, symbol.rect);
            AddLabelInk(symbol.label, symbol.labelRect, &words.back().ink);
            words.back().lastDraw = symbol.draw;
        } else {
            WordDraws word;
            word.word.text = symbol.label;
            word.word.rect = symbol.labelRect;
            word.word.setFile = symbol.setFile;
            word.word.index = symbol.index;
            word.word.symbolRect = symbol.rect;
            AddLabelInk(symbol.label, symbol.labelRect, &word.ink);
            word.lastDraw = symbol.draw;
            words.push_back(word);
        }
        lastGlyph = glyph ? &symbol : nullptr;
    }
    for (WordDraws& word : words)
        word.word.number = HasDigit(word.word.text);
    return words;
}

// The draws after the word's own that may cover it: over its letters, not its own symbol drawn again,
// and for a number not a glyph of its font beside it.
std::vector<const DrawnSymbol*> LaterOver(const WordDraws& word, const std::vector<const DrawnSymbol*>& draws)
{
    std::vector<const DrawnSymbol*> over;
    for (const DrawnSymbol* draw : draws) {
        const VtRect& a = draw->rect;
        const VtRect& b = word.word.rect;
        const bool overlaps =
            a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        const bool besideNumber = word.word.number && !word.word.drawnText && draw->setFile == word.word.setFile;
        const bool itself =
            !word.word.setFile.empty() && draw->setFile == word.word.setFile && draw->index == word.word.index;
        if (draw->draw > word.lastDraw && overlaps && !besideNumber && !itself)
            over.push_back(draw);
    }
    return over;
}

// Whether the picture is a control's face: over the control's middle and no larger than twice the control.
bool IsControl(const DrawnSymbol& cover, const std::vector<VtRect>& controls)
{
    return std::any_of(controls.begin(), controls.end(), [&cover](const VtRect& control) {
        const VtPoint middle = VtPoint::Make(control.x + control.width / 2, control.y + control.height / 2);
        return VtRect::IsPointInside(cover.rect, middle) && Area(cover.rect) <= 2 * Area(control);
    });
}

// A picture over the whole word, or many times the size of its symbol, lays a layer over it; a control
// drawn over it covers it, whatever its size.
bool IsLayer(const DrawnSymbol& cover, const VtRect& word, double layerArea, const std::vector<VtRect>& controls)
{
    if (IsControl(cover, controls))
        return false;
    const VtRect& c = cover.rect;
    const bool whole = c.x <= word.x && c.y <= word.y && c.x + c.width >= word.x + word.width &&
                       c.y + c.height >= word.y + word.height;
    return whole || Area(c) > layerArea;
}

// The share of the word's letters whose first opaque cover, among the draws after its own, is no
// layer: the word is hidden there, not under a layer.
void MeasureHidden(WordDraws* word, const std::vector<const DrawnSymbol*>& draws, const std::vector<VtRect>& controls,
                   Pictures& pictures)
{
    const VtRect& rect = word->word.rect;
    const double layerArea = FrameWords::kLayerAreaRatio * Area(word->word.symbolRect);
    const std::vector<const DrawnSymbol*> over = LaterOver(*word, draws);
    int hidden = 0, layered = 0;
    for (const VtPoint& point : word->ink) {
        const auto cover = std::find_if(over.begin(), over.end(), [&](const DrawnSymbol* draw) {
            return pictures.Opaque(*draw, point.x, point.y);
        });
        if (cover == over.end())
            continue;
        if (IsLayer(**cover, rect, layerArea, controls)) {
            ++layered;
            continue;
        }
        if (hidden++ == 0)
            word->word.hiddenBy = (*cover)->setFile + " " + std::to_string((*cover)->index);
    }
    const double inked = static_cast<double>(word->ink.size());
    word->word.hidden = inked > 0 ? hidden / inked : 0.0;
    word->word.behindLayer = inked > 0 ? layered / inked : 0.0;
}

} // namespace

std::vector<ShownWord> FrameWords::Read(const std::vector<DrawnSymbol>& drawn, const std::vector<VtRect>& controls)
{
    // One entry per draw: a symbol's captions follow it under its draw.
    std::vector<const DrawnSymbol*> draws;
    for (const DrawnSymbol& symbol : drawn)
        if (draws.empty() || draws.back()->draw != symbol.draw)
            draws.push_back(&symbol);
    Pictures pictures;
    std::vector<ShownWord> shown;
    for (WordDraws& word : Words(drawn)) {
        MeasureHidden(&word, draws, controls, pictures);
        shown.push_back(word.word);
    }
    return shown;
}

} // namespace testsupport
