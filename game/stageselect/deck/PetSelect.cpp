/*
 * Turns the player's pet records into a scrolling row of cards and keeps a preview unit in step
 * with the choice. Init builds cards, scroll and, for a pet already chosen, the preview; from then
 * on Update turns card clicks into changes of the player data, the card flags and the preview
 * together. Building the preview also copies its statistics into members, which DrawStats prints.
 * Draw records where the row stands on the screen, and Touch uses that rectangle to judge where a
 * touch began, so the two depend on each other.
 */
#include "game/stageselect/deck/PetSelect.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/scene/RXProjectSceneMain.h"
#include "game/battle/Scene.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/PetRecord.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/CharacterProperty.h"
#include "game/foundation/tables/GameDataTable.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/stageselect/deck/DeckSheet.h"
#include "game/stageselect/deck/PetObject.h"
#include "game/units/UnitCharacter.h"
#include "game/units/states/StateReady.h"

#include <algorithm>
#include <box2d/box2d.h>

#include <array>
#include <cstdio>

namespace {

constexpr int kListFrameAnimation = 26;
constexpr int kCardAnimation = 25;
constexpr int kCardGap = 7;
constexpr double kContentMargin = 10;
constexpr double kScrollSpeed = 30;
constexpr int kHeroId = UnitBox2dObject::kHeroId;
constexpr int kFilledBarSymbol = 29;
constexpr int kEmptyBarSymbol = 30;

} // namespace

PetSelect::PetSelect() = default;

PetSelect::~PetSelect()
{
    Release();
}

bool PetSelect::Init(const VtPoint& listOrigin, const VtPoint& descriptionOrigin, int flag)
{
    m_sprites = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1);
    m_flag = flag;
    const VtRect frame = DeckSheet::FirstFrame(m_sprites, kListFrameAnimation);
    m_listFrame = VtRect::Make(listOrigin.x + 240, listOrigin.y + 75, frame.width, frame.height);
    // Inset from the frame by 16 on the left and, as the width loses 37, by 21 on the right.
    m_viewport = VtRect::Make(m_listFrame.x + 16, m_listFrame.y, m_listFrame.width - 37, m_listFrame.height);
    // Gives Touch a usable rectangle until the first Draw replaces it with the translated one.
    m_drawnViewport = m_viewport;
    const double cardWidth = DeckSheet::FirstFrame(m_sprites, kCardAnimation).width;
    // Each record filed under its type; a later record of a type replaces an earlier one.
    std::array<PetRecord*, 256> byType{};
    std::vector<int> types;
    for (int i = 0; i < Player()->GetPetCount(); ++i) {
        PetRecord* pet = Player()->GetPetAt(i);
        // The type is used directly as the index, so it must stay within the table's 256 entries.
        byType[pet->petType] = pet;
        types.push_back(pet->petType);
    }
    // The sorted types decide the order of the cards, whatever order the player data has: 3, 1, 2
    // becomes 1, 2, 3.
    std::sort(types.begin(), types.end());
    for (size_t k = 0; k < types.size(); ++k) {
        PetRecord* pet = byType[static_cast<size_t>(types[k])];
        auto card = std::make_unique<PetObject>();
        // Positions are relative to the row, and Draw adds the viewport and scroll offset. With
        // cards 150 wide they start at 0, 157 and 314.
        card->Init(pet, static_cast<double>(k) * (cardWidth + kCardGap), 0);
        if (pet->selected) {
            card->SetSelected(true);
            ShowPreview(pet->petType, pet->petLevel);
        }
        m_cards.push_back(std::move(card));
    }
    m_scroll = std::make_unique<Scroll>();
    // The content length counts a gap after every card plus the margin: three cards of 150 make 3
    // * 157 + 10 = 481.
    m_scroll->Init(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height,
                   static_cast<double>(types.size()) * (cardWidth + kCardGap) + kContentMargin, 0, kScrollSpeed, true);
    m_descriptionOrigin = descriptionOrigin;
    return true;
}

void PetSelect::Release()
{
    for (auto& card : m_cards)
        card->Release();
    m_cards.clear();
    ClearPreview();
    m_scroll.reset();
}

const PetObject* PetSelect::GetCard(int index) const
{
    return index >= 0 && index < GetCardCount() ? m_cards[static_cast<size_t>(index)].get() : nullptr;
}

void PetSelect::Update()
{
    if (m_scroll)
        m_scroll->Update();
    for (auto& card : m_cards)
        card->Update();
    // ChooseCard changes flags and the preview but not the list, so the loop can go on after a
    // click.
    for (auto& card : m_cards) {
        if (card->IsClicked())
            ChooseCard(*card);
    }
}

// The chosen pet's card chooses none; any other card chooses its pet.
void PetSelect::ChooseCard(PetObject& card)
{
    PetRecord* pet = card.GetPet();
    if (!pet)
        return;
    if (pet->selected) {
        // Passing -1 stands for no pet. The preview goes too, and DrawStats then shows the
        // no-selection symbol.
        Player()->SelectPet(-1);
        ClearPreview();
        card.SetSelected(false);
        return;
    }
    const int type = pet->petType;
    Player()->SelectPet(type);
    ShowPreview(type, pet->petLevel);
    // Setting the flag on every card, not just the clicked one, also clears the card chosen
    // before.
    for (auto& other : m_cards)
        other->SetSelected(other->GetPet() && other->GetPet()->petType == type);
}

void PetSelect::ClearPreview()
{
    m_preview.reset();
}

// The chosen pet as the hero's pet form, standing idle outside the physics.
void PetSelect::ShowPreview(int petType, int petLevel)
{
    // Done before the scene test, so without a game scene no preview of the previous pet remains.
    ClearPreview();
    Scene* scene = RXProjectSceneMain::GetInstance()->GetGameScene();
    if (!scene)
        return;
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // The unit is built with the hero's id and the player's level but the pet's sheet; petLevel
    // goes only to the sprite setup below.
    m_preview = std::make_unique<UnitCharacter>(scene, atlas->Get(kSheetFirstPet + petType), kHeroId, 40.0f, -20.0f, 0,
                                                Player()->GetPlayerValues()->level, 0);
    atlas->SetupPetSprite(petType, petLevel);
    // Types 1 and 2 are shown smaller and type 3 is moved; other types keep the size and position
    // they were built with.
    if (petType == 1)
        m_preview->GetScaleTween().SetCurrent(0.9, 0.9);
    else if (petType == 2)
        m_preview->GetScaleTween().SetCurrent(0.8, 0.8);
    else if (petType == 3)
        m_preview->SetPosition(10.0f, 0.0f);
    m_preview->ResetMotion();
    // A disabled Box2D body neither collides nor moves in the simulation, so the battle world
    // leaves the preview where it stands.
    if (b2Body* body = m_preview->GetPhysicsBody())
        body->SetEnabled(false);
    m_preview->SetBattleFlag(false);
    m_preview->GetFSM()->ChangeState(StateReady::Instance());
    // Must come after the unit is built, since the numbers are read from it.
    ReadStats();
}

void PetSelect::ReadStats()
{
    const CharacterProperty* stats = m_preview->GetStats();
    const CharacterProperty* hero = GameDataTable::GetInstance()->FindCharacter(kHeroId);
    // Without a property record the members keep their former values. A missing hero record counts
    // as speed 0.
    if (!stats)
        return;
    m_speedBars = SpeedBars(stats->moveSpeed, hero ? hero->moveSpeed : 0.0f);
    m_attack = (stats->nearAttackMin + stats->nearAttackMax) / 2;
    m_maxHp = m_preview->GetMaxHp();
    m_defence = stats->defence;
    m_attackIntervalMs = static_cast<int>(stats->attackInterval * 1000.0f);
}

// Equal speeds give one bar, and each 0.1 above the hero adds one: 1.25 against 1.0 is 0.25,
// scaled to 2.5, plus 1 is 3.5, cut to 3. A difference up to 0.1 is not scaled and still gives one
// bar; a slower pet gets none or a negative number. There is no upper limit here; DrawStats stops
// at kSpeedBarCount.
int PetSelect::SpeedBars(float petSpeed, float heroSpeed)
{
    float difference = petSpeed - heroSpeed;
    if (difference / 0.1f > 1.0f)
        difference = difference / 0.1f;
    return static_cast<int>(difference + 1.0f);
}

std::string PetSelect::IntervalText(int milliseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1fS", static_cast<double>(static_cast<float>(milliseconds) / 1000.0f));
    return text;
}

bool PetSelect::BeganOutsideView() const
{
    // Only the start of a touch is tested. Moves and releases pass, so a card pressed inside the
    // view still hears the rest of its touch.
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return false;
    VtTouch_FindFirst(VtTouchState_Began);
    // A start that cannot be found counts as outside.
    return VtTouch_IsEnd() || !VtRect::IsPointInside(m_drawnViewport, VtTouch_GetPosition(VtTouch_GetIndex()));
}

bool PetSelect::Touch()
{
    // The scroll is asked first. Once it takes the touch, presses on the cards are dropped, so
    // that dragging the row does not end as a click.
    if (m_scroll && m_scroll->Touch()) {
        for (auto& card : m_cards)
            card->ClearTouch();
        return true;
    }
    if (BeganOutsideView())
        return false;
    for (auto& card : m_cards) {
        if (card->Touch())
            return true;
    }
    return false;
}

void PetSelect::Draw()
{
    if (!m_sprites)
        return;
    const VtRect frame = DeckSheet::FirstFrame(m_sprites, kListFrameAnimation);
    m_sprites->DrawAnimation(kListFrameAnimation, 0, 0, m_listFrame.x - frame.x, m_listFrame.y - frame.y, 0, 0, 0, 1, 1,
                             1, SpriteDataManager::kFlipNone);
    double dx = 0.0;
    double dy = 0.0;
    // Read before this method sets its own translation, because it must be the caller's. While the
    // page slides, the clip and the touch test move with it.
    VtGraphic2D::GetInstance()->StateStack().Translate_Get(&dx, &dy);
    m_drawnViewport = VtRect::Make(m_viewport.x + dx, m_viewport.y + dy, m_viewport.width, m_viewport.height);
    const double offset = m_scroll ? m_scroll->GetOffset().x : 0.0;
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(m_drawnViewport.x, m_drawnViewport.y, m_drawnViewport.width, m_drawnViewport.height);
    // The offset is subtracted, so scrolling by 100 moves the cards 100 to the left. The push and
    // pop keep clip and translation from reaching later drawing.
    Vtgraphic_Translate_Set(m_viewport.x + 10 - offset, m_viewport.y + 30);
    for (auto& card : m_cards)
        card->Draw();
    Vtgraphic_State_Pop();
}

void PetSelect::DrawDescription()
{
    for (auto& card : m_cards) {
        // Goes by the card's flag, which Init and ChooseCard maintain, and stops at the first card
        // that has it.
        if (!card->IsSelected())
            continue;
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(m_descriptionOrigin.x, m_descriptionOrigin.y + 10);
        card->DrawDescription();
        Vtgraphic_State_Pop();
        return;
    }
}

void PetSelect::DrawStats()
{
    if (!m_sprites)
        return;
    if (!m_preview) {
        m_sprites->DrawSymbol(DeckSheet::kNoSelectionSymbol, 100, 150, 0, 0, 0, 1.0, 0);
        return;
    }
    m_preview->Draw();
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft, 0, 0, m_maxHp, 0);
    numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft, 0, 30, m_attack, 0);
    numbers->DrawNumber(DeckSheet::kNumberFont, NumberFont::kAlignLeft, 85, 0, m_defence, 0);
    numbers->DrawString(DeckSheet::kNumberFont, NumberFont::kAlignLeft, 85, 30,
                        IntervalText(m_attackIntervalMs).c_str(), 0);
    // Four less than the symbol's width, so neighbouring bars overlap slightly.
    const double step = m_sprites->GetSymbolRect(kFilledBarSymbol).width - 4;
    // Always draws the full row: a value of 3 gives three filled and seven empty bars, one above
    // 10 fills them all, and zero or less fills none.
    for (int i = 0; i < kSpeedBarCount; ++i)
        m_sprites->DrawSymbol(i < m_speedBars ? kFilledBarSymbol : kEmptyBarSymbol, i * step, 65, 0, 0, 0, 1.0, 0);
}
