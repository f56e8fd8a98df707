/*
 * Builds, draws and tears down one row of the friend search. Init takes over the record and makes
 * the name string and button; Draw and DrawButtonsOnly place the row and hand back the next
 * anchor, so a panel can chain rows. The sprites and picture are only borrowed and must outlive
 * their use here. A row without a record, before Init or after Release, draws nothing.
 */
#include "game/coop/SNGSearchObject.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/coop/CoopRowParts.h"
#include "game/coop/SNGSearchData.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/social/bridges/VtFacebookFriend.h"

#include <string>

namespace {

} // namespace

SNGSearchObject::SNGSearchObject() = default;

SNGSearchObject::~SNGSearchObject()
{
    // A virtual call in a destructor runs this class's version, not a derived override.
    Release();
}

bool SNGSearchObject::Init(SpriteDataManager* sprites, const FacebookPictureCache::Entry* picture,
                           std::unique_ptr<SNGSearchData> record)
{
    if (!record)
        return false;
    m_sprites = sprites;
    m_picture = picture;
    m_record = std::move(record);
    // A Facebook friend's name wins over the level and nickname.
    const std::string name = picture && picture->friendRecord
                                 ? std::string(picture->friendRecord->GetName())
                                 : CoopRowParts::LevelName(m_record->exp, m_record->nickname);
    const VtRect frame = CoopRowParts::Frame(sprites);
    m_nameText =
        StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, frame.width, frame.height), name.c_str(),
                                                   kLeftAligned, kWhite, CoopRowParts::kNameFontSize, 0.0f, false);
    // Built from the invite face whatever the flag says; GetFace picks the drawn face later.
    m_button = CoopRowParts::MakeButton(sprites, kInviteFace);
    return true;
}

int SNGSearchObject::GetFace() const
{
    return m_record && m_record->flag ? kInviteFace : kRegistryFace;
}

VtPoint SNGSearchObject::Draw(double x, double y)
{
    // The unchanged anchor means an empty row takes up no space.
    if (!m_record)
        return VtPoint::Make(x, y);
    CoopRowParts::DrawFrameAndIcon(m_sprites, m_picture, m_record->exp, x, y);
    const VtRect frame = CoopRowParts::Frame(m_sprites);
    if (m_nameText) {
        const double textHeight = m_nameText->GetSize().y;
        StringManager::GetInstance()->DrawString(
            VtPoint::Make(x + frame.x + kTextLeft, y + (frame.height - textHeight) / 2), m_nameText);
    }
    // The button is drawn relative to the row; the pop keeps the shift from adding up over later
    // rows.
    Vtgraphic_State_Push();
    Vtgraphic_Translate_Set(x, y);
    CoopRowParts::DrawButton(m_sprites, *m_button, GetFace());
    Vtgraphic_State_Pop();
    // Neighbouring rows overlap by one: a frame of 90 at y 200 puts the next at 289.
    return VtPoint::Make(x, y + frame.height - 1);
}

VtPoint SNGSearchObject::DrawButtonsOnly(double x, double y)
{
    if (m_button) {
        Vtgraphic_State_Push();
        Vtgraphic_Translate_Set(x, y);
        m_button->Draw();
        Vtgraphic_State_Pop();
    }
    // Must step exactly as Draw does, or touch areas would drift from the visible rows.
    return VtPoint::Make(x, y + CoopRowParts::Frame(m_sprites).height - 1);
}

bool SNGSearchObject::Touch()
{
    return m_button && m_button->Touch();
}

bool SNGSearchObject::IsButtonClicked()
{
    return m_button && m_button->IsClicked();
}

void SNGSearchObject::ClearButton()
{
    if (m_button)
        m_button->ClearState();
}

void SNGSearchObject::Release()
{
    if (m_button)
        m_button->Release();
    m_button.reset();
    m_record.reset();
    m_sprites = nullptr;
    m_picture = nullptr;
    if (m_nameText)
        StringManager::GetInstance()->ReleaseString(m_nameText);
    m_nameText = nullptr;
}
