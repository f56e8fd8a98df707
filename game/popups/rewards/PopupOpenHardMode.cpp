/*
 * Shows an animated banner at the screen centre with a text over it. The text is rendered into a
 * StringUnit on the first draw that finds one to show, then reused on later draws and released by
 * the destructor.
 */
#include "game/popups/rewards/PopupOpenHardMode.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/ButtonObject.h"

namespace {

constexpr int kBannerAnimation = 114;
constexpr double kTextBelowCentre = 54.0;
constexpr int kCentredText = 1;

} // namespace

PopupOpenHardMode::~PopupOpenHardMode()
{
    // This object owns the unit, which stays null if no draw ever had a text to render.
    if (m_textUnit)
        StringManager::GetInstance()->ReleaseString(m_textUnit);
}

void PopupOpenHardMode::LayoutText(double x, double y, double width, double height)
{
    if (m_frameButton)
        m_frameButton->Create(x, y, width, height, true);
}

bool PopupOpenHardMode::Init(int /*param*/, const char* /*text*/)
{
    m_frameNumber = kBannerAnimation;
    m_background = false;
    m_frameShown = false;
    return true;
}

void PopupOpenHardMode::OnDraw()
{
    const VtRect screen = VtDevice_GetScreenRect();
    const double centreX = screen.width / 2;
    const double centreY = screen.height / 2;
    if (m_sheet)
        m_sheet->DrawAnimation(kBannerAnimation, GameTime(), 0.0, centreX, centreY, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                               SpriteDataManager::kFlipNone);
    StringManager* strings = StringManager::GetInstance();
    // An empty text is checked again on the next draw. Once the unit exists, later changes to
    // m_text or m_param no longer show.
    if (!m_textUnit && !m_text.empty())
        m_textUnit = strings->CreateString(VtRect::Make(0, 0, kTextWidth, kTextHeight), m_text.c_str(), kCentredText,
                                           kWhite, m_param, 0.0f, true);
    if (m_textUnit) {
        const VtPoint size = m_textUnit->GetSize();
        // The banner's bounds are offsets from the screen centre, so the text follows the artwork:
        // bounds with x -100 and width 240 put its middle 20 right of centreX.
        const VtRect banner = AnimationBounds(kBannerAnimation);
        const double middle = centreX + banner.x + banner.width / 2;
        strings->DrawString(VtPoint::Make(middle - size.x / 2, centreY + kTextBelowCentre - size.y / 2), m_textUnit);
    }
    PopupWindow::OnDraw();
}
