/*
 * Drives the daily-mission board as a step machine that polls OnedayMissionProcess on each update.
 * Init sends the board request and waits; once the board is there, BuildDisplay copies its states
 * into the cell and line records, and a new day passes through the reveal before going idle. From
 * idle, ClaimNext sends one reward request and the matching claiming step waits for its reply,
 * restarts that record's flip and returns to idle. The records are shared with the drawing code,
 * which advances the flips and marks them received.
 */
#include "game/popups/missions/PopupDailyMission.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/managers/OnedayMissionProcess.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

constexpr double kScreenWidth = 800.0;
constexpr double kScreenHeight = 480.0;
constexpr double kCloseSize = 56.0;
constexpr double kCloseTop = 7.0;
constexpr int kDescriptionFontSize = 16;
constexpr double kDescriptionBoxWidth = 2048.0;
constexpr double kDescriptionBoxHeight = 128.0;
// Dark ink, which reads on the board's light paper.
const VtGraphic_Color kDescriptionColor = VtGraphic_Color::Make(0.13, 0.13, 0.13);

} // namespace

PopupDailyMission::PopupDailyMission()
{
    // The indexes give each record its place on the board, and the covered faces are drawn before
    // BuildDisplay has run, so they must be set from the start.
    for (int i = 0; i < 9; ++i)
        m_cells[i].index = i;
    for (int j = 0; j < 4; ++j)
        m_lines[j].index = j;
}

// The button and the description string are owned here; the sprite sheets come from the atlas and
// are left to it.
PopupDailyMission::~PopupDailyMission()
{
    delete m_closeButton;
    ReleaseDescription();
}

void PopupDailyMission::ReleaseDescription()
{
    if (m_description)
        StringManager::GetInstance()->ReleaseString(m_description);
    m_description = nullptr;
}

void PopupDailyMission::LayoutText(double x, double y, double width, double height)
{
    if (m_frameButton)
        m_frameButton->Create(x, y, width, height, true);
}

bool PopupDailyMission::Init(int /*param*/, const char* /*text*/)
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_board = atlas->Get(kSheetEvent2);
    m_skillIcons = atlas->Get(kSheetInGameUi);
    m_frameNumber = kBackground;
    m_frameShown = false;
    m_background = true;
    m_autoClaim = true;
    m_lineMaskAtOpen = 0;
    m_newLinesMask = 0;
    m_step = kWaitingForBoard;
    OnedayMissionProcess::GetInstance()->RequestInitialize();

    const VtRect bounds = m_board ? m_board->GetFrameRect(kBackground) : VtRect();
    m_frameRect = VtRect::Make(kScreenWidth / 2, kScreenHeight / 2, bounds.width, bounds.height);
    const double right = kScreenWidth / 2 + bounds.width / 2;
    const double top = kScreenHeight / 2 - bounds.height / 2;
    // Frees the button of an earlier Init, so the popup can be initialised again without a leak.
    delete m_closeButton;
    m_closeButton = new ButtonObject();
    m_closeButton->Create(right - kCloseSize, top + kCloseTop, kCloseSize, kCloseSize, true);
    return true;
}

void PopupDailyMission::OnUpdate()
{
    OnedayMissionProcess* daily = OnedayMissionProcess::GetInstance();
    // Checked ahead of the steps, since a failed request would otherwise leave the popup waiting
    // for a reply.
    if (daily->TakeErrorShown()) {
        SetFinished(true);
        return;
    }
    switch (m_step) {
    case kIdle:
        if (m_autoClaim)
            ClaimNext();
        break;
    case kWaitingForBoard:
        if (daily->IsInitialized()) {
            BuildDisplay();
            m_revealLeft = kRevealMilliseconds;
            m_step = daily->IsNewDay() ? kRevealing : kIdle;
        }
        break;
    case kRevealing:
        // Whole milliseconds are taken off, so a frame of 0.0167 seconds counts as 16. The reveal
        // ends only below zero: 10 left minus 16 gives -6, which is set to 0.
        m_revealLeft -= static_cast<int>(TimeManager::GetInstance()->GetDeltaTime() * 1000);
        if (m_revealLeft < 0) {
            m_revealLeft = 0;
            m_step = kIdle;
        }
        break;
    case kClaimingSlot:
        if (daily->TakeSlotRewardDone()) {
            m_cells[m_claimedSlot].display = kFlipping;
            m_cells[m_claimedSlot].timer = 0.0f;
            m_step = kIdle;
            // Keeps only the lines gained since opening: with mask 1 at opening and 9 now, the
            // result is 8, so bit 3 alone blinks.
            m_newLinesMask = daily->GetLineMask() & ~m_lineMaskAtOpen;
        }
        break;
    case kClaimingLine:
        if (daily->TakeLineRewardDone()) {
            m_lines[m_claimedLine].display = kFlipping;
            m_lines[m_claimedLine].timer = 0.0f;
            m_step = kIdle;
        }
        break;
    }
    if (m_closeButton && m_closeButton->IsClicked())
        SetFinished(true);
}

// Cells go before lines, and at most one request leaves per call. A claimed entry has to leave its
// claimable state by the time its reply is taken, or the next scan would pick it again. When
// nothing is left, automatic claiming stays off until the next Init.
void PopupDailyMission::ClaimNext()
{
    OnedayMissionProcess* daily = OnedayMissionProcess::GetInstance();
    for (int i = 0; i < OnedayMissionProcess::kSlotCount; ++i) {
        if (daily->GetSlot(i)->state == OnedayMissionSlot::kCompleted) {
            daily->RequestSlotReward(i);
            m_claimedSlot = i;
            m_step = kClaimingSlot;
            return;
        }
    }
    for (int j = 0; j < OnedayMissionProcess::kLineCount; ++j) {
        if (daily->GetLine(j)->state == OnedayMissionLine::kClaimable) {
            daily->RequestLineReward(j);
            m_claimedLine = j;
            m_step = kClaimingLine;
            return;
        }
    }
    m_autoClaim = false;
}

// Line states pass through here too, so their numeric values have to match those of the slot
// states.
int PopupDailyMission::DisplayOf(int state)
{
    if (state == OnedayMissionSlot::kReceived)
        return kReceived;
    return state == OnedayMissionSlot::kCompleted ? kFlipping : kOpen;
}

void PopupDailyMission::BuildDisplay()
{
    OnedayMissionProcess* daily = OnedayMissionProcess::GetInstance();
    for (int i = 0; i < 9; ++i)
        m_cells[i] = Record{i, DisplayOf(daily->GetSlot(i)->state), false, 0.0f};
    for (int j = 0; j < 4; ++j)
        m_lines[j] = Record{j, DisplayOf(daily->GetLine(j)->state), false, 0.0f};
    // Taken before any claim, as the baseline that tells old lines from new ones.
    m_lineMaskAtOpen = daily->GetLineMask();
    ReleaseDescription();
    m_description =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, kDescriptionBoxWidth, kDescriptionBoxHeight),
                                                   TextScript::GetInstance()->GetText(daily->GetDescription()), 0,
                                                   kDescriptionColor, kDescriptionFontSize, 0.0f, false);
}

bool PopupDailyMission::OnTouch()
{
    if (!m_closeButton)
        return false;
    return m_closeButton->Touch();
}
