/*
 * Keeps finished text units in a map keyed by what shapes their look, so that a text drawn every
 * frame is built once. A draw looks the unit up, creates it if needed, breaking the lines first
 * when asked, and then hands it to the system font or to its TrueType texture. The map owns the
 * units: CreateString adds a reference, ReleaseString gives one back and deletes the unit at the
 * last, and ReleaseAll deletes them regardless of references. A unit is placed relative to its own
 * box, and the position on screen is added only when drawing.
 */
#include "engine/graphics/StringManager.h"

#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtSystemFont.h"
#include "engine/graphics/VtTrueTypeFont.h"
#include "engine/graphics/VtTrueTypeFontUnit.h"
#include "engine/graphics/Vtgraphic.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr float kSystemFontDrawStroke = 0.0f;

// Splits at the space character alone, so a line feed stays inside its word. Two spaces in a row
// give an empty word, while a space at the end gives none: "a  b\nc " becomes "a", "" and "b\nc".
std::vector<std::string> SplitAtSpaces(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; *c; ++c) {
        if (*c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

StringManager* StringManager::GetInstance()
{
    static StringManager* instance = new StringManager();
    return instance;
}

StringManager::StringManager() = default;

StringManager::~StringManager() = default;

// The box's position is left out, so one unit serves a text wherever it is drawn. "Hi" at size 18
// in a 200 by 24 box with colour 1, 0.5, 0 gives "Hi_18_200_24_1.0_0.5_0.0".
std::string StringManager::MakeKey(const VtRect& box, const char* text, int32_t, const VtGraphic_Color& color,
                                   int32_t fontSize, float) const
{
    const char* format = "_%d_%.0f_%.0f_%.1f_%.1f_%.1f";
    // The first call only measures the length. The buffer gets one more character for the
    // terminating zero, which is removed again below so that it does not end up in the key.
    const int length =
        std::snprintf(nullptr, 0, format, fontSize, box.width, box.height, color.red, color.green, color.blue);
    std::string suffix(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(&suffix[0], suffix.size(), format, fontSize, box.width, box.height, color.red, color.green,
                  color.blue);
    suffix.pop_back();
    return std::string(text ? text : "") + suffix;
}

StringUnit* StringManager::Find(const std::string& key) const
{
    const auto found = m_units.find(key);
    return found == m_units.end() ? nullptr : found->second;
}

// A text cached in two sizes or colours is listed twice, and units without a text are left out.
std::vector<std::string> StringManager::GetTexts() const
{
    std::vector<std::string> texts;
    for (const auto& entry : m_units)
        if (const char* text = entry.second->GetText())
            texts.emplace_back(text);
    return texts;
}

StringUnit* StringManager::CreateString(const VtRect& box, const char* text, int32_t alignment,
                                        const VtGraphic_Color& color, int32_t fontSize, float spacing, bool breakLines)
{
    // The key is made from the text as passed in, before any line breaking, so a repeated call
    // finds the unit without laying the text out again.
    const std::string key = MakeKey(box, text, alignment, color, fontSize, spacing);
    StringUnit* unit = Find(key);
    if (!unit) {
        const std::string broken = breakLines ? LayoutText(box, text, alignment, color, fontSize, spacing) : "";
        unit = new StringUnit();
        unit->Create(box, breakLines ? broken.c_str() : text, alignment, color, fontSize, spacing);
        m_units[key] = unit;
    }
    // Runs for a found unit as well as a new one, so each call must be matched by one
    // ReleaseString.
    unit->AddReference();
    return unit;
}

// Fills lines greedily: each word is measured as a unit of its own and moves to a new line when it
// would come too close to the edge. These units never enter the map, so measuring leaves the cache
// as it was.
std::string StringManager::LayoutText(const VtRect& box, const char* text, int32_t alignment,
                                      const VtGraphic_Color& color, int32_t fontSize, float spacing) const
{
    if (!text)
        return std::string();
    if (m_fontKind == 0)
        return text;
    const VtRect measuringBox = VtRect::Make(box.x, box.y, box.width - 2.0, fontSize);
    const float maximumWidth = static_cast<float>(box.width - 2.0);
    // A space counts as half the font size, rounded up to an even number: size 18 gives 9 and then
    // 10, size 21 gives 10.5, 11 and then 12.
    float spaceWidth = std::ceil(static_cast<float>(fontSize) / 2.0f);
    if (static_cast<int32_t>(spaceWidth) % 2 != 0)
        spaceWidth += 1.0f;
    const std::vector<std::string> words = SplitAtSpaces(text);
    std::vector<std::unique_ptr<StringUnit>> units;
    for (const std::string& word : words) {
        units.push_back(std::make_unique<StringUnit>());
        units.back()->Create(measuringBox, word.c_str(), alignment, color, fontSize, spacing);
    }
    std::string output;
    int32_t lineWidth = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const char* wordText = units[i]->GetText();
        if (!wordText)
            continue;
        double width = units[i]->GetSize().x;
        if (static_cast<int32_t>(width) % 2 != 0)
            width += 1.0;
        // One space width is kept free at the right. In a box 260 wide at size 18 the limit is 258
        // - 10 = 248, so a word 40 wide after 210 reaches 250 and starts a new line.
        if (lineWidth + width >= maximumWidth - spaceWidth) {
            output += "\n";
            lineWidth = 0;
        }
        // Only the part from the line feed on counts towards the new line, estimated by its share
        // of the characters: for "boss\nnow" that is 4 of 8, so a width of 80 leaves 40.
        if (const char* lineFeed = std::strchr(wordText, '\n')) {
            lineWidth = 0;
            width *= static_cast<float>(std::strlen(lineFeed)) / static_cast<float>(std::strlen(wordText));
        }
        output += wordText;
        lineWidth = static_cast<int32_t>(lineWidth + width);
        // A space is added only between words, never at the start of a line, and only where it
        // still fits: with the limit of 248 above, a line at 237 gets one and a line at 238 does
        // not.
        if (i + 1 < units.size() && lineWidth != 0 && lineWidth + spaceWidth < maximumWidth - spaceWidth) {
            output += " ";
            lineWidth += static_cast<int32_t>(spaceWidth);
        }
    }
    // Comes after the loop because the loop still reads the text and size of each unit.
    for (std::unique_ptr<StringUnit>& unit : units)
        unit->Release(true);
    return output;
}

void StringManager::DrawText(const VtRect& box, const char* text, int32_t alignment, const VtGraphic_Color& color,
                             int32_t fontSize, float spacing, bool breakLines)
{
    if (!text)
        return;
    StringUnit* unit = Find(MakeKey(box, text, alignment, color, fontSize, spacing));
    // The new unit's box starts at 0, 0 because DrawStringColor adds the box's origin to the
    // position. Created at x = 10, it would be drawn at 20. The reference taken here is not given
    // back after the draw, which keeps the unit cached for the next frame; a draw that finds its
    // unit adds none.
    if (!unit)
        unit = CreateString(VtRect::Make(0, 0, box.width, box.height), text, alignment, color, fontSize, spacing,
                            breakLines);
    DrawString(VtPoint::Make(box.x, box.y), unit);
}

void StringManager::DrawString(const VtPoint& position, StringUnit* unit)
{
    if (!unit || !unit->GetText())
        return;
    DrawStringColor(position, unit, unit->GetColor());
}

// The given colour applies to this draw alone and leaves the unit's own colour as it is, so a text
// can be tinted without a second cache entry.
void StringManager::DrawStringColor(const VtPoint& position, StringUnit* unit, const VtGraphic_Color& color)
{
    if (!unit || !unit->GetText())
        return;
    if (unit->IsSystemFont()) {
        const VtRect box = unit->GetRect();
        VtSystemFont* systemFont = VtSystemFont::GetInstance();
        // The colour is state of the shared font object, so it has to be set before each draw.
        systemFont->SetColor(color);
        systemFont->Draw(VtRect::Make(position.x + box.x, position.y + box.y, box.width, box.height),
                         unit->GetFontSize(), unit->GetAlign(), unit->GetText(), kSystemFontDrawStroke);
    } else if (unit->IsTrueType()) {
        DrawTrueType(position, unit, color);
    }
}

void StringManager::DrawTrueType(const VtPoint& position, StringUnit* unit, const VtGraphic_Color& color) const
{
    // Returning before the push keeps push and pop paired when there is no texture.
    VtGraphicTexture2D* texture = unit->GetTrueTypeUnit()->GetTexture();
    if (!texture)
        return;
    const VtRect box = unit->GetRect();
    Vtgraphic_State_Push();
    VtGraphicStateStack& state = VtGraphic2D::GetInstance()->StateStack();
    // The text takes its colour from the light colour. Push and pop confine this to the one
    // texture, so later sprites are not tinted.
    state.Lighting_Set(1);
    state.LightColor_Set(color.red, color.green, color.blue);
    texture->Draw(position.x + box.x, position.y + box.y);
    Vtgraphic_State_Pop();
}

// Searches by pointer, as the caller has no key. Until it is found in the map the unit is only
// compared, never read, so null or an unknown pointer does nothing.
void StringManager::ReleaseString(StringUnit* unit)
{
    for (auto entry = m_units.begin(); entry != m_units.end(); ++entry) {
        if (entry->second != unit)
            continue;
        // The font's rendering made when the unit was drawn goes with the unit's last reference.
        const bool systemFont = unit->IsSystemFont();
        // Box, size and text are copied now because the unit may be deleted below, while the
        // system font still needs them to find its rendering.
        const VtRect box = systemFont ? unit->GetRect() : VtRect();
        const double fontSize = systemFont ? unit->GetFontSize() : 0.0;
        const std::string text = systemFont && unit->GetText() ? unit->GetText() : "";
        if (unit->Release(false)) {
            delete unit;
            // Erasing makes the iterator invalid, so the loop must not go on after this; the
            // return below ends it.
            m_units.erase(entry);
            if (systemFont)
                VtSystemFont::GetInstance()->ReleaseText(box, fontSize, text.c_str());
        }
        return;
    }
}

// Every pointer handed out by CreateString is invalid after this, whatever references its holder
// had, so holders must drop theirs and create anew.
void StringManager::ReleaseAll()
{
    for (auto& entry : m_units)
        delete entry.second;
    m_units.clear();
    VtSystemFont::GetInstance()->ReleaseAll();
    VtTrueTypeFont::GetInstance()->ReleaseAll();
}
