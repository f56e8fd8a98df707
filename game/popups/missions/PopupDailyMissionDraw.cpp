// Drawing of the daily-mission board: the frame, the scrolling description, the bingo
// line overlays, the nine cells and the four line rewards with their flips and reveal.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/popups/missions/PopupDailyMission.h"

#include <cmath>
#include <cstdio>

namespace {

// Middle of the 800 by 480 screen; the board offsets below are relative to it.
constexpr double kCentreX = 400.0;
constexpr double kCentreY = 240.0;

constexpr int kCloseImage = 2;
// Cells flip from 42 to 43 and lines from 45 to 46; 44 and 47 cover cells and lines that are not
// shown yet.
constexpr int kInProgressFace = 42;
constexpr int kCompletedFace = 43;
constexpr int kBackFace = 44;
constexpr int kLockedFace = 45;
constexpr int kUnlockedFace = 46;
constexpr int kBlankFace = 47;
constexpr int kCellStamp = 100;
constexpr int kLineStamp = 56;
// Overlay frames of bingo line bits 0-7: columns, rows, diagonals.
constexpr int kLineOverlays[OnedayMissionProcess::kBingoLineCount] = {51, 52, 53, 48, 49, 50, 54, 55};
// Mission icons by kind; kinds 0, 1, 2 and 5 add the sub-kind.
constexpr int kMissionIcons[10] = {57, 81, 92, 99, 94, 69, 95, 96, 97, 98};
constexpr int kMinutesKind = 3;
// Indexed by the reward's sub-type. DrawLineContents checks against a literal 11, so the length
// and that check must change together.
constexpr int kSkillIcons[11] = {121, 122, 123, 124, 125, 126, 127, 128, 167, 168, 169};
constexpr int kSkillReward = 4;
constexpr int kOwnIconReward = 5;
constexpr int kOwnRewardIcon = 102;

constexpr double kDescriptionX = -304.0, kDescriptionY = -147.0;
constexpr double kDescriptionWidth = 611.0, kDescriptionHeight = 20.0;
constexpr double kScrollSpeed = 50.0;
constexpr double kCellX = 54.0, kCellY = -67.0, kCellPitch = 104.0;
constexpr double kLineX = -168.0;
constexpr double kLineY[4] = {-70.0, 3.0, 77.0, 151.0};
constexpr double kLineStampX = -316.0;
// Flip timer units per second: a full flip to 100 takes half a second and changes face after a
// quarter.
constexpr double kFlipSpeed = 200.0;
constexpr float kFlipMiddle = 50.0f;
constexpr float kFlipEnd = 100.0f;
// A line's flip waits while an earlier line's flip is below this.
constexpr float kLineFlipGap = 60.0f;
constexpr int kCellFont = 11;
constexpr int kNeededFont = 0;
constexpr int kValueFont = 10;
constexpr double kRewardIconScale = 0.7;

bool HasSubKindIcon(int kind)
{
    return kind == 0 || kind == 1 || kind == 2 || kind == 5;
}

// Gives -1 for a type without an icon on the board sheet, which callers take as nothing to draw.
int RewardIcon(int rewardType)
{
    switch (rewardType) {
    case 1:
        return 3;
    case 2:
        return 9;
    case 3:
        return 21;
    default:
        return -1;
    }
}

double Delta()
{
    return TimeManager::GetInstance()->GetDeltaTime();
}

} // namespace

// Nothing is drawn without the board sheet, and DrawBoardFrame relies on this check because it
// uses the sheet unguarded. Drawing also moves the flips on, so it should run once per frame.
void PopupDailyMission::OnDraw()
{
    if (!m_board)
        return;
    m_board->DrawAnimation(kBackground, TimeManager::GetInstance()->GetTotalTime(), 0.0, kCentreX, kCentreY, 0.0, 0.0,
                           0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    if (m_closeButton) {
        const VtRect rect = m_closeButton->GetRect();
        DrawBoardFrame(kCloseImage, rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    DrawDescription(kCentreX, kCentreY);
    DrawBingoLines(kCentreX, kCentreY);
    DrawCells(kCentreX, kCentreY);
    DrawLines(kCentreX, kCentreY);
    PopupWindow::OnDraw();
}

void PopupDailyMission::DrawDescription(double centreX, double centreY)
{
    if (!m_description)
        return;
    const double boxX = centreX + kDescriptionX;
    const double boxY = centreY + kDescriptionY;
    const double width = m_description->GetSize().x;
    StringManager* strings = StringManager::GetInstance();
    // A text that fits is centred and stands still: a width of 500 leaves 55.5 on either side of
    // the 611 strip.
    if (width <= kDescriptionWidth) {
        strings->DrawString(VtPoint::Make(boxX + (kDescriptionWidth - width) / 2, boxY), m_description);
        return;
    }
    // A longer text loops by drawing two copies one text width apart. With a width of 700 after 10
    // seconds the offset is 500, so the first copy ends 200 into the strip and the second takes
    // over there. As the text is wider than the strip, two copies are enough to leave no gap.
    const double offset = std::fmod(TimeManager::GetInstance()->GetTotalTime() * kScrollSpeed, width);
    const VtRect oldClip = Vtgraphic_ClipRect_Get();
    Vtgraphic_ClipRect_Set(boxX, boxY, kDescriptionWidth, kDescriptionHeight);
    strings->DrawString(VtPoint::Make(boxX - offset, boxY), m_description);
    strings->DrawString(VtPoint::Make(boxX - offset + width, boxY), m_description);
    // Put back at once, or the cells and lines drawn next would be cut to the description strip.
    Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
}

void PopupDailyMission::DrawBingoLines(double centreX, double centreY)
{
    const double phase = std::fmod(TimeManager::GetInstance()->GetTotalTime(), 1.0);
    // A triangle wave over one second: phase 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, and then it
    // falls again.
    const double blink = 1.0 - std::fabs(2.0 * phase - 1.0);
    for (int bit = 0; bit < OnedayMissionProcess::kBingoLineCount; ++bit) {
        if (m_lineMaskAtOpen & (1 << bit))
            DrawBoardFrame(kLineOverlays[bit], centreX, centreY);
        else if (m_newLinesMask & (1 << bit))
            DrawBoardFrame(kLineOverlays[bit], centreX, centreY, 1.0, 1.0, blink);
    }
}

// The cosine makes the reveal start slowly and speed up. Halfway, 1 - cos(45 degrees) is about
// 0.293, so 9 cells give 2 and 4 lines give 1. Callers hide only indexes above the result, so
// entry 0 shows from the first frame and index 8 appears after about 2.3 seconds.
int PopupDailyMission::RevealedCount(int total) const
{
    const double elapsed = kRevealMilliseconds - m_revealLeft;
    return static_cast<int>(total * (1.0 - std::cos(kPi / 2 * elapsed / kRevealMilliseconds)));
}

void PopupDailyMission::DrawCells(double centreX, double centreY)
{
    const int revealed = m_step == kRevealing ? RevealedCount(9) : 9;
    for (Record& cell : m_cells) {
        // Indexes run row by row: cell 5 is column 2 of row 1, so it lands at x 400 + 54 + 208 =
        // 662 and y 240 - 67 + 104 = 277.
        const double x = centreX + kCellX + kCellPitch * (cell.index % 3);
        const double y = centreY + kCellY + kCellPitch * (cell.index / 3);
        DrawCell(cell, x, y, revealed);
    }
}

void PopupDailyMission::DrawCell(Record& cell, double x, double y, int revealed)
{
    if (m_step == kWaitingForBoard || (m_step == kRevealing && cell.index > revealed)) {
        DrawBoardFrame(kBackFace, x, y);
        return;
    }
    if (m_step == kRevealing) {
        // This branch runs on every frame of the reveal, so the flag keeps the drop sound to one
        // per cell.
        if (!cell.revealed) {
            cell.revealed = true;
            SoundManager::GetInstance()->PlaySound(kSoundDrop);
        }
        // The reveal shows a cell waiting to flip as still in progress; its timer doesn't move
        // until the reveal is over.
        const bool received = cell.display == kReceived;
        DrawBoardFrame(received ? kCompletedFace : kInProgressFace, x, y);
        DrawCellContents(cell.index, received, x, y);
        if (received)
            DrawBoardFrame(kCellStamp, x, y);
        return;
    }
    switch (cell.display) {
    case kFlipping: {
        // Read before the flip advances, so that the contents match the face drawn in this frame.
        // Only the face is squeezed; icon and text keep their size.
        const bool completedSide = cell.timer >= kFlipMiddle;
        DrawFlip(cell, kInProgressFace, kCompletedFace, x, y);
        DrawCellContents(cell.index, completedSide, x, y);
        // Advancing comes after drawing because the end of a flip sets the timer to 0, which would
        // bring the front face back for one frame.
        if (AdvanceFlip(cell))
            cell.display = kReceived;
        break;
    }
    case kOpen:
        DrawBoardFrame(kInProgressFace, x, y);
        DrawCellContents(cell.index, false, x, y);
        break;
    case kReceived:
        DrawBoardFrame(kCompletedFace, x, y);
        DrawCellContents(cell.index, true, x, y);
        DrawBoardFrame(kCellStamp, x, y);
        break;
    default:
        break;
    }
}

void PopupDailyMission::DrawCellContents(int index, bool completed, double x, double y)
{
    const OnedayMissionSlot* slot = OnedayMissionProcess::GetInstance()->GetSlot(index);
    const OnedayMissionDef* mission = slot ? slot->definition : nullptr;
    // A slot without a definition keeps its bare face, and the kind check guards the ten-entry
    // icon table.
    if (!mission || mission->kind < 0 || mission->kind > 9)
        return;
    // Sub-kind icons must follow their base frame in the sheet: kind 1 with sub-kind 3 uses 81 + 3
    // = 84.
    const int icon = kMissionIcons[mission->kind] + (HasSubKindIcon(mission->kind) ? mission->subKind : 0);
    DrawBoardFrame(icon, x, y);
    NumberFont* numbers = NumberFont::GetInstance();
    const float textY = static_cast<float>(y + 15);
    if (!completed) {
        // Kind 3 is divided by 60 and rounded down, so progress 150 of goal 600 reads 2/10.
        const int divisor = mission->kind == kMinutesKind ? 60 : 1;
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", slot->progress / divisor, mission->goal / divisor);
        numbers->DrawString(kCellFont, kCentred, static_cast<float>(x), textY, text, NumberFont::kMiddle);
        return;
    }
    // The returned start plus the measured width gives the number's right edge, and the icon's
    // centre goes 10 beyond it: start 620 and width 30 put it at 660.
    const float start = numbers->DrawNumber(kCellFont, kCentred, static_cast<float>(x), textY, mission->rewardValue,
                                            NumberFont::kMiddle);
    const float width = numbers->MeasureNumber(kCellFont, mission->rewardValue, NumberFont::kMiddle).width;
    const int rewardIcon = RewardIcon(mission->rewardType);
    if (rewardIcon >= 0)
        DrawBoardFrame(rewardIcon, start + width + 10, textY, kRewardIconScale, kRewardIconScale);
}

void PopupDailyMission::DrawLines(double centreX, double centreY)
{
    const int revealed = m_step == kRevealing ? RevealedCount(4) : 4;
    bool earlierFlipWaits = false;
    for (Record& line : m_lines) {
        const bool mayAdvance = !earlierFlipWaits;
        if (line.display == kFlipping && line.timer < kLineFlipGap)
            earlierFlipWaits = true;
        DrawLine(line, centreX + kLineX, centreY + kLineY[line.index], revealed, mayAdvance);
    }
}

void PopupDailyMission::DrawLine(Record& line, double x, double y, int revealed, bool mayAdvance)
{
    if (m_step == kWaitingForBoard || (m_step == kRevealing && line.index > revealed)) {
        DrawBoardFrame(kBlankFace, x, y);
    } else if (m_step == kRevealing) {
        DrawBoardFrame(kLockedFace, x, y);
    } else {
        switch (line.display) {
        case kFlipping:
            DrawFlip(line, kLockedFace, kUnlockedFace, x, y);
            // The order of the test matters: while the line has to wait, AdvanceFlip isn't called
            // and the timer stands still on the locked face.
            if (mayAdvance && AdvanceFlip(line))
                line.display = kReceived;
            break;
        case kOpen:
            DrawBoardFrame(kLockedFace, x, y);
            break;
        case kReceived:
            DrawBoardFrame(kUnlockedFace, x, y);
            // Placed from the screen centre and not from x, which already holds the line's own
            // offset; the stamp lands at x 84.
            DrawBoardFrame(kLineStamp, kCentreX + kLineStampX, y);
            break;
        default:
            DrawBoardFrame(kBlankFace, x, y);
            break;
        }
    }
    // The contents go over whichever face was drawn, so the reward can be read before the line is
    // earned.
    const OnedayMissionLine* record = OnedayMissionProcess::GetInstance()->GetLine(line.index);
    if (record && record->definition)
        DrawLineContents(*record->definition, x, y);
}

void PopupDailyMission::DrawLineContents(const OnedayLineRewardDef& reward, double x, double y)
{
    NumberFont* numbers = NumberFont::GetInstance();
    numbers->DrawNumber(kNeededFont, kCentred, static_cast<float>(x - 100), static_cast<float>(y - 15),
                        reward.linesNeeded, NumberFont::kMiddle);
    // Type 5 has its value further left than the others, 72 from the icon's centre where they have
    // 28.
    const double valueX = reward.rewardType == kOwnIconReward ? 40 : 84;
    numbers->DrawNumber(kValueFont, kCentred, static_cast<float>(x + valueX), static_cast<float>(y - 11),
                        reward.rewardValue, NumberFont::kMiddle);
    const double iconX = x + 112;
    // Skill icons come from the in-game sheet and not the board sheet. A sub-type of 11 or more
    // shows the value without an icon.
    if (reward.rewardType == kSkillReward) {
        if (m_skillIcons && reward.rewardSubType < 11)
            m_skillIcons->DrawFrame(kSkillIcons[reward.rewardSubType], 0.0, iconX, y, 0.0, 0.0, 0.0,
                                    SpriteDataManager::kFlipNone);
        return;
    }
    const int icon = reward.rewardType == kOwnIconReward ? kOwnRewardIcon : RewardIcon(reward.rewardType);
    if (icon >= 0)
        DrawBoardFrame(icon, iconX, y);
}

// The flip ends only once the timer is past 100: frames of 0.02 seconds add 4 each, so the 26th
// ends it. The timer is then back at 0, so the caller has to change the display on true or the
// flip would start over.
bool PopupDailyMission::AdvanceFlip(Record& record)
{
    record.timer += static_cast<float>(kFlipSpeed * Delta());
    if (record.timer <= kFlipEnd)
        return false;
    record.timer = 0.0f;
    SoundManager::GetInstance()->PlaySound(kSoundDrop);
    return true;
}

void PopupDailyMission::DrawFlip(const Record& record, int fromFrame, int toFrame, double x, double y)
{
    // The first half narrows the old face and the second widens the new one: timers 25 and 75 both
    // give half width. The timer is at most 100 when drawn, so the width never exceeds 1.
    if (record.timer < kFlipMiddle)
        DrawBoardFrame(fromFrame, x, y, 1.0 - record.timer / kFlipMiddle);
    else
        DrawBoardFrame(toFrame, x, y, (record.timer - kFlipMiddle) / kFlipMiddle);
}

void PopupDailyMission::DrawBoardFrame(int frame, double x, double y, double scaleX, double scaleY, double alpha)
{
    // Skips a face seen edge-on at the middle of a flip and an overlay at the dark end of its
    // blink.
    if (scaleX <= 0.0 || alpha <= 0.0)
        return;
    Vtgraphic_State_Push();
    // Scaling about the frame's own position makes a flip close towards its middle instead of
    // sliding across the screen.
    Vtgraphic_ScaleCenter_Set(x, y);
    Vtgraphic_Scale_Set(scaleX, scaleY);
    Vtgraphic_Alpha_Set(alpha);
    m_board->DrawFrame(frame, 0.0, x, y, 0.0, 0.0, 0.0, SpriteDataManager::kFlipNone);
    Vtgraphic_State_Pop();
}
