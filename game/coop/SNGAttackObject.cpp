/*
 * Keeps one attack's record and draws it as a list row with a bar, join count, countdown, owner
 * and two buttons. Init takes over the record, builds texts and buttons and notes the time; Update
 * refreshes the elapsed time that the countdown is reckoned from. The buttons lie in coordinates
 * around the row's centre x and top y, so DrawButtonsOnly moves the origin there first. Touch
 * feeds the buttons, after which IsActionClicked and IsJoinListToggled report clicks. Release
 * empties the row, and the drawing and touch methods check for what it dropped.
 */
#include "game/coop/SNGAttackObject.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/SNGAttackData.h"
#include "game/coop/SNGAttackFriends.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kBarAnimation = 8;
constexpr int kFillAnimation = 9;
constexpr int kPlateAnimation = 7;
constexpr int kArrowAnimation = 15;
constexpr int kJoinFace = 16;
constexpr int kRewardFace = 18;
constexpr int kSoulAnimation = 26;
constexpr int kFinishedStamp = 58;
constexpr int kCountFont = 1;
constexpr int kSoulFont = 0;
constexpr int kBottom = 0x300;
constexpr int kLabelFontSize = 24;
constexpr int kStagesPerMode = 20;
constexpr int kHardFirstStage = 20;
constexpr int kChaosFirstStage = 40;
const VtGraphic_Color kGold = VtGraphic_Color::Make(1.0, 0.753, 0.0);
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

double WallClock()
{
    return TimeManager::GetInstance()->GetWallClock();
}

const char* LabelKey(int stage)
{
    // The highest limit is tested first, since a stage of 45 would pass the test for 20 too.
    if (stage >= kChaosFirstStage)
        return "sng_world_stage_death";
    if (stage >= kHardFirstStage)
        return "sng_world_stage_hell";
    return "sng_world_stage_normal";
}

} // namespace

SNGAttackObject::SNGAttackObject() = default;

SNGAttackObject::~SNGAttackObject()
{
    Release();
}

bool SNGAttackObject::Init(SpriteDataManager* panelSprites, SpriteDataManager* rowSprites,
                           std::unique_ptr<SNGAttackData> record)
{
    // A refused call changes no member, but the record handed in is destroyed with the parameter.
    if (!panelSprites || !rowSprites || !record)
        return false;
    m_record = std::move(record);
    m_panelSprites = panelSprites;
    m_rowSprites = rowSprites;
    VtRect row = CoopDrawing::SymbolRect(rowSprites, m_record->world);
    // A world whose symbol has no size is measured as symbol 0; Draw falls back to the same
    // symbol.
    if (row.width <= 0 && row.height <= 0)
        row = CoopDrawing::SymbolRect(rowSprites, 0);
    m_size = VtPoint::Make(row.width, row.height);
    const double w = m_size.x;
    const double h = m_size.y;
    MakeLabel();
    const VtRect face = CoopDrawing::AnimationRect(panelSprites, kJoinFace);
    m_actionButton = std::make_unique<ButtonObject>();
    // Ends 5 short of the row's right edge: in a row 600 wide a face of 100 runs from 195 to 295.
    // The join face sets the size for the reward face as well.
    m_actionButton->Create(w / 2 - face.width - 5, (h - face.height) / 2, face.width, face.height, true);
    m_joinButton = std::make_unique<ButtonObject>();
    // The right edge falls at 30 for any row width, as the halves of w cancel out: a row of 600
    // gives -220 to 30. The button ends 8 above the row's bottom.
    m_joinButton->Create(80 - w / 2, h - 48, w / 2 - 50, 40, true);
    FindOwner();
    // The countdown starts here: GetRemainingSeconds takes the time since this moment off the
    // record's remainTime.
    m_createdAt = WallClock();
    m_nickname = StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, w, h), m_record->ownerName.c_str(),
                                                            kLeftAligned, kWhite, kNameFontSize, 0.0f, false);
    return true;
}

void SNGAttackObject::MakeLabel()
{
    const int stage = m_record->stage;
    // World and stage count from 0 and are shown from 1: world 2, stage 27 fills in 3 and 8, with
    // the text for stages 20 to 39.
    const std::string text = TextFormat::Fill(TextScript::GetInstance()->GetText(LabelKey(stage)),
                                              {m_record->world + 1, stage % kStagesPerMode + 1});
    std::memset(m_label, 0, sizeof m_label);
    // A text too long for m_label is cut to fit and still terminated.
    std::snprintf(m_label, sizeof m_label, "%s", text.c_str());
    m_labelText = StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, m_size.x, 30), m_label, kLeftAligned,
                                                             kWhite, kLabelFontSize, 0.0f, false);
}

// Looks for the owner's id first in the player's own record, then among the friends, and stops at
// the first match. The record found stays the social manager's; an owner who is neither leaves
// m_owner null, and DrawOwner then has no picture to pass on.
void SNGAttackObject::FindOwner()
{
    SocialManager* social = SocialManager::GetInstance();
    const std::string& id = m_record->ownerId;
    SocialUser* me = social->GetMyUser();
    if (me && id == me->m_szId) {
        m_owner = me;
    } else {
        for (int index = 0; index < social->GetFriendCount() && !m_owner; ++index) {
            SocialUser* user = social->GetFriend(index);
            if (user && id == user->m_szId)
                m_owner = user;
        }
    }
    if (m_owner)
        social->RequestProfileImage(m_owner);
}

void SNGAttackObject::Update()
{
    // Asked again on each update until the owner's record holds a picture, as the one requested in
    // FindOwner may come later.
    if (m_owner && !m_owner->m_pImage)
        SocialManager::GetInstance()->LoadProfileImage(m_owner);
    // The countdown moves only through this line, so a row that is drawn but not updated shows a
    // standing time.
    m_elapsed = WallClock() - m_createdAt;
}

int SNGAttackObject::GetRemainingSeconds() const
{
    if (!m_record)
        return 0;
    // Fractions are dropped: 90 seconds less 30.5 gives 59. Once the time has run out the result
    // stays 0.
    return std::max(static_cast<int>(m_record->remainTime - m_elapsed), 0);
}

void SNGAttackObject::FormatRemaining(int seconds, char* out, int capacity)
{
    // 3725 seconds read 01:02:05. Hours do not wrap into days, so 90000 seconds read 25:00:00.
    std::snprintf(out, static_cast<size_t>(capacity), "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
}

double SNGAttackObject::FillShift(int hpIs, int hpMax, double barWidth)
{
    // Without a maximum the bar counts as empty, which also avoids dividing by zero.
    if (hpMax <= 0)
        return barWidth;
    // The fill moves right by the missing part: 30 of 120 on a bar 200 wide shifts it by 150.
    return (1.0 - static_cast<double>(hpIs) / hpMax) * barWidth;
}

VtPoint SNGAttackObject::Draw(double x, double y)
{
    // A row without a record takes no height: the next one gets the same y.
    if (!m_record)
        return VtPoint::Make(x, y);
    const double c = y + m_size.y / 2;
    // Painted from back to front: the row's symbol goes over the bar and its shifted fill, and
    // counts, owner and buttons go over the symbol.
    DrawBar(x, c);
    if (m_rowSprites) {
        const int symbol = m_rowSprites->GetSymbol(m_record->world) ? m_record->world : 0;
        m_rowSprites->DrawSymbol(symbol, x, c, 0, 0, 0, 1, 0);
    }
    DrawCounts(x, c);
    DrawOwner(x, y, c);
    return DrawButtonsOnly(x, y);
}

void SNGAttackObject::DrawBar(double x, double c) const
{
    const VtRect bar = CoopDrawing::AnimationRect(m_panelSprites, kBarAnimation);
    CoopDrawing::Animate(m_panelSprites, kBarAnimation, x, c);
    CoopDrawing::Animate(m_panelSprites, kFillAnimation, x + FillShift(m_record->hpIs, m_record->hpMax, bar.width), c);
}

void SNGAttackObject::DrawCounts(double x, double c) const
{
    NumberFont* font = NumberFont::GetInstance();
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", m_record->joinIs, m_record->joinMax);
    font->DrawString(kCountFont, kLeftAligned, static_cast<float>(x + 100), static_cast<float>(c - 10), text, kBottom);
    // The countdown and the finished stamp exclude each other; any other state shows neither, just
    // the join count.
    if (m_record->complete == SNGAttackData::kRunning) {
        FormatRemaining(GetRemainingSeconds(), text, sizeof text);
        font->DrawString(kCountFont, kLeftAligned, static_cast<float>(x + 80), static_cast<float>(c - 10), text, 0);
    } else if (m_record->complete == SNGAttackData::kFinished) {
        CoopDrawing::Animate(m_panelSprites, kFinishedStamp, x + 140, c);
    }
}

void SNGAttackObject::DrawOwner(double x, double y, double c) const
{
    const VtRect plate = CoopDrawing::AnimationRect(m_panelSprites, kPlateAnimation);
    const double plateX = x - m_size.x / 2 + 70;
    CoopDrawing::Animate(m_panelSprites, kPlateAnimation, plateX, c);
    StringManager* strings = StringManager::GetInstance();
    if (m_nickname)
        strings->DrawString(VtPoint::Make(plateX + plate.x + 10, c + plate.y), m_nickname);
    if (m_labelText) {
        const VtPoint label = VtPoint::Make(plateX + plate.x + 10, y + 4);
        // The same text in black, one unit right and down, makes a shadow, so it has to come
        // before the gold one.
        strings->DrawStringColor(VtPoint::Make(label.x + 1, label.y + 1), m_labelText, kBlack);
        strings->DrawStringColor(label, m_labelText, kGold);
    }
    CoopDrawing::DrawPicture(m_owner ? m_owner->m_pImage : nullptr, plateX + plate.x - CoopDrawing::kPictureSide - 5,
                             c - CoopDrawing::kPictureSide / 2);
}

VtPoint SNGAttackObject::DrawButtonsOnly(double x, double y)
{
    // The buttons' rectangles are relative to the row's anchor, so the shift has to cover the
    // faces as well and is undone before returning.
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x, y);
    if (m_actionButton)
        m_actionButton->Draw();
    if (m_joinButton)
        m_joinButton->Draw();
    if (m_record)
        DrawButtonFaces();
    Vtgraphic_State_Pop();
    // The top of the next row, so a caller can stack rows by passing the result on.
    return VtPoint::Make(x, y + m_size.y);
}

void SNGAttackObject::DrawButtonFaces() const
{
    // The arrow turns with the join list's shown state; a row without participants has none.
    if (m_record->complete != SNGAttackData::kNoParticipants)
        CoopDrawing::Animate(m_panelSprites, kArrowAnimation, 10, 55, 0.8, m_joinListShown ? -90.0 : 90.0);
    // Anything but finished counts as running here, so a row without participants also shows the
    // join face and its soul cost.
    const bool running = m_record->complete != SNGAttackData::kFinished;
    // Used without a test: Init makes this button along with the record and Release drops both, so
    // the caller's check of the record covers it.
    const VtRect box = m_actionButton->GetRect();
    const VtRect face = CoopDrawing::AnimationRect(m_panelSprites, kJoinFace);
    // The held face is the next animation: 16 becomes 17, 18 becomes 19.
    const int animation = (running ? kJoinFace : kRewardFace) + (m_actionButton->IsDown() ? 1 : 0);
    CoopDrawing::Animate(m_panelSprites, animation, box.x - face.x, box.y - face.y);
    if (!running)
        return;
    NumberFont::GetInstance()->DrawNumber(kSoulFont, kCentred, static_cast<float>(box.x + box.width / 2),
                                          static_cast<float>(box.y + box.height / 2), m_record->needSoul,
                                          NumberFont::kMiddle);
    CoopDrawing::Animate(m_panelSprites, kSoulAnimation, box.x + box.width - 20, box.y + box.height / 2);
}

bool SNGAttackObject::Touch()
{
    // The join button sees only touches that the action button did not take.
    if (m_actionButton && m_actionButton->Touch())
        return true;
    return m_joinButton && m_joinButton->Touch();
}

bool SNGAttackObject::IsActionClicked()
{
    return m_actionButton && m_actionButton->IsClicked();
}

bool SNGAttackObject::IsJoinListToggled()
{
    if (!m_joinButton || !m_joinButton->IsClicked())
        return false;
    // Flips the arrow drawn by DrawButtonFaces; showing or hiding the list itself is up to the
    // caller that gets true.
    m_joinListShown = !m_joinListShown;
    return true;
}

void SNGAttackObject::AddJoinMember(SNGAttackPanel* /*panel*/, const SNGJoinMember& member)
{
    // The list is made with the first participant, and Init gives it its sheet before any row is
    // added. No picture is fetched from here; that takes a StartNextDownload on the list.
    if (!m_joinList) {
        m_joinList = std::make_unique<SNGAttackFriends>();
        m_joinList->Init();
    }
    m_joinList->AddFriend(member);
}

void SNGAttackObject::ClearButtons()
{
    if (m_actionButton)
        m_actionButton->ClearState();
    if (m_joinButton)
        m_joinButton->ClearState();
}

// Can run twice, as it does when the destructor follows an explicit call: each part is tested or
// reset, so nothing is given back a second time.
void SNGAttackObject::Release()
{
    if (m_actionButton)
        m_actionButton->Release();
    m_actionButton.reset();
    if (m_joinButton)
        m_joinButton->Release();
    m_joinButton.reset();
    m_record.reset();
    // Destroying the list runs its own Release, which cancels picture transfers still under way.
    m_joinList.reset();
    // The texts belong to the string manager, so they are handed back to it and the pointer is
    // cleared.
    if (m_nickname)
        StringManager::GetInstance()->ReleaseString(m_nickname);
    m_nickname = nullptr;
    if (m_labelText)
        StringManager::GetInstance()->ReleaseString(m_labelText);
    m_labelText = nullptr;
    // The sheets were passed in by the caller and are not owned here; only the pointers are
    // dropped.
    m_panelSprites = nullptr;
    m_rowSprites = nullptr;
    m_createdAt = 0.0;
    m_elapsed = 0.0;
}
