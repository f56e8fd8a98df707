// The credits screen's drawing: the sliding frame, the target, the letters, the hit points
// and the result panel, all faded with the frame.

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/system/VtMath.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"

namespace {

// Animation and frame numbers index into the sheets that Init fetched, so they must change
// together with that artwork.
constexpr int kFrameAnimation = 7;
constexpr int kResultFrame = 49;
constexpr int kCurrencyAnimation = 0;
// The name symbols fill 0 to 29, 26 letters and 4 marks, and the heading set repeats the same
// order from 30.
constexpr int kHeadingOffset = 30;
constexpr int kLetters = 26;
constexpr double kNameSquare = 30.0;
constexpr double kHeadingSquare = 40.0;
constexpr int kPointsFont = 2;
constexpr int kComboFont = 4;

// The order is that of the symbols behind the 26 letters: '&' is 26, '.' 27, '!' 28 and '?' 29 in
// the name set.
int PunctuationIndex(int character)
{
    switch (character) {
    case '&':
        return 0;
    case '.':
        return 1;
    case '!':
        return 2;
    case '?':
        return 3;
    default:
        return -1;
    }
}

} // namespace

// 'C' gives 2 in a name and 32 in a heading. Lower-case letters and digits have no symbol and give
// -1.
int SceneLobbyLayerCredit::LetterSymbol(int character, int lineType)
{
    int symbol = -1;
    if (character >= 'A' && character <= 'Z')
        symbol = character - 'A';
    else if (PunctuationIndex(character) >= 0)
        symbol = kLetters + PunctuationIndex(character);
    if (symbol < 0)
        return -1;
    return lineType == CreditLine::kHeading ? symbol + kHeadingOffset : symbol;
}

void SceneLobbyLayerCredit::Draw()
{
    Vtgraphic_State_Push();
    // One value drives both opacity and slide: with a frame 800 wide, a fade of 0.25 puts it at x
    // = -600, and 1 puts it at 0.
    const double fade = m_fade.current.x;
    Vtgraphic_Alpha_Set(fade);
    if (m_frameSheet) {
        const VtRect frame = m_frameSheet->GetAnimationFrameRect(kFrameAnimation, 0, 0);
        m_frameSheet->DrawAnimation(kFrameAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0,
                                    -frame.width * (1.0 - fade), 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    }
    if (m_back)
        m_back->Draw();
    // Both tests are needed: a hit stops the path after RunSequence has run, so the state still
    // says kTargetFlies for the rest of that frame.
    if (m_targetSheet && m_state == kTargetFlies && m_targetPath.IsActive())
        m_targetSheet->DrawSymbol(kTargetSymbol, m_targetPath.current.x, m_targetPath.current.y, 0.0, 0.0,
                                  m_targetSpin.current.x, 1.0, 0);
    DrawLetters();
    DrawHitPopup();
    if (m_finished)
        DrawResultPanel();
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerCredit::DrawLetters() const
{
    for (const CreditLetter& letter : m_letters) {
        const VtPoint at = letter.position.current;
        const int symbol = LetterSymbol(letter.character, letter.lineType);
        if (symbol >= 0 && m_letterSheet) {
            m_letterSheet->DrawSymbol(symbol, at.x, at.y, 0.0, 0.0, letter.spin.current.x, 1.0, 0);
            continue;
        }
        // Reached for a character without a symbol or when the sheet is missing; the square is
        // centred on the letter's point and does not spin.
        const double side = letter.lineType == CreditLine::kHeading ? kHeadingSquare : kNameSquare;
        Vtgraphic_Rect_Draw(at.x - side / 2, at.y - side / 2, side, side, 1.0);
    }
}

void SceneLobbyLayerCredit::DrawHitPopup() const
{
    if (!m_hitTween.IsActive())
        return;
    Vtgraphic_State_Push();
    Vtgraphic_Alpha_Set(m_hitTween.current.x);
    const float x = static_cast<float>(m_hitPoint.x);
    // The offset grows from 0 to 60 up or down, as HandleTap chose.
    const float y = static_cast<float>(m_hitPoint.y + m_hitTween.current.y);
    // The base points and the run are drawn as two numbers: a hit after two others shows 3 and 2
    // and has scored 5.
    NumberFont::GetInstance()->DrawNumber(kPointsFont, NumberFont::kAlignCentre, x, y, kBasePoints,
                                          NumberFont::kMiddle);
    if (m_shownCombo > 0)
        NumberFont::GetInstance()->DrawNumber(kComboFont, NumberFont::kAlignCentre, x + 10, y, m_shownCombo,
                                              NumberFont::kMiddle);
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerCredit::DrawResultPanel() const
{
    const double cx = m_screen.width / 2;
    const double cy = m_screen.height / 2;
    // The sine is 0 at x = 0, so the panel grows from nothing and shrinks back to it, and its
    // scale cannot pass 1.2.
    const double scale = 1.2 * VtMath::GetInstance()->Sin(m_resultTween.current.x);
    Vtgraphic_State_Push();
    // Scaling about the middle of the screen keeps the panel in place while it grows, and the
    // number and currency icon move outwards with it.
    Vtgraphic_ScaleCenter_Set(cx, cy);
    Vtgraphic_Scale_Set(scale, scale);
    Vtgraphic_Alpha_Set(m_resultTween.current.y);
    if (m_resultSheet)
        m_resultSheet->DrawFrame(kResultFrame, 0.0, cx, cy, 0.0, 0.0, 0.0, 0);
    // Shows the score of this run, not the balance that the server returned.
    NumberFont::GetInstance()->DrawNumber(kPointsFont, NumberFont::kAlignCentre, static_cast<float>(cx + 80),
                                          static_cast<float>(cy), m_score, NumberFont::kMiddle);
    if (m_currencySheet)
        m_currencySheet->DrawAnimation(kCurrencyAnimation, 0.0, 0.0, cx + 120, cy, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    Vtgraphic_State_Pop();
}
