/*
 * Shows a framed line of text for a limited time. Init records the opening time and sets the scale
 * back to 1, so SetScale has to follow it. The first OnDraw that has text builds the text unit,
 * later draws reuse it, and the destructor releases it.
 */
#include "game/popups/PopupAutoText.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

} // namespace

PopupAutoText::~PopupAutoText()
{
    ReleaseTextUnit();
}

bool PopupAutoText::Init(int /*param*/, const char* /*text*/)
{
    m_frameNumber = kFrameAnimation;
    m_background = false;
    m_openTime = GameTime();
    m_scale = VtPoint::Make(1.0, 1.0);
    return true;
}

void PopupAutoText::LayoutText(double x, double y, double width, double height)
{
    if (m_frameButton)
        m_frameButton->Create(x, y, width, height, true);
}

bool PopupAutoText::IsFinished() const
{
    return PopupBase::IsFinished() || GameTime() - m_openTime > m_showTime;
}

void PopupAutoText::OnDraw()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double x = screen.x + screen.width / 2;
    const double y = screen.y + screen.height / 3;
    if (m_sheet)
        m_sheet->DrawAnimation(kFrameAnimation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, m_scale.x, m_scale.y, 1.0,
                               SpriteDataManager::kFlipNone);
    const VtRect frame = AnimationBounds(kFrameAnimation);
    const double width = frame.width * m_scale.x;
    const double height = frame.height * m_scale.y;
    StringManager* strings = StringManager::GetInstance();
    // The text box is sized once, from the scale at this moment: a frame 200 wide at scale 1.5
    // gives 300, less two insets, so 280. A frame no wider than the insets gets no text.
    if (!m_textUnit && !m_text.empty() && width > 2 * kTextInset)
        m_textUnit = strings->CreateString(VtRect::Make(0, 0, width - 2 * kTextInset, height), m_text.c_str(),
                                           kLeftAligned, kWhite, m_param, 0.0f, true);
    if (!m_textUnit)
        return;
    const double left = x + frame.x * m_scale.x + kTextInset;
    // Half of the height left over goes above the text, which centres it vertically in the frame.
    const double top = y + frame.y * m_scale.y + (height - m_textUnit->GetSize().y) / 2;
    strings->DrawString(VtPoint::Make(left, top), m_textUnit);
}

void PopupAutoText::ReleaseTextUnit()
{
    if (!m_textUnit)
        return;
    StringManager::GetInstance()->ReleaseString(m_textUnit);
    m_textUnit = nullptr;
}
