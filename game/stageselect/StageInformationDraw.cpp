// Drawing of the stage information panel: frame and backdrop, numbers and kind, the
// best-score box, the enemy preview, the reward row, the menu bar, the tutorial guide and
// the special-offer shop over everything.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/ArmySlot.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/StageRecord.h"
#include "game/foundation/tables/StageTable.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/menu/MainMenu.h"
#include "game/stageselect/StageInformation.h"
#include "game/stageselect/StageMapPanel.h"
#include "game/store/SpecialOfferShop.h"
#include "game/units/UnitCharacter.h"

#include <algorithm>

namespace {

constexpr int kIconBackAnimation = 44;
constexpr int kNotOwnedAnimation = 45;
constexpr int kArmyLabelAnimation = 46;
constexpr int kPictureFrameAnimation = 49;
constexpr int kPetFrameAnimation = 50;
constexpr int kNoPetAnimation = 51;
constexpr int kNoPictureAnimation = 52;
constexpr int kRankingCoverAnimation = 55;
constexpr int kRankingHeldAnimation = 56;
constexpr double kHeldScale = 0.91;
// Indexed by the stage type, and the sheet's order differs from the type order: type 1 takes
// animation 26 and type 2 takes 25.
constexpr int kKindIcons[] = {24, 26, 25};
constexpr int kStageFont = 9;
constexpr int kScoreFont = 0;
constexpr int kRankNameFontSize = 16;
constexpr int kPortraitsPerLevel = 12;

// Every animation here runs on the shared game clock, so pieces drawn in one frame stay in step. A
// null sheet draws nothing, which lets callers pass sheets without testing them.
void Animate(SpriteDataManager* sprites, int animation, double x, double y, double scale = 1.0, int flip = 0)
{
    if (sprites)
        sprites->DrawAnimation(animation, TimeManager::Now(), 0, x, y, 0, 0, 0, scale, scale, 1, flip);
}

} // namespace

// Painter's order: later calls cover earlier ones. Everything that depends on the stage record
// sits inside the first test, while the buttons below it are drawn even without a record. The back
// button is used without a test, so it must exist before the first draw.
void StageInformation::Draw()
{
    const StageRecord* record = StageTable::GetInstance()->FindStage(m_world, m_stage);
    if (record && m_panelSprites) {
        DrawPanel();
        DrawNumbers(record->stageType);
        DrawRankBox();
        for (const auto& unit : m_previewUnits)
            unit->Draw();
        DrawRewardRow();
        // The cover goes over the finished rank box at the button's own position. While held it
        // switches animation and shrinks to 0.91, and it is left out when there is no best-score
        // user, just as the box is.
        if (m_rankingButton && m_rankUser) {
            const VtRect box = m_rankingButton->GetRect();
            const bool held = m_rankingButton->IsDown();
            Animate(m_panelSprites, held ? kRankingHeldAnimation : kRankingCoverAnimation, box.x, box.y,
                    held ? kHeldScale : 1.0);
        }
    }
    if (m_rankingButton)
        m_rankingButton->Draw();
    if (m_menuBar)
        m_menuBar->Draw();
    m_backButton->Draw();
    // The guide is given the middle of the panel as its anchor and comes after the buttons, so it
    // lies on top of them.
    if (record && IsTutorialStepShown())
        TutorialManager::GetInstance()->DrawCurrentStep(
            VtPoint::Make(m_panelRect.x + m_panelRect.width / 2, m_panelRect.y + m_panelRect.height / 2));
    if (m_specialOfferShop)
        m_specialOfferShop->Draw();
}

void StageInformation::DrawPanel() const
{
    Animate(m_panelSprites, kPanelAnimation, m_panelRect.x, m_panelRect.y);
    const int backdrop = m_backdropIndex + kFirstBackdropAnimation;
    const VtRect frame = FrameOf(backdrop);
    // The backdrop is placed by its middle across and by its top edge down. With the panel at x
    // 100 and a frame 400 wide, x is 100 + 200 + 25 = 325; the y makes its lower edge meet the
    // panel's.
    Animate(m_panelSprites, backdrop, m_panelRect.x + frame.width / 2 + 25,
            m_panelRect.y + m_panelRect.height - frame.height, 1.0,
            m_backdropMirrored ? SpriteDataManager::kFlipLeftRight : SpriteDataManager::kFlipNone);
}

void StageInformation::DrawNumbers(int kind) const
{
    NumberFont* numbers = NumberFont::GetInstance();
    const float x = static_cast<float>(m_panelRect.x + 520);
    const float y = static_cast<float>(m_panelRect.y + 65);
    // Stage indices run on through the modes, so the remainder restarts the count in each one:
    // index 0 shows as 1, and index kStagesPerMode shows as 1 again.
    numbers->DrawNumber(kStageFont, NumberFont::kAlignLeft, x, y, m_stage % StageMapPanel::kStagesPerMode + 1,
                        NumberFont::kMiddle);
    // Both other positions are measured back from the stage number: the world number lands at
    // panel x + 340 and the kind icon at panel x + 120.
    numbers->DrawNumber(kStageFont, NumberFont::kAlignLeft, x - 180, y, m_world + 1, NumberFont::kMiddle);
    // A type outside the table, negative or above 2, draws no icon instead of reading past the
    // array.
    if (kind >= 0 && kind < static_cast<int>(std::size(kKindIcons)))
        Animate(SpriteDataManagerAtlas::GetInstance()->Get(kSheetWorldMapIcon), kKindIcons[kind], x - 400, y);
}

void StageInformation::DrawRankBox() const
{
    if (!m_rankUser || !m_rankingButton)
        return;
    const VtRect box = m_rankingButton->GetRect();
    Animate(m_panelSprites, kRankBoxAnimation, box.x, box.y);
    StringManager* strings = StringManager::GetInstance();
    // The name string is made anew on every draw and released right after use; without the release
    // one string would be left behind per frame.
    StringUnit* name =
        strings->CreateString(VtRect::Make(0, 0, 190, 25), m_rankUser->m_szNickname, StringManager::kAlignLeft,
                              VtGraphic_Color::Make(1, 1, 1), kRankNameFontSize, 0.0f, false);
    if (name) {
        strings->DrawString(VtPoint::Make(box.x + 170, box.y), name);
        strings->ReleaseString(name);
    }
    NumberFont::GetInstance()->DrawString(kScoreFont, NumberFont::kAlignLeft, static_cast<float>(box.x + 170),
                                          static_cast<float>(box.y + 25), NumberFont::FormatWithCommas(m_rankScore), 0);
    const VtRect pictureFrame = FrameOf(kPictureFrameAnimation);
    // The picture is drawn as a square 5 smaller than the frame's width and inset by 2.5, so a
    // frame 60 wide holds a picture of 55. The lower bound of 0 keeps an empty frame from giving a
    // negative size.
    const double side = std::max(pictureFrame.width - 5, 0.0);
    if (VtGraphicTexture2D* picture = m_rankUser->m_pImage)
        picture->DrawRegion(box.x + pictureFrame.x + 2.5, box.y + pictureFrame.y + 2.5, side, side, 0, 0,
                            picture->GetWidth(), picture->GetHeight());
    else
        Animate(m_panelSprites, kNoPictureAnimation, box.x, box.y);
    // Drawn after the picture or its placeholder, so the border covers the edges.
    Animate(m_panelSprites, kPictureFrameAnimation, box.x, box.y);
    // Pet types count from 1 and sheet animations from 0. Type 0 becomes -1 and ends in the no-pet
    // picture.
    const int petIndex = m_rankUser->m_shPetType - 1;
    const VtRect petFrame = FrameOf(kPetFrameAnimation);
    if (petIndex >= 0 && m_petSprites && m_petSprites->GetAnimation(petIndex)) {
        const VtRect pet = m_petSprites->GetAnimationFrameRect(static_cast<uint8_t>(petIndex), 0, 0);
        const double longer = std::max(pet.width, pet.height);
        // Fits the pet's longer side to the frame's longer side less 5. A 120 by 80 pet in a 65 by
        // 60 frame gets (65 - 5) / 120 = 0.5. A pet frame without size keeps scale 1 and avoids
        // dividing by zero.
        const double scale = longer > 0 ? (std::max(petFrame.width, petFrame.height) - 5) / longer : 1.0;
        Animate(m_petSprites, petIndex, box.x, box.y, scale);
    } else {
        Animate(m_panelSprites, kNoPetAnimation, box.x, box.y);
    }
    Animate(m_panelSprites, kPetFrameAnimation, box.x, box.y);
}

// One reward: its back, its picture and its frame; returns the x after it.
double StageInformation::DrawRewardSlot(double x, double centreY, SpriteDataManager* sprites, int index,
                                        bool isPet) const
{
    // The icon frame sets the slot's width whatever it holds, so the slots are evenly spaced with
    // 5 between them.
    const VtRect slot = FrameOf(kIconFrameAnimation);
    const double cx = x + slot.width / 2;
    Animate(m_panelSprites, kIconBackAnimation, cx, centreY);
    if (isPet) {
        Animate(sprites, index, cx, centreY);
    } else if (sprites) {
        const ArmySlot* army = UserDataManager::GetInstance()->GetArmy(index);
        // Portraits are stored in blocks of 12, one block per awake level. Army 3 at level 2 uses
        // symbol 2 * 12 + 3 = 27; an army without a slot counts as level 0 and uses symbol 3.
        const int symbol = (army ? army->awakeLevel : 0) * kPortraitsPerLevel + index;
        const VtRect icon = sprites->GetSymbolRect(symbol);
        // Taking off the symbol's own offset and half its size puts the visible middle of the
        // portrait on the slot's centre, even for symbols that don't start at their origin.
        sprites->DrawSymbol(symbol, cx - icon.x - icon.width / 2, centreY - icon.y - icon.height / 2, 0, 0, 0, 1.0, 0);
    }
    Animate(m_panelSprites, kIconFrameAnimation, cx, centreY);
    return x + slot.width + 5;
}

void StageInformation::DrawRewardRow() const
{
    Animate(m_panelSprites, kRewardRowAnimation, m_rewardRowRect.x, m_rewardRowRect.y);
    const double centreY = m_rewardRowRect.y + m_rewardRowRect.height / 2;
    // x is a cursor moving right: each label adds its width, and each army slot returns where the
    // next one starts.
    double x = m_rewardRowRect.x + 20;
    if (!m_rewardArmies.empty()) {
        Animate(m_panelSprites, kArmyLabelAnimation, x, centreY);
        x += FrameOf(kArmyLabelAnimation).width;
        for (int army : m_rewardArmies)
            x = DrawRewardSlot(x, centreY, m_armySprites, army, false);
    }
    if (!m_rewardPets.empty()) {
        // The gap separates the two groups, so it is added only when armies came first.
        if (!m_rewardArmies.empty())
            x += 30;
        Animate(m_panelSprites, kPetLabelAnimation, x, centreY);
        x += FrameOf(kPetLabelAnimation).width;
        const int pet = m_rewardPets.front();
        // Remembers where the slot starts so that the not-owned mark below can be centred on it.
        // The slot's returned x is dropped because nothing follows the pet.
        const double slotX = x;
        DrawRewardSlot(x, centreY, m_petSprites, pet, true);
        // The list holds pet indices while OwnsPet takes a type, hence the + 1.
        if (!OwnsPet(pet + 1))
            Animate(m_panelSprites, kNotOwnedAnimation, slotX + FrameOf(kIconFrameAnimation).width / 2, centreY);
    }
    if (m_petOfferButton)
        m_petOfferButton->Draw();
}
