/*
 * Deals cards on a timer and spends them in two stages. The constructor turns the table's weights
 * into running totals, Start arms the timer, and each Step deals, removes tapped cards and closes
 * the gaps. Tap only marks a card, so the scene is called from Step alone. Each card's tween holds
 * both its place and its turn, which Tap and drawing read.
 */
#include "game/battle/hud/InfinityCardRow.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtRand.h"
#include "game/battle/SceneGame.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SkillSlot.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/Tween.h"

#include <algorithm>

namespace {

// The card weights sit in the table's values from this index on, army units first.
constexpr int kFirstWeightValue = 13;
// At 90 degrees the card is edge-on; it turns flat as it drops in.
constexpr float kDropTurn = 90.0f;
constexpr int kRowAnimation = 9;
constexpr int kSkillWaiting = 61;
constexpr int kFirstSkillSymbol = 62;
constexpr int kFirstLateSkillSymbol = 156;
constexpr int kLateSkills = 8;
constexpr int kArmyFrame = 46;
constexpr int kArmyLevelStride = 12;

// Entries 0 to 11 are army units and 12 to 22 are skills 0 to 10. A missing slot counts as not
// owned.
bool Owns(int entry)
{
    UserDataManager* user = UserDataManager::GetInstance();
    if (entry < InfinityCardRow::kArmyEntries) {
        const ArmySlot* army = user->GetArmy(entry);
        return army && army->owned;
    }
    const SkillSlot* skill = user->GetSkill(entry - InfinityCardRow::kArmyEntries);
    return skill && skill->owned;
}

} // namespace

InfinityCardRow::InfinityCardRow(const VtRect& screen)
    : m_rowY(screen.height - 50), m_anchor(VtPoint::Make(screen.width / 2, screen.height - 50))
{
    ReadWeights();
}

// Stores running totals: weights 10 and 5 for owned entries 0 and 2 give 10, -1, 15 when entry 1
// is not owned. Ownership is read at construction only, so later changes do not alter the odds.
void InfinityCardRow::ReadWeights()
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    m_total = 0;
    for (int entry = 0; entry < kWeightEntries; ++entry) {
        if (!Owns(entry)) {
            m_weights[entry] = -1;
            continue;
        }
        m_total += table->values[kFirstWeightValue + entry];
        m_weights[entry] = m_total;
    }
}

void InfinityCardRow::Start(double now)
{
    m_nextCardTime = now + kFirstCardDelay;
}

double InfinityCardRow::CardInterval(int waveNumber) const
{
    const InfiniteModeTable* table = GameDataTable::GetInstance()->GetInfiniteModeTable();
    const int rows = table->WaveEntryCount();
    // Besides giving a default, this keeps std::clamp from getting an upper bound of -1, below its
    // lower one. Wave numbers past the table use its last row.
    if (rows == 0)
        return kDefaultInterval;
    return table->waveEntries[static_cast<size_t>(std::clamp(waveNumber, 0, rows - 1))].b;
}

void InfinityCardRow::Step(double now, int waveNumber, SceneGame* scene)
{
    // Zero means that Start has not run yet. The next time counts from now, not from the missed
    // due time, so a long frame does not bring a burst of cards.
    if (m_nextCardTime > 0.0 && now >= m_nextCardTime) {
        m_nextCardTime = now + CardInterval(waveNumber);
        if (static_cast<int>(m_cards.size()) < kMaxCards)
            AddCard();
    }
    int place = 0;
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (!card->active) {
            // The card is copied because erasing destroys it, and it leaves the list before the
            // scene acts on it.
            const InfinityCard spent = *card;
            card = m_cards.erase(card);
            Spend(spent, scene);
            continue;
        }
        // Only cards that stay are counted. With cards at 83, 166 and 249, spending the first
        // sends the others to 83 and 166.
        const auto target = static_cast<float>(kCardSize + kCardSize * place);
        card->tween.Update();
        // A card already moving finishes its slide first and then starts for its new place.
        if (!card->tween.IsActive() && card->tween.GetX() != target)
            card->tween.Start(card->tween.GetX(), card->tween.GetY(), target, 0.0f, kSlideSeconds, Tween::kLinear);
        ++card;
        ++place;
    }
}

void InfinityCardRow::Spend(const InfinityCard& card, SceneGame* scene)
{
    // Army and skill ids overlap, so the kind has to decide which call the id belongs to.
    if (card.kind == InfinityCard::kSkill)
        scene->UseHeroSkill(card.id);
    else
        scene->SummonArmyUnit(card.id, 0, true, true);
}

// A total of 0 or less (no owned card with a weight) deals nothing.
void InfinityCardRow::AddCard()
{
    if (m_total <= 0) {
        if (!m_noWeightLogged)
            VtDebug_Log("InfinityCardRow : no owned card has a weight; no card is dealt");
        m_noWeightLogged = true;
        return;
    }
    // The draw picks the first total above r: with totals 10, -1, 15, r from 0 to 9 gives entry 0
    // and 10 to 14 gives entry 2. An owned entry of weight 0 repeats the total before it and is
    // never drawn.
    const int r = VtRand_Next() % m_total;
    const int* entry = std::find_if(std::begin(m_weights), std::end(m_weights),
                                    [r](int running) { return running != -1 && running > r; });
    const auto index = static_cast<int>(entry - std::begin(m_weights));
    InfinityCard card;
    card.kind = index >= kArmyEntries ? InfinityCard::kSkill : InfinityCard::kArmy;
    card.id = index >= kArmyEntries ? index - kArmyEntries : index;
    // The size may still count a tapped card; the loop in Step then slides the new one up.
    const auto x = static_cast<float>(kCardSize + kCardSize * static_cast<double>(m_cards.size()));
    card.tween.Start(x, kDropTurn, x, 0.0f, kSlideSeconds, Tween::kLinear);
    m_cards.push_back(card);
}

// Only the first card under the point counts; a skill card waits out the last skill's pause.
bool InfinityCardRow::Tap(const VtPoint& point, double now)
{
    const double half = kCardSize / 2;
    auto hit = std::find_if(m_cards.begin(), m_cards.end(), [&](const InfinityCard& card) {
        const double x = card.tween.GetX();
        // The half-open box is as wide as the card spacing, so resting neighbours never share a
        // point.
        return point.x >= x - half && point.x < x + half && point.y >= m_rowY - half && point.y < m_rowY + half;
    });
    if (hit == m_cards.end())
        return false;
    if (hit->kind == InfinityCard::kArmy) {
        // A skill tapped at 10.0 makes the next skill wait until 11.5. A tap during the wait
        // leaves the card active but is still reported as a hit.
        hit->active = false;
    } else if (now >= m_skillTapReadyTime) {
        hit->active = false;
        m_skillTapReadyTime = now + kSkillTapSeconds;
    }
    return true;
}

void InfinityCardRow::Draw(SpriteDataManager* hudSheet, SpriteDataManager* armySheet, double now) const
{
    if (!hudSheet)
        return;
    hudSheet->DrawAnimation(kRowAnimation, now, 0.0, m_anchor.x + 15, m_anchor.y + 40, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0);
    for (const InfinityCard& card : m_cards)
        DrawCard(card, hudSheet, armySheet, now);
}

void InfinityCardRow::DrawCard(const InfinityCard& card, SpriteDataManager* hudSheet, SpriteDataManager* armySheet,
                               double now) const
{
    const double x = card.tween.GetX();
    const double turn = card.tween.GetY();
    if (card.kind == InfinityCard::kSkill) {
        // Skill symbols lie in two runs: ids 0 to 7 use 62 to 69, and ids 8 to 10 use 164 to 166.
        const int symbol = card.id < kLateSkills ? card.id + kFirstSkillSymbol : card.id + kFirstLateSkillSymbol;
        hudSheet->DrawSymbol(symbol, x, m_rowY, turn, 0, 0, 1.0, 0);
        if (now < m_skillTapReadyTime)
            hudSheet->DrawSymbol(kSkillWaiting, x, m_rowY, turn, 0, 0, 1.0, 0);
        hudSheet->DrawSymbol(kSkillFrame, x, m_rowY, turn, 0, 0, 1.0, 0);
        return;
    }
    const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(card.id);
    if (armySheet)
        armySheet->DrawSymbol(army ? card.id + kArmyLevelStride * army->level : 0, x, m_rowY, turn, 0, 0, 1.0, 0);
    // The frame comes last, over the picture. Army pictures step by 12 a level, so unit 3 at level
    // 2 is symbol 27.
    hudSheet->DrawSymbol(kArmyFrame, x, m_rowY, turn, 0, 0, 1.0, 0);
}
