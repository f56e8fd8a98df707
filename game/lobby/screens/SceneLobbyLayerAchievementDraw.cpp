// The achievements screen's drawing: header, panel, the visible rows clipped to the list,
// the guide hints and the scroll bar.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/tables/AchievementDefinition.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/screens/SceneLobbyLayerAchievement.h"

namespace {

constexpr int kPanelFrame = 0;
constexpr int kTrackFrame = 2;
constexpr int kKnobFrame = 3;
constexpr int kRowFrame = 4;
constexpr int kCompletedIcon = 5;
constexpr int kIcon = 6;
constexpr int kDoneMark = 10;
// The order in the sheet matters from here on: the frame after kBlinkBlue and after kBlue is the
// leaf version, and the frame after kClaimPicture and after kSharePicture is the held version.
constexpr int kBlinkBlue = 11;
constexpr int kBlue = 13;
constexpr int kClaimPicture = 15;
constexpr int kSharePicture = 17;
// These match the touch areas made in BuildRows: the claim button spans 213 to 321, so its centre
// is 267, and the share button's centre is 108 further left at 159.
constexpr double kRewardX = 267.0;
constexpr double kShareLeft = 108.0;
constexpr double kIconInset = 15.0;
constexpr double kTextGap = 10.0;
constexpr double kNameWidth = 682.0 - 108.0;
constexpr double kDescriptionWidth = kNameWidth - 200.0;
constexpr int kNameSize = 21;
constexpr int kDescriptionSize = 19;
constexpr int kAmountFont = 0;

// Draws the frame with its bounding box centred on (x, y).
void DrawFrameCentred(SpriteDataManager* sheet, int frame, double x, double y)
{
    // The frame's box need not start at its origin, so the box's own offset is taken off too. A
    // box at -10 with width 40, centred on 100, is drawn from origin 90 and covers 80 to 120.
    const VtRect box = sheet->GetFrameRect(static_cast<uint8_t>(frame));
    sheet->DrawFrame(frame, 0.0, x - box.x - box.width / 2, y - box.y - box.height / 2, 0.0, 0.0, 0.0, 0);
}

} // namespace

void SceneLobbyLayerAchievement::Draw()
{
    // The helpers below use the sheet and the scroll without testing them, so both are checked
    // here.
    if (!m_sheet || !m_scroll)
        return;
    if (m_back) {
        if (SpriteDataManager* frame = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi1))
            frame->DrawAnimation(kScreenHeaderAnimation, TimeManager::GetInstance()->GetTotalTime(), 0.0, 0.0, 0.0, 0.0,
                                 0.0, 0.0, 1.0, 1.0, 1.0, 0);
        m_back->Draw();
    }
    DrawFrameCentred(m_sheet, kPanelFrame, m_panel.x + m_panel.width / 2, m_panel.y + m_panel.height / 2);
    DrawRows();
    DrawTutorial(false);
    DrawScrollBar();
}

void SceneLobbyLayerAchievement::DrawRows()
{
    // The clip is set inside a pushed state, so the pop at the end frees the scroll bar and later
    // drawing from it.
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(m_listArea.x, m_listArea.y, m_listArea.width, m_listArea.height);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const VtPoint centre = RowCentre(static_cast<int>(i));
        // A row reaches only 41 from its centre, so a margin of 87 skips no row that still shows
        // in the list.
        if (centre.y < m_listArea.y - kRowPitch || centre.y > m_listArea.y + m_listArea.height + kRowPitch)
            continue;
        // Each row gets its own state, so its translation does not add to the next row's.
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(centre.x, centre.y);
        DrawRow(*m_rows[i]);
        Vtgraphic_State_Pop();
    }
    // Moves the guide hint with the content while it stays clipped to the list.
    Vtgraphic_Translate_Set(0.0, -m_scroll->GetOffset().y);
    DrawTutorial(true);
    Vtgraphic_State_Pop();
}

void SceneLobbyLayerAchievement::DrawRow(AchievementRow& row)
{
    const VtRect background = m_sheet->GetFrameRect(kRowFrame);
    DrawFrameCentred(m_sheet, kRowFrame, 0.0, 0.0);
    const int icon = row.completed ? kCompletedIcon : kIcon;
    const VtRect iconBox = m_sheet->GetFrameRect(static_cast<uint8_t>(icon));
    // The origin is the row's centre, so the left edge is negative. With a background 682 wide and
    // an icon 80 wide, the icon's centre is at -286 and the text starts at -236.
    const double left = -background.width / 2;
    DrawFrameCentred(m_sheet, icon, left + kIconInset + iconBox.width / 2, 0.0);
    const double textX = left + kIconInset + iconBox.width + kTextGap;
    if (row.definition) {
        StringManager* strings = StringManager::GetInstance();
        strings->DrawText(VtRect::Make(textX, -kRowHeight / 2.0 + kTextGap, kNameWidth, 30.0), row.definition->name, 0,
                          VtGraphic_Color::Make(1.0, 0.753, 0.0), kNameSize, 0.0f, false);
        strings->DrawText(VtRect::Make(textX, -8.0, kDescriptionWidth, 50.0), row.definition->description, 0,
                          VtGraphic_Color::Make(1.0, 1.0, 1.0), kDescriptionSize, 0.0f, false);
    }
    DrawReward(row);
    // Share buttons exist for completed rows but are drawn only while the player is signed in.
    const bool signedIn = SocialManager::GetInstance()->IsLogin();
    if (signedIn && row.share)
        DrawFrameCentred(m_sheet, row.share->IsDown() ? kSharePicture + 1 : kSharePicture, kRewardX - kShareLeft, 0.0);
    if (row.claim)
        row.claim->Draw();
    if (signedIn && row.share)
        row.share->Draw();
}

void SceneLobbyLayerAchievement::DrawReward(const AchievementRow& row) const
{
    if (row.rewarded) {
        DrawFrameCentred(m_sheet, kDoneMark, kRewardX, 0.0);
        return;
    }
    if (row.rewardKind == AchievementRow::kNoReward && !row.completed)
        return;
    const int currency = row.rewardKind == AchievementRow::kLeaf ? 1 : 0;
    // A completed, unclaimed row alternates with m_blink between the claim picture and its reward.
    // Without a reward to show, the other phase stays empty and the claim picture simply flashes.
    // Uncompleted rows show their reward steadily.
    if (row.completed && !m_blink) {
        const bool held = row.claim && row.claim->IsDown();
        DrawFrameCentred(m_sheet, held ? kClaimPicture + 1 : kClaimPicture, kRewardX, 0.0);
        return;
    }
    if (row.rewardKind == AchievementRow::kNoReward)
        return;
    // For a leaf reward currency is 1, giving frame 12 on a completed row and 14 on one still
    // open.
    DrawFrameCentred(m_sheet, (row.completed ? kBlinkBlue : kBlue) + currency, kRewardX, 0.0);
    NumberFont::GetInstance()->DrawNumber(kAmountFont, NumberFont::kAlignCentre, static_cast<float>(kRewardX), -3.0f,
                                          row.rewardAmount, NumberFont::kMiddle);
}

void SceneLobbyLayerAchievement::DrawTutorial(bool listHint) const
{
    TutorialManager* tutorial = TutorialManager::GetInstance();
    // Step 0 belongs to the scrolled list, steps 1 and 2 to the fixed screen. Draw and DrawRows
    // each ask for their own kind, so a step is drawn in one of the two places.
    const bool shown = listHint ? tutorial->IsStepActive(0) : tutorial->IsStepActive(1) || tutorial->IsStepActive(2);
    if (shown)
        tutorial->DrawCurrentStep(VtPoint::Make(0.0, 0.0));
}

void SceneLobbyLayerAchievement::DrawScrollBar() const
{
    const VtRect track = m_sheet->GetFrameRect(kTrackFrame);
    const VtRect knob = m_sheet->GetFrameRect(kKnobFrame);
    // Taking off each frame's own box offset puts the visible left edge 15 inside the touch track.
    // The knob's top edge, not its middle, sits at m_knob.y.
    m_sheet->DrawFrame(kTrackFrame, 0.0, m_track.x + 15 - track.x, m_track.y - track.y, 0.0, 0.0, 0.0, 0);
    m_sheet->DrawFrame(kKnobFrame, 0.0, m_track.x + 15 - knob.x, m_track.y + m_knob.y - knob.y, 0.0, 0.0, 0.0, 0);
}
