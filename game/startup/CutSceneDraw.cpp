// Drawing the movie: the slots on black, the letterbox, the caption that turns in and out
// edge-on, the credit roll (letters of sprite set 171, army frames and units) and the
// cinema list's skip button.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CutScene.h"

#include <algorithm>

namespace {

constexpr int kSkipPicture = 7;
// Offsets within one font, following the letters at 0 to 25. The large font starts at symbol 0 and
// the small one at 30, so a small "?" is symbol 59.
constexpr int kAmpersand = 26;
constexpr int kFullStop = 27;
constexpr int kExclamation = 28;
constexpr int kQuestion = 29;
constexpr double kLetterbox = 74.0;
constexpr double kFadeBand = 50.0;
constexpr double kCaptionMargin = 20.0;
constexpr double kCaptionAboveBottom = 10.0;
constexpr double kArmyFrameX = 120.0;
constexpr double kArmyLift = 40.0;
constexpr int kLastLowArmy = 7;
constexpr int kArmyAnimationsPerUnit = 6;
constexpr double kDescriptionHeight = 72.0;
constexpr int kDescriptionSize = 24;

SpriteDataManager* Sprites(int spriteId)
{
    SpriteDataManager* set = SpriteDataManagerAtlas::GetInstance()->Get(spriteId);
    // A set that is not loaded counts as missing, so callers need one null test and skip what they
    // cannot draw yet.
    return set && set->IsLoaded() ? set : nullptr;
}

void FillBlack(double x, double y, double width, double height, double alpha)
{
    // The push and pop keep the black colour and the alpha from reaching later drawing.
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Alpha_Set(alpha);
    Vtgraphic_Rect_Fill(x, y, width, height);
    Vtgraphic_State_Pop();
}

// The glyph of a character counted from the font's first symbol, or -1.
int GlyphOf(char c)
{
    // "C" gives 2. Lower-case letters and digits give -1, which DrawLetters shows as a square.
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    switch (c) {
    case '&':
        return kAmpersand;
    case '.':
        return kFullStop;
    case '!':
        return kExclamation;
    case '?':
        return kQuestion;
    default:
        return -1;
    }
}

} // namespace

double CutScene::GlyphWidth(int symbol) const
{
    const SpriteDataManager* letters = Sprites(kSheetCreditText);
    const VtSpriteNSymbol* glyph = letters ? letters->GetSymbol(symbol) : nullptr;
    // A missing set or glyph gives 0, which makes DrawLetters draw nothing.
    return glyph ? glyph->sourceRect.width : 0.0;
}

void CutScene::Draw(int /*flag*/)
{
    const double now = TimeManager::Now();
    FillBlack(0.0, 0.0, m_screen.width, m_screen.height, 1.0);
    DrawSlots(now);
    // The bars come after the slots, so pictures that move in from above or below pass behind
    // them. The caption follows, since it lies on the lower bar: its larger box of 64 plus the
    // margin of 10 just fills the 74.
    FillBlack(0.0, 0.0, m_screen.width, kLetterbox, 1.0);
    FillBlack(0.0, m_screen.height - kLetterbox, m_screen.width, kLetterbox, 1.0);
    DrawCaption();
    if (m_creditRoll.IsActive())
        DrawCredits();
    if (!m_skipButton)
        return;
    if (SpriteDataManager* interface = Sprites(kSheetUi1))
        interface->DrawAnimation(kSkipPicture, now, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                 SpriteDataManager::kFlipNone);
    m_skipButton->Draw();
}

void CutScene::DrawSlots(double now) const
{
    // The requested scene's number is also the number of its sprite set, so it must not change
    // while the movie plays.
    SpriteDataManager* movie = Sprites(RequestedScene);
    for (const CutSceneSlot& slot : m_slots) {
        if (!slot.active)
            continue;
        const double opacity = slot.fade.current.x;
        if (slot.animation < 0) {
            FillBlack(0.0, 0.0, m_screen.width, m_screen.height, opacity);
        } else if (movie) {
            // During the fade the start time is still ahead and the difference is negative; the
            // clamp turns it into 0 and so holds the first frame.
            const double elapsed = std::max(0.0, now - slot.startTime);
            movie->DrawAnimation(slot.animation, elapsed, 0.0, slot.move.current.x, slot.move.current.y, 0.0, 0.0, 0.0,
                                 1.0, 1.0, opacity, SpriteDataManager::kFlipNone);
        }
    }
}

// The caption turns about its horizontal middle from edge-on to flat and back.
void CutScene::DrawCaption()
{
    // The caption advances here and not in Update, so it turns only while the movie is drawn.
    m_caption.Update();
    if (m_captionHideTime != 0.0 && TimeManager::Now() > m_captionHideTime) {
        // The turn back starts from the angle reached so far, which avoids a jump. Clearing the
        // hide time afterwards makes this happen once per caption.
        m_caption.Start(static_cast<float>(m_caption.current.x), 0.0f, 0.0f, 0.0f, kCaptionSeconds, Tween::kLinear);
        m_captionHideTime = 0.0;
    }
    const double angle = m_caption.current.x;
    // At angle 0 the text is edge-on and has nothing to show, which is also its state after
    // turning away.
    if (angle <= 0.0)
        return;
    const size_t length = m_captionText.size();
    // Lengths are in bytes. 58 keeps the box of 32 but drops to size 22; 61 gets the box of 64 and
    // size 24 again.
    const double height = length > 60 ? 64.0 : 32.0;
    const int size = length >= 56 && length <= 60 ? 22 : 24;
    const VtRect box = VtRect::Make(kCaptionMargin, m_screen.height - kCaptionAboveBottom - height,
                                    m_screen.width - 2 * kCaptionMargin, height);
    const VtGraphic_Color yellow = VtGraphic_Color::Make(1.0, 1.0, 0.2);
    StringManager* strings = StringManager::GetInstance();
    Vtgraphic_State_Push();
    Vtgraphic_RotateCenter_Set(box.x + box.width / 2, box.y + box.height / 2);
    // The tween counts up to flat while the rotation counts down: 90 gives no rotation and 0 gives
    // a quarter turn.
    Vtgraphic_Rotate_Set(90.0 - angle, 0.0, 0.0);
    strings->DrawText(box, m_captionText.c_str(), 1, yellow, size, 0.0f, true);
    // The same text in the same colour, one point right and down, makes the strokes heavier.
    strings->DrawText(VtRect::Make(box.x + 1, box.y + 1, box.width, box.height), m_captionText.c_str(), 1, yellow, size,
                      0.0f, true);
    Vtgraphic_State_Pop();
}

// Entries out of the screen are skipped; in the 50-point bands at the top and the bottom
// they fade with the part of them that is past the band.
void CutScene::DrawCredits() const
{
    const double scroll = m_creditRoll.current.y;
    for (const CreditEntry& entry : m_credits) {
        if (entry.type == CreditEntry::kHidden)
            continue;
        const double extent = entry.rect.height;
        const double y = entry.rect.y - scroll;
        const double top = y - extent / 2;
        const double bottom = y + extent / 2;
        // The test for an empty extent also protects the divisions that follow.
        if (bottom < 0.0 || top > m_screen.height || extent <= 0.0)
            continue;
        double opacity = 1.0;
        // With an extent of 40 and its middle at 50, an entry reaches from 30 to 70, and (70 - 50)
        // / 40 gives 0.5. At the bottom of a screen 320 high the band starts at 270, so a top at
        // 250 gives 0.5 as well.
        if (top < kFadeBand)
            opacity = std::clamp((bottom - kFadeBand) / extent, 0.0, 1.0);
        else if (bottom > m_screen.height - kFadeBand)
            opacity = std::clamp((m_screen.height - kFadeBand - top) / extent, 0.0, 1.0);
        Vtgraphic_State_Push();
        Vtgraphic_Alpha_Set(opacity);
        DrawCredit(entry, y);
        Vtgraphic_State_Pop();
    }
}

void CutScene::DrawCredit(const CreditEntry& entry, double y) const
{
    switch (entry.type) {
    case CreditEntry::kHeading:
        DrawLetters(entry.text, entry.rect.x, y, kSmallGlyph);
        break;
    case CreditEntry::kLine:
        DrawLetters(entry.text, entry.rect.x, y, kLargeGlyph);
        break;
    case CreditEntry::kArmy: {
        const double now = TimeManager::Now();
        if (SpriteDataManager* frames = Sprites(kSheetPhoto))
            frames->DrawFrame(entry.army, 0.0, kArmyFrameX, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
        if (SpriteDataManager* army = Sprites(kSheetArmy)) {
            // Armies numbered above 7 are drawn 40 higher than the frame's middle.
            const double lift = entry.army > kLastLowArmy ? kArmyLift : 0.0;
            // The animations come in groups of six per army and the first of the group is used:
            // army 3 plays animation 18.
            army->DrawAnimation(entry.army * kArmyAnimationsPerUnit, now, 0.0, kArmyFrameX, y - lift, 0.0, 0.0, 0.0,
                                1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
        }
        const double small = GlyphWidth(kSmallGlyph);
        // DrawLetters takes the centre of the first glyph, hence the half width to line up with
        // the left edge. The name sits a quarter of the height above the middle and the
        // description starts at the middle: with a height of 144 and y = 200, at 164 and 200.
        DrawLetters(entry.text, entry.rect.x + small / 2, y - entry.rect.height / 4, kSmallGlyph);
        StringManager::GetInstance()->DrawText(
            VtRect::Make(entry.rect.x, y, m_screen.width - entry.rect.x, kDescriptionHeight), entry.description.c_str(),
            0, VtGraphic_Color::Make(1.0, 1.0, 1.0), kDescriptionSize, 0.0f, true);
        break;
    }
    default:
        break;
    }
}

void CutScene::DrawLetters(const std::string& text, double x, double y, int firstSymbol) const
{
    SpriteDataManager* letters = Sprites(kSheetCreditText);
    // The width of the font's first symbol is the step for all characters, so the text has a fixed
    // pitch.
    const double advance = GlyphWidth(firstSymbol);
    if (!letters || advance <= 0.0)
        return;
    for (char c : text) {
        const int glyph = GlyphOf(c);
        if (glyph >= 0) {
            letters->DrawSymbol(firstSymbol + glyph, x, y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
        } else if (c != ' ') {
            Vtgraphic_Rect_Draw(x - advance / 2, y - advance / 2, advance, advance, 1.0);
        }
        // Spaces and unknown characters move on as well: "A B" from 100 with a step of 20 puts A
        // at 100 and B at 140.
        x += advance;
    }
}
