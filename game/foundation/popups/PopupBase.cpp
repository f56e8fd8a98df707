/*
 * Runs a popup from Create to Close. Create stores the text, sizes the frame from the sheet and
 * lays out the text box before handing over to Init. Update starts the bounce, scrolls the text
 * and calls OnUpdate, while Draw paints shade, frame and text and then calls OnDraw. The frame
 * button is both the text box and the source of drags: Touch feeds it, and ScrollText takes the
 * movement at the next Update.
 */
#include "game/foundation/popups/PopupBase.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/StringUnit.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMath.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/ButtonObject.h"
#include "game/foundation/ui/ScreenShade.h"
#include "game/foundation/ui/TimeManager.h"

namespace {

constexpr int kTextAlignment = 1;
constexpr double kTextBlockHeight = 1024.0;
constexpr double kDimAlpha = 0.3;
// The opening bounce: degrees of a sine that scales the panel by 1 + amplitude * sin.
constexpr float kOpeningFromDegrees = -90.0f;
constexpr float kOpeningToDegrees = 180.0f;
constexpr float kOpeningSeconds = 0.2f;
constexpr int kOpeningEasing = 7;
constexpr double kOpeningAmplitude = 0.08;
// Text box inside the frame: inset left and right, from the top, and off the height.
constexpr double kTextHeightCut = 70.0;
constexpr int kLastSheetEntry = 255;

const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

} // namespace

// The derived part is already gone here, so the OnClose reached from this call is the base's empty
// one. A subclass that relies on its own OnClose needs Close called before deletion.
PopupBase::~PopupBase()
{
    Close();
}

bool PopupBase::Create(int type, int param, const char* text)
{
    if (!text) {
        VtDebug_Log("PopupBase : null text for popup type %d", type);
        return false;
    }
    m_frameNumber = kFrameAnimation;
    // Must be set before AnimationBounds is asked below, which gives an empty rectangle without a
    // sheet.
    m_sheet = SpriteDataManagerAtlas::GetInstance()->Get(kSheetUi2);
    m_type = type;
    m_param = param;
    m_text = text;
    // Set ahead of Init, so Close still runs OnClose after an Init that returned false.
    m_created = true;

    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect bounds = AnimationBounds(kFrameAnimation);
    // x and y hold the hot spot, not a corner; the top left is found by adding bounds.x and
    // bounds.y.
    m_frameRect = VtRect::Make(screen.width / 2, screen.height / 2, bounds.width, bounds.height);
    delete m_frameButton;
    m_frameButton = new ButtonObject();
    // For bounds of 400 by 300 at (-200, -150), the box starts 180 left of and 85 above the hot
    // spot and measures 360 by 230.
    LayoutText(m_frameRect.x + bounds.x + kTextInsetX, m_frameRect.y + bounds.y + kTextInsetTop,
               bounds.width - 2 * kTextInsetX, bounds.height - kTextHeightCut);
    return Init(param, text);
}

void PopupBase::LayoutText(double x, double y, double width, double height)
{
    // Without the sheet's frame the box is empty and there is nothing to lay out.
    if (!m_textBlock && !m_text.empty() && width > 0)
        m_textBlock =
            StringManager::GetInstance()->CreateString(VtRect::Make(0, 0, width, kTextBlockHeight), m_text.c_str(),
                                                       kTextAlignment, kBlack, m_param - 1, 0.0f, true);
    // A repeated call moves the box but keeps the existing text block, laid out for the earlier
    // width, until ReleaseText drops it.
    if (m_frameButton)
        m_frameButton->Create(x, y, width, height, true);
}

bool PopupBase::Init(int, const char*)
{
    return true;
}

void PopupBase::Update()
{
    m_openingTween.Update();
    // Started after the tween's own update, so a new bounce gets its first step on the next frame.
    if (m_openingPending) {
        m_openingPending = false;
        m_openingTween.Start(kOpeningFromDegrees, 0.0f, kOpeningToDegrees, 1.0f, kOpeningSeconds, kOpeningEasing);
    }
    ScrollText();
    OnUpdate();
}

// The limit is applied before the new drag, so the text may overshoot by one frame's drag.
void PopupBase::ScrollText()
{
    if (!m_textBlock || !m_frameButton)
        return;
    // Text 500 high in a box of 230 gives 270, so the offset ranges from -270, with the end in
    // view, to 0 at the top.
    const int overflow = static_cast<int>(TextHeight() - m_frameButton->GetRect().height);
    if (overflow <= 0)
        return;
    if (m_scrollOffset.y > 0)
        m_scrollOffset.y = 0;
    else if (m_scrollOffset.y < -overflow)
        m_scrollOffset.y = -overflow;
    m_scrollOffset.y += m_frameButton->TakeDragDelta().y;
    m_scrollOffset.x = 0;
}

void PopupBase::Draw()
{
    // The shade is drawn before the scale is pushed, so the bounce applies only to what follows.
    if (m_background)
        DimScreen(kDimAlpha);
    // The answer is kept because the pop below must match a push made here; nothing is pushed once
    // the tween has stopped.
    const bool bouncing = PushOpeningScale(kOpeningAmplitude);
    if (m_background && m_frameShown)
        DrawFrameAndText();
    OnDraw();
    if (bouncing)
        Vtgraphic_State_Pop();
}

void PopupBase::DimScreen(double alpha)
{
    ScreenShade::Fill(alpha);
}

bool PopupBase::PushOpeningScale(double amplitude) const
{
    if (!m_openingTween.IsActive())
        return false;
    const VtRect screen = VtDevice_GetScreenRect();
    // With an amplitude of 0.08 the scale is 0.92 at -90 degrees, 1.08 at 90 and back to 1 at 180,
    // so the panel settles at its normal size.
    const double scale = 1.0 + amplitude * VtMath::GetInstance()->Sin(m_openingTween.current.x);
    Vtgraphic_State_Push();
    Vtgraphic_ScaleCenter_Set(screen.x + screen.width / 2, screen.y + screen.height / 2);
    Vtgraphic_Scale_Set(scale, scale);
    return true;
}

void PopupBase::DrawFrameAndText()
{
    if (m_sheet)
        m_sheet->DrawAnimation(m_frameNumber, GameTime(), 0.0, m_frameRect.x, m_frameRect.y, 0.0, 0.0, 0.0, 1.0, 1.0,
                               1.0, SpriteDataManager::kFlipNone);
    if (!m_frameButton)
        return;
    m_frameButton->Draw();
    const VtRect box = m_frameButton->GetRect();
    if (m_text.empty() || box.width <= 0)
        return;
    StringManager::GetInstance()->DrawText(
        VtRect::Make(box.x + m_scrollOffset.x, box.y + m_scrollOffset.y, box.width, kTextBlockHeight), m_text.c_str(),
        kTextAlignment, kBlack, m_param, 0.0f, true);
}

bool PopupBase::Touch()
{
    // The touch is swallowed during the bounce, and also before the first Update, while the
    // opening is still pending.
    if (IsOpening())
        return true;
    if (m_frameButton)
        m_frameButton->TouchDrag();
    // The result is dropped, since the popup claims the touch whether or not a widget used it.
    OnTouch();
    return true;
}

void PopupBase::Close()
{
    m_frameRect = VtRect();
    ReleaseText();
    if (m_frameButton) {
        m_frameButton->Release();
        delete m_frameButton;
        m_frameButton = nullptr;
    }
    if (!m_created)
        return;
    // Cleared before the call, so a Close made from within OnClose, or later by the destructor,
    // does not run it again. The text block and button are already gone when OnClose runs.
    m_created = false;
    OnClose();
}

void PopupBase::ReleaseText()
{
    if (!m_textBlock)
        return;
    StringManager::GetInstance()->ReleaseString(m_textBlock);
    // Null lets LayoutText build a new block and makes a second release do nothing.
    m_textBlock = nullptr;
}

void PopupBase::SetPosition(double x, double y)
{
    m_frameRect.x = x;
    m_frameRect.y = y;
    if (m_frameButton)
        m_frameButton->Create(x, y, m_frameRect.width, m_frameRect.height, true);
}

VtRect PopupBase::GetTextBox() const
{
    return m_frameButton ? m_frameButton->GetRect() : VtRect();
}

VtRect PopupBase::AnimationBounds(int animation) const
{
    // The range check also protects the cast, which would turn 256 into entry 0.
    if (!m_sheet || animation < 0 || animation > kLastSheetEntry)
        return VtRect();
    return m_sheet->GetAnimationFrameRect(static_cast<uint8_t>(animation), 0, 0);
}

VtRect PopupBase::FrameBounds(int frame) const
{
    if (!m_sheet || frame < 0 || frame > kLastSheetEntry)
        return VtRect();
    return m_sheet->GetFrameRect(static_cast<uint8_t>(frame));
}

VtRect PopupBase::FrameOnScreen() const
{
    const VtRect bounds = AnimationBounds(m_frameNumber);
    // A hot spot at (480, 320) with bounds starting at (-200, -150) puts the corner at (280, 170).
    return VtRect::Make(m_frameRect.x + bounds.x, m_frameRect.y + bounds.y, m_frameRect.width, m_frameRect.height);
}

double PopupBase::TextHeight() const
{
    return m_textBlock ? m_textBlock->GetSize().y : 0.0;
}

double PopupBase::GameTime()
{
    return TimeManager::GetInstance()->GetTotalTime();
}
