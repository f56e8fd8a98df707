/*
 * Keeps a sorted list of borrowed friend records and a pointer to the one on display. Build must
 * run first: it fills the list and picks the starting entry, and Choose then moves the display as
 * the live score changes. Both go through Show, which stores the score as text so that Draw
 * formats nothing.
 */
#include "game/battle/hud/HudRivalBox.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"

#include <cstdio>

namespace {

constexpr int kScoreFont = 5;
constexpr int kRivalScoreAlign = 1;

// The battle kind decides which of the two scores counts, for the player and the friends alike.
int ScoreOf(const SocialUser* user)
{
    return UserDataManager::GetInstance()->IsDefenceBattle() ? user->m_nRankScore : user->m_nInfinityScore;
}

} // namespace

// Expects an empty list, since it adds to m_rivals without clearing it. Without a user of one's
// own m_rival stays null and Draw shows nothing.
void HudRivalBox::Build()
{
    SocialManager* social = SocialManager::GetInstance();
    SocialUser* me = social->GetMyUser();
    if (!me)
        return;
    const int myScore = ScoreOf(me);
    for (int i = 0; i < social->GetFriendCount(); ++i) {
        SocialUser* user = social->GetFriend(i);
        if (!user || user->m_byPlaceholder != 0 || ScoreOf(user) <= myScore)
            continue;
        // Insertion keeps the order ascending: with an own score of 100, friends at 300, 90 and
        // 200 leave 200, 300.
        auto place = m_rivals.begin();
        while (place != m_rivals.end() && ScoreOf(*place) < ScoreOf(user))
            ++place;
        m_rivals.insert(place, user);
    }
    Show(m_rivals.empty() ? me : m_rivals.front());
    if (!m_rival->m_pImage || m_rival == me)
        social->LoadProfileImage(m_rival);
}

void HudRivalBox::Choose(int liveScore)
{
    m_liveScore = liveScore;
    for (SocialUser* rival : m_rivals) {
        // An equal score counts as passed: with rivals at 200 and 300, a live score of 200 shows
        // 300. Past the last rival the display stays as it is.
        if (ScoreOf(rival) <= m_liveScore)
            continue;
        if (rival != m_rival) {
            Show(rival);
            if (!rival->m_pImage)
                SocialManager::GetInstance()->LoadProfileImage(rival);
        }
        break;
    }
}

void HudRivalBox::Show(SocialUser* rival)
{
    m_rival = rival;
    std::snprintf(m_scoreText, sizeof m_scoreText, "%d", ScoreOf(rival));
}

void HudRivalBox::Draw(SpriteDataManager* hudSheet, double screenWidth) const
{
    if (!m_rival)
        return;
    if (m_rival->m_pImage)
        Vtgraphic_Image_DrawPart(m_rival->m_pImage, 655, 85, 40, 40, 0, 0, 0);
    else
        hudSheet->DrawSymbolScaled(137, 673, 103, 0, 0, 0, 0.53, 0.53, 1.0, 0);
    // Drawn after the picture at the same corner, so it lies on top.
    hudSheet->DrawSymbol(153, 655, 85, 0, 0, 0, 1.0, 0);
    const VtGraphic_Color white = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    StringManager* strings = StringManager::GetInstance();
    strings->DrawText(VtRect::Make(697, 83, 95, 20), m_rival->m_szNickname, 0, white, 18, 0.0f, false);
    strings->DrawText(VtRect::Make(697, 103, 95, 20), m_scoreText, 0, white, 17, 0.0f, false);
    NumberFont::GetInstance()->DrawNumber(kScoreFont, kRivalScoreAlign, static_cast<float>(screenWidth - 16), 85 + 56,
                                          m_liveScore, 0);
}
