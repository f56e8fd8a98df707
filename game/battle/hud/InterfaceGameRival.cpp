// The rival box: the friends who scored more than the player on this stage, in ascending
// order; the first one above a running estimate of the player's score is shown beside it.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/battle/hud/InterfaceGame.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/StageMapData.h"
#include "game/foundation/ui/NumberFont.h"

#include <cmath>
#include <cstdio>

namespace {

// Picks which friend's score stands beside the player's during a battle. BuildRivals sorts the
// candidates and sets the first choice, so the other steps depend on it having run. UpdateRival
// turns damage and play time into an estimate and hands it to ChooseRival, which moves m_rival and
// m_rivalScoreText on together. DrawRivalBox only reads that state.
constexpr int kScoreFont = 5;

// Filtering, sorting and choosing all compare through this function, so the order of m_rivals
// holds only while the battle mode stays the same.
int ScoreOf(const SocialUser* user)
{
    return UserDataManager::GetInstance()->IsDefenceBattle() ? user->m_nRankScore : user->m_nInfinityScore;
}

} // namespace

void InterfaceGame::BuildRivals()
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
        auto place = m_rivals.begin();
        while (place != m_rivals.end() && ScoreOf(*place) < ScoreOf(user))
            ++place;
        m_rivals.insert(place, user);
    }
    // With nobody ahead the player's own entry fills the box, and ChooseRival leaves it there
    // because its loop has nothing to visit.
    m_rival = m_rivals.empty() ? me : m_rivals.front();
    std::snprintf(m_rivalScoreText, sizeof m_rivalScoreText, "%d", ScoreOf(m_rival));
    if (!m_rival->m_pImage || m_rival == me)
        social->LoadProfileImage(m_rival);
}

void InterfaceGame::UpdateRival()
{
    if (!m_stageRecord)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    const double damage = user->GetBattleDamage();
    const double halfBonus = std::floor(user->GetSkillDamage() * 0.5);
    const double t = StageMapData::GetInstance()->GetPlayTime();
    const double target = m_targetTime;
    double bonus = 0.0;
    int factor = 1;
    // Without a target time the estimate is the plain score.
    if (target > 0 && t < target) {
        // With 1000 damage, 301 skill damage and 50 of 100 seconds played, the bonus is 500 and
        // the half bonus 150, giving 3 * 1650 = 4950. From 100 up to 120 seconds the same damage
        // gives 2 * 1150 = 2300.
        bonus = std::floor(damage * (1.0 - t / target));
        factor = 3;
    } else if (target > 0 && t < 1.2 * target) {
        factor = 2;
    }
    ChooseRival(static_cast<int>(factor * (damage + halfBonus + bonus)));
}

// The first rival above the live score is shown; nothing changes when it already is.
void InterfaceGame::ChooseRival(int liveScore)
{
    m_liveScore = liveScore;
    // The list is ascending, so the first entry above the estimate is the nearest one. Once the
    // estimate has passed them all, the last choice stays.
    for (SocialUser* rival : m_rivals) {
        if (ScoreOf(rival) <= m_liveScore)
            continue;
        if (rival != m_rival) {
            m_rival = rival;
            std::snprintf(m_rivalScoreText, sizeof m_rivalScoreText, "%d", ScoreOf(rival));
            if (!rival->m_pImage)
                SocialManager::GetInstance()->LoadProfileImage(rival);
        }
        break;
    }
}

void InterfaceGame::DrawRivalBox()
{
    // A limit of -1 means no time limit; battles that have one leave the box out.
    if (!m_rival || m_timeLimit != -1)
        return;
    if (m_rival->m_pImage)
        Vtgraphic_Image_DrawPart(m_rival->m_pImage, 655, 85, 40, 40, 0, 0, 0);
    else
        m_hudSheet->DrawSymbolScaled(137, 673, 103, 0, 0, 0, 0.53, 0.53, 1.0, 0);
    m_hudSheet->DrawSymbol(153, 655, 85, 0, 0, 0, 1.0, 0);
    const VtGraphic_Color white = VtGraphic_Color::Make(1.0, 1.0, 1.0);
    StringManager* strings = StringManager::GetInstance();
    strings->DrawText(VtRect::Make(697, 83, 95, 20), m_rival->m_szNickname, 0, white, 18, 0.0f, false);
    strings->DrawText(VtRect::Make(697, 103, 95, 20), m_rivalScoreText, 0, white, 17, 0.0f, false);
    NumberFont::GetInstance()->DrawNumber(kScoreFont, kRightAligned, static_cast<float>(m_screen.width - 16), 85 + 56,
                                          m_liveScore, 0);
}
