/*
 * Builds, draws and hit-tests one friend row around the record it owns. Init turns the record into
 * rendered strings and one or two buttons; the button count is fixed there, while the faces are
 * chosen again from state and flag on each draw. Button rectangles are relative to the row, so
 * both draw methods move the graphics origin to the row's anchor first. Release gives back the
 * strings, buttons and record and may run again, because it clears what it frees.
 */
#include "game/coop/SNGFriendObject.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopDrawing.h"
#include "game/coop/CoopRowParts.h"
#include "game/coop/SNGFriendData.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/ButtonObject.h"

#include <string>

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;
constexpr int kConnectionFontSize = 19;
constexpr double kSecondButtonGap = 10.0;

// "" for no connection yet; today; or the whole days since.
std::string ConnectionText(int seconds)
{
    // Zero or a negative value gives an empty text, for which MakeTexts creates no string.
    if (seconds < 1)
        return "";
    // Integer division drops the part day: 86399 seconds give 0 and the "today" text, 86400 give
    // 1, 200000 give 2.
    const int days = seconds / kSecondsPerDay;
    if (days < 1)
        return Text("today_sng_connect");
    return std::to_string(days) + Text("sng_connect");
}

} // namespace

SNGFriendObject::SNGFriendObject() = default;

SNGFriendObject::~SNGFriendObject()
{
    Release();
}

bool SNGFriendObject::Init(SpriteDataManager* sprites, std::unique_ptr<SNGFriendData> record,
                           const SNGFriendPanel* /*panel*/)
{
    // A missing record is refused before any member changes; SNGFriendPanel::MakeRow then drops
    // the row.
    if (!record)
        return false;
    m_record = std::move(record);
    m_sprites = sprites;
    // Both steps read m_record and m_sprites, so they come after the assignments.
    MakeTexts();
    MakeButtons();
    return true;
}

void SNGFriendObject::MakeTexts()
{
    const VtRect frame = CoopRowParts::Frame(m_sprites);
    const VtRect box = VtRect::Make(0, 0, frame.width, frame.height);
    StringManager* strings = StringManager::GetInstance();
    if (!m_record->nickname.empty()) {
        const std::string name = CoopRowParts::LevelName(m_record->exp, m_record->nickname);
        m_nameText =
            strings->CreateString(box, name.c_str(), kLeftAligned, kWhite, CoopRowParts::kNameFontSize, 0.0f, false);
    }
    const std::string connection = ConnectionText(m_record->secondsSinceConnection);
    if (!connection.empty())
        m_connectionText =
            strings->CreateString(box, connection.c_str(), kLeftAligned, kWhite, kConnectionFontSize, 0.0f, false);
}

void SNGFriendObject::MakeButtons()
{
    // The flag beats the state, so a flagged request still has one button. A later change of state
    // adds or removes no button, which is why accepting a friend builds a new row.
    m_buttonCount = !m_record->flag && m_record->state == SNGFriendData::kRequest ? 2 : 1;
    if (m_buttonCount == 1) {
        m_buttons[0] = CoopRowParts::MakeButton(m_sprites, kZeroStateFace);
        return;
    }
    m_buttons[0] = CoopRowParts::MakeButton(m_sprites, kTwoButtonFirstFace);
    const VtRect first = m_buttons[0]->GetRect();
    // The second button stands left of the first by its own face's width plus the gap: a face 60
    // wide shifts it 70. Its size is copied from the first.
    const double shift = CoopDrawing::AnimationRect(m_sprites, kTwoButtonSecondFace).width + kSecondButtonGap;
    m_buttons[1] = std::make_unique<ButtonObject>();
    m_buttons[1]->Create(first.x - shift, first.y, first.width, first.height, true);
}

const ButtonObject* SNGFriendObject::GetButton(int index) const
{
    // Index 1 of a one-button row gives null, and so does any index after Release.
    return index >= 0 && index < m_buttonCount ? m_buttons[index].get() : nullptr;
}

int SNGFriendObject::GetFace(int index) const
{
    // Two-button rows are settled first, so the flag and then the state matter only for a single
    // button. A single button whose state is neither 0 nor kFriend gets the first two-button face.
    if (m_buttonCount == 2)
        return index == 0 ? kTwoButtonFirstFace : kTwoButtonSecondFace;
    if (m_record->flag)
        return kFlagFace;
    if (m_record->state == SNGFriendData::kFriend)
        return kFriendFace;
    return m_record->state == 0 ? kZeroStateFace : kTwoButtonFirstFace;
}

VtPoint SNGFriendObject::Draw(double x, double y)
{
    // Without a record the anchor comes back unchanged, so the row takes up no height.
    if (!m_record)
        return VtPoint::Make(x, y);
    CoopRowParts::DrawFrameAndIcon(m_sprites, m_picture, m_record->exp, x, y);
    const VtRect frame = CoopRowParts::Frame(m_sprites);
    StringManager* strings = StringManager::GetInstance();
    if (m_nameText)
        strings->DrawString(VtPoint::Make(x + frame.x + kTextLeft, y + 5), m_nameText);
    if (m_connectionText)
        strings->DrawString(VtPoint::Make(x + frame.x + kTextLeft, y + frame.height / 2 + 2), m_connectionText);
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x, y);
    for (int index = 0; index < m_buttonCount; ++index)
        CoopRowParts::DrawButton(m_sprites, *m_buttons[index], GetFace(index));
    Vtgraphic_State_Pop();
    // Rows overlap by one unit: a frame 90 high puts the next row 89 lower.
    // SNGFriendPanel::LayoutList counts with the same step.
    return VtPoint::Make(x, y + frame.height - 1);
}

VtPoint SNGFriendObject::DrawButtonsOnly(double x, double y)
{
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x, y);
    for (int index = 0; index < m_buttonCount; ++index)
        m_buttons[index]->Draw();
    Vtgraphic_State_Pop();
    return VtPoint::Make(x, y + CoopRowParts::Frame(m_sprites).height - 1);
}

bool SNGFriendObject::Touch()
{
    for (int index = 0; index < m_buttonCount; ++index)
        if (m_buttons[index]->Touch())
            return true;
    return false;
}

bool SNGFriendObject::IsButtonClicked(int index)
{
    return index >= 0 && index < m_buttonCount && m_buttons[index]->IsClicked();
}

void SNGFriendObject::Release()
{
    // The picture is only borrowed, so it is dropped and not freed.
    m_picture = nullptr;
    for (std::unique_ptr<ButtonObject>& button : m_buttons) {
        if (button)
            button->Release();
        button.reset();
    }
    m_buttonCount = 0;
    m_record.reset();
    StringManager* strings = StringManager::GetInstance();
    if (m_nameText)
        strings->ReleaseString(m_nameText);
    m_nameText = nullptr;
    if (m_connectionText)
        strings->ReleaseString(m_connectionText);
    m_connectionText = nullptr;
}
