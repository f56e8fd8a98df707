/*
 * Shows a defence ranking board from one DefenceRankInfo and handles its two ways of closing.
 * SetInfo supplies the data and, on first use, builds the notice text and starts its scroll, which
 * OnUpdate restarts whenever it runs out. A touch on the close area leads through CloseBoard
 * either straight to the finished state or to a message box. In the second case the board stops
 * drawing but keeps updating, because OnUpdate has to see the box's button before it can finish.
 */
#include "game/popups/defence/PopupDefenceModeInfo.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Tween.h"
#include "game/popups/PopupTouchArea.h"
#include "game/startup/SceneUpdate.h"

namespace {

constexpr int kCongratulationParam = 20;
constexpr int kNoticeSize = 20;
constexpr double kNoticeBoxWidth = 2048, kNoticeBoxHeight = 22;
// The notice's clip window is 450 wide, so a start at 455 puts the text just beyond its right
// edge.
constexpr float kNoticeStartX = 455.0f;
constexpr float kNoticeSeconds = 20.0f;
constexpr int kLastWeekBoard = 28, kThisWeekBoard = 27, kEventBanner = 29, kCloseMark = 2, kLeafIcon = 9, kBlueIcon = 3,
              kPetAnimation = 16;
constexpr int kTopRows = 3;
constexpr int kBracketFont = 11, kAmountFont = 1;
constexpr int kLineSize = 18;

} // namespace

PopupDefenceModeInfo::PopupDefenceModeInfo()
{
    m_sheet199 = SpriteDataManagerAtlas::GetInstance()->Get(kSheetEvent2);
    m_screen = VtDevice_GetScreenRect();
    // The whole board sits 20 below the middle of the screen; every other position is an offset
    // from this point, so it has to be set before the close area.
    m_centre = VtPoint::Make(m_screen.width / 2, m_screen.height / 2 + 20);
    m_closeRect = VtRect::Make(m_centre.x + 337, m_centre.y - 208, 60, 60);
    m_frameShown = false;
}

PopupDefenceModeInfo::~PopupDefenceModeInfo()
{
    // The notice string is created by this popup and released here. It is null if SetInfo never
    // ran or the notice was empty.
    if (m_notice)
        StringManager::GetInstance()->ReleaseString(m_notice);
}

bool PopupDefenceModeInfo::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupDefenceModeInfo::SetInfo(DefenceRankInfo info)
{
    m_info = info;
    // Forces an end to the text, so a notice that fills the whole array can't be read past its
    // last byte.
    m_info.notice[DefenceRankInfo::kLongestNotice] = '\0';
    // The featured pet is the one in the first reward row. Later calls replace the table data but
    // keep the sprite already loaded.
    if (!m_petSprite) {
        const DefenceRankInfo::Row& featured = m_info.rows[0];
        SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
        m_petSprite = atlas->Get(kSheetFirstPet + featured.pet);
        atlas->SetupPetSprite(featured.pet, featured.petLevel);
    }
    if (!m_noticePrepared) {
        // Set even for an empty notice, so a later call won't create a second string over the
        // first; the destructor releases just one.
        m_noticePrepared = true;
        if (m_info.notice[0] != '\0')
            m_notice =
                StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, kNoticeBoxWidth, kNoticeBoxHeight),
                                                           m_info.notice, kLeft, kWhite, kNoticeSize, 0.0f, false);
        StartNoticeScroll();
    }
}

void PopupDefenceModeInfo::StartNoticeScroll()
{
    // Ending at minus the text's width carries the last letter past the left edge. A notice 600
    // wide moves from 455 to -600, which is 1055 in 20 seconds, so longer notices scroll faster.
    const float width = m_notice ? static_cast<float>(m_notice->GetSize().x) : 0.0f;
    m_noticeTween.Start(kNoticeStartX, 0.0f, -width, 0.0f, kNoticeSeconds, Tween::kLinear);
}

void PopupDefenceModeInfo::OnUpdate()
{
    if (IsFinished())
        return;
    PopupManager* popups = PopupManager::GetInstance();
    // The box was opened by CloseBoard with this same button id. Its handle goes back to -1 so
    // that it is neither polled nor closed again.
    if (m_messageBox >= 0 && popups->IsButtonClicked(m_messageBox, kMessageButton)) {
        popups->ClosePopup(m_messageBox);
        m_messageBox = -1;
        SetFinished(true);
    }
    m_noticeTween.Update();
    // Without m_noticePrepared the scroll would start before SetInfo had supplied a text to
    // measure.
    if (m_noticePrepared && !m_noticeTween.IsActive())
        StartNoticeScroll();
}

bool PopupDefenceModeInfo::OnTouch()
{
    if (m_touchEnabled && PopupTouchArea::FirstFingerBeganIn(m_closeRect)) {
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        // Cleared before closing, so further touches while the message box is up can't open a
        // second one.
        m_touchEnabled = false;
        CloseBoard();
    }
    return PopupWindow::OnTouch();
}

// A top three finish last week is congratulated before the board goes.
void PopupDefenceModeInfo::CloseBoard()
{
    const int previousRank = m_info.previousRank;
    // The congratulation depends on previousRank and applies to last week's board alone; a rank of
    // 0 or below counts as no placing.
    if (!m_info.lastWeek || previousRank < 1 || previousRank > 3) {
        SetFinished(true);
        return;
    }
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText("popupsocial_05"), {previousRank});
    PopupManager* popups = PopupManager::GetInstance();
    m_messageBox = popups->OpenPopup(kPopupTextField, kCongratulationParam, text.c_str());
    popups->AddButton(m_messageBox, kMessageButton);
    // Hides the board behind the box without finishing it; OnUpdate finishes it once the box's
    // button is clicked.
    m_drawing = false;
}

std::string PopupDefenceModeInfo::RankingLine(int rank, int grade)
{
    TextScript* texts = TextScript::GetInstance();
    // The first three places are named by rank alone: rank 2 fills one number into its text, while
    // rank 57 with grade 3 fills in both.
    if (rank >= 1 && rank <= 3)
        return TextFormat::Fill(texts->GetText("ranking"), {rank});
    return TextFormat::Fill(texts->GetText("ranking_grade"), {rank, grade});
}

void PopupDefenceModeInfo::OnDraw()
{
    if (!m_drawing || !m_sheet199)
        return;
    const double now = GameTime();
    DrawSheet(m_info.lastWeek ? kLastWeekBoard : kThisWeekBoard, m_centre.x, m_centre.y);
    if (defenceOpenEvent)
        DrawSheet(kEventBanner, m_centre.x, m_centre.y);
    if (m_notice) {
        // The clip area is shared by all drawing, so the old one is put back after the notice;
        // otherwise everything drawn later would be cut to this strip.
        const VtRect oldClip = Vtgraphic_ClipRect_Get();
        Vtgraphic_ClipRect_Set(m_centre.x - 221, m_centre.y - 150, 450, 25);
        // The tween's x is relative to the clip window's left edge, 221 left of the centre.
        StringManager::GetInstance()->DrawString(
            VtPoint::Make(m_centre.x - 221 + m_noticeTween.current.x, m_centre.y - 150), m_notice);
        Vtgraphic_ClipRect_Set(oldClip.x, oldClip.y, oldClip.width, oldClip.height);
    }
    DrawSheet(kCloseMark, m_closeRect.x + m_closeRect.width / 2, m_closeRect.y + m_closeRect.height / 2);
    if (m_petSprite)
        m_petSprite->DrawAnimation(kPetAnimation, now, 0.0, m_centre.x - 250, m_centre.y + 60, 0.0, 0.0, 0.0, 1.0, 1.0,
                                   1.0, SpriteDataManager::kFlipLeftRight);
    DrawRewardTable();
    DrawRankingLines();
}

void PopupDefenceModeInfo::DrawRewardTable()
{
    NumberFont* numbers = NumberFont::GetInstance();
    for (int i = 0; i < DefenceRankInfo::kRows; ++i) {
        const DefenceRankInfo::Row& row = m_info.rows[i];
        const double y = m_centre.y - 90 + 26 * i;
        const auto leafX = static_cast<float>(m_centre.x + 150);
        numbers->DrawNumber(kAmountFont, kCentred, leafX, static_cast<float>(y), row.leaf, NumberFont::kMiddle);
        DrawSheet(kLeafIcon, leafX + 45, y);
        // The first three rows show their leaf reward only; the bracket and the blue reward start
        // with the fourth row.
        if (i < kTopRows)
            continue;
        // A bracket starts one past the end of the row above, except that the first bracket starts
        // at 1. Grades of 10 and 30 in rows 3 and 4 give "1-10" and "11-30".
        const int from = i == kTopRows ? 1 : m_info.rows[i - 1].grade + 1;
        const std::string bracket = std::to_string(from) + "-" + std::to_string(row.grade);
        numbers->DrawString(kBracketFont, kCentred, static_cast<float>(m_centre.x + 40), static_cast<float>(y),
                            bracket.c_str(), NumberFont::kMiddle);
        const auto blueX = static_cast<float>(m_centre.x + 260);
        numbers->DrawNumber(kAmountFont, kCentred, blueX, static_cast<float>(y), row.blue, NumberFont::kMiddle);
        DrawSheet(kBlueIcon, blueX + 45, y);
    }
}

void PopupDefenceModeInfo::DrawRankingLines()
{
    const std::string people = TextFormat::Fill(TextScript::GetInstance()->GetText("person"), {m_info.participants});
    const double x = m_centre.x - 200;
    const double y = m_centre.y + 120;
    // Last week's board has two lines, participants and rank. This week's has three, with the
    // previous result on top, and lines are 26 apart.
    if (m_info.lastWeek) {
        DrawText(people, x, y);
        DrawText(RankingLine(m_info.rank, m_info.grade), x, y + 26);
        return;
    }
    DrawText(RankingLine(m_info.previousRank, m_info.previousGrade), x, y);
    DrawText(people, x, y + 26);
    DrawText(RankingLine(m_info.rank, m_info.grade), x, y + 52);
}

void PopupDefenceModeInfo::DrawSheet(int animation, double x, double y)
{
    // Has no null check of its own; OnDraw returns before any drawing when the sheet is missing.
    m_sheet199->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                              SpriteDataManager::kFlipNone);
}

void PopupDefenceModeInfo::DrawText(const std::string& text, double x, double y)
{
    StringManager::GetInstance()->DrawText(VtRect::Make(x, y, 300, kLineSize + 6), text.c_str(), kLeft, kWhite,
                                           kLineSize, 0.0f, false);
}
