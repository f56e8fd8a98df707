/*
 * Shows the title phase, from a black screen to the hand-over after log-in, as flags and tweens
 * that the draw methods read. The emblem's tween also steers the flow: its X is the scale, and its
 * Y is a code that UpdatePanelAction reads only while the tween is at rest, so a method requests
 * the next step by leaving a code there. UpdateTweens and UpdatePanelAction must therefore both be
 * called repeatedly. Touches go to the notice panel while it is open and otherwise, through the
 * scene, to the log-in buttons. LoadSheets has to come first, since both the drawing and the
 * button rectangles depend on the sheets.
 */
#include "game/startup/StartupScreen.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTimer.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtWebView.h"
#include "engine/sprite/VtSpriteNSymbol.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/foundation/ui/Tween.h"
#include "game/startup/CutScene.h"
#include "game/startup/SceneUpdate.h"

#include <string>

namespace {

// Symbol numbers in the title sheet, m_startSheet. The numbers in the next enum belong to
// m_uiSheet, so the two sets must not be mixed.
enum StartSymbol {
    kBackground = 0,
    kTitleLogo = 4,
    kEmblem = 8,
    kLeftCorner = 10,
    kRightCorner = 11,
    kPlatformButton = 16,
    kGuestButton = 17,
};
enum UiSymbol {
    kSpinner = 49,
    kBarFrame = 69,
    kBarFill = 70,
    kBarEnd = 71,
    kPanel = 109,
    kPanelClose = 110,
    kNotTodayMark = 124,
};

// Action codes of the emblem tween (its Y).
enum PanelCode {
    // UpdatePanelAction acts on 1, 10, 30 and 40. The other codes have no case there, so the tween
    // simply rests on them.
    kPanelPopping = 1,
    kPanelSettled = 2,
    kPanelOpeningMovie = 10,
    kPanelLobby = 30,
    kPanelNoticeCheck = 40,
    kPanelNoCharacter = 50,
    kPanelDone = 100,
};

// The emblem pops in to 1.1 with action code 1, then settles to 1.0 with code 2.
constexpr float kEmblemPopSeconds = 0.25f;
constexpr float kEmblemSettleSeconds = 0.1f;
constexpr int kOpeningCutScene = 168;
constexpr float kFadeSeconds = 1.0f;
constexpr float kLogoSeconds = 1.85f;
constexpr float kPanelAwaySeconds = 0.25f;
constexpr float kShineSeconds = 3.0f;
constexpr int kPercentFont = 0;
constexpr int kCentred = 2;
constexpr int kPercentSuffix = 2;
constexpr int kStateTextSize = 24;
constexpr int kTextCentred = 1;
constexpr int kTouchBegan = VtTouchState_Began;

constexpr double kLogoScale = 0.8;
constexpr double kLogoLift = 20.0;
constexpr double kEmblemLift = 30.0;
constexpr double kSpinnerRight = 120.0;
constexpr double kSpinnerUp = 100.0;
constexpr double kStripHeight = 26.0;
constexpr double kBarAboveStrip = 150.0;
constexpr double kButtonBottomMargin = 25.0;
constexpr double kButtonGap = 10.0;
constexpr double kGuestButtonShift = 5.0;

// The web-notice panel around the screen centre.
constexpr double kWebViewWidth = 766.0;
constexpr double kWebViewHeight = 392.0;
constexpr double kWebViewLift = 26.0;
constexpr double kPanelRowBelowCentre = 176.0;
constexpr double kCloseAreaRight = 213.0;
constexpr double kCloseAreaWidth = 150.0;
constexpr double kNotTodayX = 45.0;
constexpr double kNotTodayWidth = 220.0;
constexpr double kPanelAreaHeight = 50.0;
constexpr double kNotTodayMarkX = 24.0;
constexpr double kNotTodayMarkY = 25.0;

// Takes the size from the symbol's source rectangle. A missing sheet or symbol gives a default
// VtRect, so layout code needs no null check of its own.
VtRect SymbolSize(const SpriteDataManager* sheet, int symbol)
{
    const VtSpriteNSymbol* found = sheet ? sheet->GetSymbol(symbol) : nullptr;
    return found ? VtRect::Make(0, 0, found->sourceRect.width, found->sourceRect.height) : VtRect();
}

VtPoint Centre(const VtRect& rect)
{
    return VtPoint::Make(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

} // namespace

StartupScreen::StartupScreen(SceneUpdate& scene) : m_scene(scene), m_screenRect(VtDevice_GetScreenRect())
{
    // The overlay starts fully black and stays so until StartFadeIn or ClearFade changes it.
    m_tweenFade.current = VtPoint::Make(1.0, 0.0);
}

void StartupScreen::LoadSheets()
{
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    m_uiSheet = sprites->Get(kSheetUi2);
    m_startSheet = sprites->Get(kSheetTitle);
    // The layout must follow the fetch, because the button rectangles are computed from symbol
    // sizes in the title sheet.
    LayoutLoginButtons();
}

// Both sheets are released before either is fetched again. LoadSheets then replaces both pointers
// and lays the buttons out anew, as the new symbols may differ in size.
void StartupScreen::ReloadSheets()
{
    SpriteDataManagerAtlas* sprites = SpriteDataManagerAtlas::GetInstance();
    sprites->Release(kSheetUi2);
    sprites->Release(kSheetTitle);
    LoadSheets();
}

void StartupScreen::RunProgressShine()
{
    m_tweenBar.Update();
    // The shine is restarted only once its run has ended. Without the sheet there is no bar width
    // to run along, so nothing is started.
    if (m_tweenBar.IsActive() || !m_uiSheet)
        return;
    const VtSpriteNSymbol* fill = m_uiSheet->GetSymbol(kBarFill);
    // The run covers the full bar, not just the filled part, so the speed doesn't depend on the
    // progress. DrawProgressBar hides the shine beyond the fill: at 50% it shows for the first 1.5
    // of the 3 seconds.
    m_tweenBar.Start(0.0f, 0.0f, fill ? static_cast<float>(fill->sourceRect.width) : 0.0f, 0.0f, kShineSeconds,
                     Tween::kLinear);
}

StartupScreen::~StartupScreen()
{
    DeleteNoticeWebView();
}

// The progress bar's tween is left out here, because RunProgressShine advances it itself.
void StartupScreen::UpdateTweens()
{
    m_tweenPanel.Update();
    m_tweenFade.Update();
    m_tweenLogo.Update();
}

void StartupScreen::StartFadeIn()
{
    m_tweenFade.Start(1.0f, 0.0f, 0.0f, 0.0f, kFadeSeconds, Tween::kLinear);
}

void StartupScreen::PopEmblem()
{
    m_emblemShown = true;
    // The code is the same at both ends, so Y stays constant while X grows. Once the tween rests,
    // UpdatePanelAction finds code 1 and starts the settling step, 0.35 seconds in all.
    m_tweenPanel.Start(0.0f, kPanelPopping, 1.1f, kPanelPopping, kEmblemPopSeconds, Tween::kLinear);
    SoundManager::GetInstance()->PlaySound(kSoundWhoosh);
}

void StartupScreen::StartSignInAnimation()
{
    m_tweenPanel.Stop();
    // Starts from the current scale, so an emblem caught in mid-pop doesn't jump, and shrinks it
    // to 0. Code 2 has no action, so nothing follows when the tween ends.
    m_tweenPanel.Start(static_cast<float>(m_tweenPanel.current.x), kPanelSettled, 0.0f, kPanelSettled,
                       kEmblemPopSeconds, Tween::kLinear);
    m_tweenLogo.Start(0.0f, 0.0f, 1.0f, 0.0f, kLogoSeconds, Tween::kLinear);
}

void StartupScreen::ShowLoginButtons()
{
    m_touchEnabled = true;
    m_buttonsShown = true;
}

// Reads and clears the flag in one go, so one touch is reported once. Until it is taken,
// TouchStartButtons ignores further touches.
bool StartupScreen::TakeGuestTouched()
{
    const bool touched = m_guestTouched;
    m_guestTouched = false;
    return touched;
}

void StartupScreen::UpdatePanelAction()
{
    // A code counts only once its tween has ended. This also keeps the values Y passes through on
    // the way from 50 to 100 from being taken for codes.
    if (m_tweenPanel.IsActive())
        return;
    switch (static_cast<int>(m_tweenPanel.current.y)) {
    case kPanelPopping:
        m_tweenPanel.Start(static_cast<float>(m_tweenPanel.current.x), kPanelSettled, 1.0f, kPanelSettled,
                           kEmblemSettleSeconds, Tween::kLinear);
        break;
    case kPanelOpeningMovie:
        CutScene::RequestedScene = kOpeningCutScene;
        // Replacing the code with 100 makes this a single action; otherwise each later call would
        // request the cut scene again.
        m_tweenPanel.current = VtPoint::Make(0.0, kPanelDone);
        m_scene.ShowIndicator(true);
        break;
    case kPanelLobby:
        m_tweenPanel.current = VtPoint::Make(0.0, kPanelDone);
        m_scene.ShowIndicator(true);
        break;
    case kPanelNoticeCheck:
        CheckNoticePanel();
        break;
    default:
        break;
    }
}

// Stacks the buttons upwards from the bottom edge. On a screen 640 high with buttons 80 high, the
// platform button is centred at 640 - 40 - 25 = 575 and the guest button at 575 - 80 - 10 = 485,
// which leaves a gap of 10. Drawing and touch tests share these rectangles, so they can't drift
// apart.
void StartupScreen::LayoutLoginButtons()
{
    const VtRect platform = SymbolSize(m_startSheet, kPlatformButton);
    const VtRect guest = SymbolSize(m_startSheet, kGuestButton);
    const VtRect corner = SymbolSize(m_startSheet, kRightCorner);
    const VtPoint platformCentre =
        VtPoint::Make(m_screenRect.width / 2, m_screenRect.height - platform.height / 2 - kButtonBottomMargin);
    const VtPoint guestCentre = VtPoint::Make(platformCentre.x + corner.width / 2 - kGuestButtonShift,
                                              platformCentre.y - platform.height - kButtonGap);
    m_loginButtons[0] = VtRect::Make(platformCentre.x - platform.width / 2, platformCentre.y - platform.height / 2,
                                     platform.width, platform.height);
    m_loginButtons[1] =
        VtRect::Make(guestCentre.x - guest.width / 2, guestCentre.y - guest.height / 2, guest.width, guest.height);
}

// Draws from back to front. The black fade belongs to the background step, so the buttons, the
// emblem and the notice panel are drawn on top of it.
void StartupScreen::Draw()
{
    DrawBackground();
    DrawLoginButtons();
    DrawEmblemAndProgress();
    DrawNoticePanel();
}

void StartupScreen::DrawBackground()
{
    // Without a loaded title sheet the whole step is skipped, including the footer and the fade.
    if (!m_startSheet || !m_startSheet->IsLoaded())
        return;
    const double width = m_screenRect.width;
    const double height = m_screenRect.height;
    m_startSheet->DrawAnimation(kBackground, TimeManager::Now(), 0.0, width / 2, height, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                SpriteDataManager::kFlipNone);
    m_startSheet->DrawSymbol(kLeftCorner, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    m_startSheet->DrawSymbol(kRightCorner, width - 215.0, 8.0, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    if (m_tweenLogo.current.x > 0.0) {
        const double logoHeight = SymbolSize(m_startSheet, kTitleLogo).height;
        m_startSheet->DrawSymbolScaled(kTitleLogo, width / 2, logoHeight / 2 - kLogoLift, 0.0, 0.0, 0.0, kLogoScale,
                                       kLogoScale, m_tweenLogo.current.x, SpriteDataManager::kFlipNone);
    }
    m_scene.m_serverList.DrawFooter();
    // The colour and alpha are set between a push and a pop so that they don't carry over into
    // later drawing.
    if (m_tweenFade.current.x > 0.0) {
        Vtgraphic_State_Push();
        Vtgraphic_Color_Set(0.0, 0.0, 0.0);
        Vtgraphic_Alpha_Set(m_tweenFade.current.x);
        Vtgraphic_Rect_Fill(0.0, 0.0, width, height);
        Vtgraphic_State_Pop();
    }
}

void StartupScreen::DrawLoginButtons()
{
    // TouchStartButtons tests the same retired-downloads condition, so buttons hidden for that
    // reason take no touches either.
    if (!m_buttonsShown || !m_scene.m_retiredDownloads.empty() || !m_startSheet)
        return;
    const VtPoint platform = Centre(m_loginButtons[0]);
    const VtPoint guest = Centre(m_loginButtons[1]);
    m_startSheet->DrawSymbol(kPlatformButton, platform.x, platform.y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    m_startSheet->DrawSymbol(kGuestButton, guest.x, guest.y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
}

void StartupScreen::DrawEmblemAndProgress()
{
    if (m_emblemShown && m_startSheet) {
        const double x = m_screenRect.width / 2;
        const double y = m_screenRect.height / 2 - kEmblemLift;
        const double scale = m_tweenPanel.current.x;
        m_startSheet->DrawAnimation(kEmblem, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, scale, scale, 1.0,
                                    SpriteDataManager::kFlipNone);
        // The extra symbol appears only when the emblem rests at full size. The exact comparison
        // relies on the settling tween ending on 1.0, and it keeps the symbol away at 1.1, between
        // the two steps.
        if (!m_tweenPanel.IsActive() && scale == 1.0 && m_uiSheet)
            m_uiSheet->DrawSymbol(kSpinner, x + kSpinnerRight, y - kSpinnerUp, 0.0, 0.0, 0.0, 1.0,
                                  SpriteDataManager::kFlipNone);
    }
    if (!m_scene.m_install.IsDownloading())
        return;
    DrawProgressBar();
    const std::string text = m_scene.GetPatchStateText();
    if (text.empty())
        return;
    // The strip is 26 high and is drawn after the footer, whose box is the bottom 24, so the state
    // text replaces the footer while a download runs.
    const double top = m_screenRect.height - kStripHeight;
    Vtgraphic_State_Push();
    Vtgraphic_Color_Set(0.0, 0.0, 0.0);
    Vtgraphic_Rect_Fill(0.0, top, m_screenRect.width, kStripHeight);
    Vtgraphic_State_Pop();
    StringManager::GetInstance()->DrawText(VtRect::Make(0.0, top, m_screenRect.width, kStripHeight), text.c_str(),
                                           kTextCentred, VtGraphic_Color::Make(1.0, 1.0, 1.0), kStateTextSize, 0.0f,
                                           false);
}

// Frame, fill as far as the download has come, its end piece, a shine running along the
// fill, and the percentage.
void StartupScreen::DrawProgressBar()
{
    if (!m_uiSheet)
        return;
    const float progress = m_scene.m_install.GetProgress();
    const VtRect frame = SymbolSize(m_uiSheet, kBarFrame);
    const VtRect fill = SymbolSize(m_uiSheet, kBarFill);
    const double x = (m_screenRect.width - frame.width) / 2;
    const double y = m_screenRect.height - kStripHeight - kBarAboveStrip - frame.height / 2;
    // Progress is used as a fraction. With a frame 420 wide, a fill 400 wide and progress 0.25,
    // the fill starts 10 inside the frame and is 100 wide, and the end piece sits at its right
    // end.
    const double fillWidth = fill.width * progress;
    const double fillX = x + (frame.width - fill.width) / 2;
    const double fillY = y + (frame.height - fill.height) / 2;
    m_uiSheet->DrawSymbol(kBarFrame, x, y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    if (fillWidth > 0.0) {
        m_uiSheet->DrawSymbolScaled(kBarFill, fillX, fillY, 0.0, 0.0, 0.0, progress, 1.0, 1.0,
                                    SpriteDataManager::kFlipNone);
        m_uiSheet->DrawSymbol(kBarEnd, fillX + fillWidth, y, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    }
    // The shine is drawn only over the filled part. At zero progress the test fails even for
    // offset 0, so nothing shows on an empty bar.
    if (m_tweenBar.current.x < fillWidth) {
        Vtgraphic_State_Push();
        Vtgraphic_Color_Set(1.0, 1.0, 1.0);
        Vtgraphic_Alpha_Set(0.4);
        Vtgraphic_Rect_Fill(fillX + m_tweenBar.current.x, fillY, 4.0, fill.height);
        Vtgraphic_State_Pop();
    }
    // The cast drops the fraction, so 0.999 shows as 99, and 100 appears only when the progress
    // reaches 1.
    NumberFont::GetInstance()->DrawNumber(kPercentFont, kCentred, static_cast<float>(m_screenRect.width / 2),
                                          static_cast<float>(y - frame.height), static_cast<int>(progress * 100),
                                          NumberFont::kMiddle | kPercentSuffix);
}

void StartupScreen::DrawNoticePanel()
{
    if (!m_noticePanelShown || !m_uiSheet)
        return;
    const double centreX = m_screenRect.width / 2;
    const double centreY = m_screenRect.height / 2;
    const double rowY = centreY + kPanelRowBelowCentre;
    m_uiSheet->DrawSymbol(kPanel, centreX, centreY, 0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    // Draws at the middle of the close area that TouchNoticePanel tests: 213 + 75 = 288 right of
    // the centre and 25 below the row's top. Both methods must keep using the same constants.
    m_uiSheet->DrawSymbol(kPanelClose, centreX + kCloseAreaRight + kCloseAreaWidth / 2, rowY + kPanelAreaHeight / 2,
                          0.0, 0.0, 0.0, 1.0, SpriteDataManager::kFlipNone);
    if (m_notTodayChecked)
        m_uiSheet->DrawSymbol(kNotTodayMark, kNotTodayX + kNotTodayMarkX, rowY + kNotTodayMarkY, 0.0, 0.0, 0.0, 1.0,
                              SpriteDataManager::kFlipNone);
}

void StartupScreen::Touch()
{
    // The open panel takes touches even while the buttons are disabled, so m_touchEnabled matters
    // only without it.
    if (!m_noticePanelShown && !m_touchEnabled)
        return;
    if (VtTouch_GetLastState() != kTouchBegan)
        return;
    // Only the first finger counts.
    for (VtTouch_FindFirst(kTouchBegan); !VtTouch_IsEnd(); VtTouch_FindNext()) {
        if (VtTouch_GetIndex() != 0)
            continue;
        const VtPoint at = VtTouch_GetPosition(0);
        if (m_noticePanelShown)
            TouchNoticePanel(at);
        else
            m_scene.TouchStartButtons(at);
        return;
    }
}

void StartupScreen::TouchNoticePanel(const VtPoint& at)
{
    const double rowY = m_screenRect.height / 2 + kPanelRowBelowCentre;
    const VtRect closeArea =
        VtRect::Make(m_screenRect.width / 2 + kCloseAreaRight, rowY, kCloseAreaWidth, kPanelAreaHeight);
    // Unlike the close area, this one is measured from the left edge of the screen, as is the mark
    // in DrawNoticePanel.
    const VtRect notTodayArea = VtRect::Make(kNotTodayX, rowY, kNotTodayWidth, kPanelAreaHeight);
    if (VtRect::IsPointOnOrInside(closeArea, at))
        CloseNoticePanel();
    if (VtRect::IsPointOnOrInside(notTodayArea, at)) {
        // The tick changes only this flag; CloseNoticePanel is what stores its effect.
        m_notTodayChecked = !m_notTodayChecked;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
    }
}

// Remembers the notice as seen (ticked: hidden until midnight), then lets the hand-over go on.
void StartupScreen::CloseNoticePanel()
{
    UserDataManager* data = UserDataManager::GetInstance();
    data->SetLastNoticeIndex(data->GetServiceInfo()->noticeIndex);
    // Zero is never later than the current time, so a notice closed without the tick is due again
    // at the next check.
    data->SetNoticeHideUntil(0.0);
    if (m_notTodayChecked) {
        VtLocalDate date;
        VtTimer::GetLocalDate(&date);
        // Adds the whole hours left after this one and the minutes left in it. At 21:30 that is 2
        // * 3600 + 30 * 60 = 9000 seconds, which leads to midnight. Seconds are not subtracted, so
        // the result can fall within the first minute after it.
        data->SetNoticeHideUntil(VtTimer::GetCurrentTime() + (23 - date.hour) * 3600.0 + (60 - date.minute) * 60.0);
    }
    data->Save();
    DeleteNoticeWebView();
    m_noticePanelShown = false;
    // The tween must be at rest, or UpdatePanelAction would not look at the code set below.
    m_tweenPanel.Stop();
    // The missing character is tested first, so it wins over the opening movie. The lobby is what
    // remains when neither condition holds.
    int code = kPanelLobby;
    if (data->GetPlayerValues()->heroSex == -1)
        code = kPanelNoCharacter;
    else if (data->GetWorldClearBits(0) == 0)
        code = kPanelOpeningMovie;
    m_tweenPanel.current = VtPoint::Make(0.0, code);
    SoundManager::GetInstance()->PlaySound(kSoundClick);
}

// Acts on a touch-down only while the buttons are shown and enabled and no earlier guest touch is
// waiting to be taken.
void StartupScreen::TouchStartButtons(const VtPoint& at)
{
    if (m_guestTouched || !m_buttonsShown || !m_touchEnabled || !m_scene.m_retiredDownloads.empty())
        return;
    for (int button = 0; button < 2; ++button) {
        if (!VtRect::IsPointOnOrInside(m_loginButtons[button], at))
            continue;
        if (button == 0) {
            SocialManager::GetInstance()->LogIn();
            UserDataManager* data = UserDataManager::GetInstance();
            data->SetLoginType(2);
            data->Save();
            SoundManager::GetInstance()->PlaySound(kSoundClick);
        } else {
            // The flag stays set until TakeGuestTouched collects it.
            m_guestTouched = true;
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            SocialManager::GetInstance()->SetLoginReady(true);
        }
        m_scene.ShowIndicator(true);
        // One hit disables the buttons, so a second tap can't start another log-in until
        // ShowLoginButtons or SetTouchEnabled allows touches again.
        m_touchEnabled = false;
    }
}

void StartupScreen::StartNoticeCheck()
{
    const float scale = static_cast<float>(m_tweenPanel.current.x);
    // Shrinks the emblem from its present scale with code 40 at both ends. UpdatePanelAction
    // therefore calls CheckNoticePanel only after the quarter second has passed.
    m_tweenPanel.Start(scale, kPanelNoticeCheck, 0.0f, kPanelNoticeCheck, kPanelAwaySeconds, Tween::kLinear);
}

// The panel is due for a new notice, or once its hide-until time has passed.
void StartupScreen::CheckNoticePanel()
{
    const UserDataManager* data = UserDataManager::GetInstance();
    // A changed notice index overrides a hide-until time that still lies ahead, so the tick hides
    // only the notice it was set for.
    const bool due = data->GetLastNoticeIndex() != UserDataManager::GetInstance()->GetServiceInfo()->noticeIndex ||
                     data->GetNoticeHideUntil() <= VtTimer::GetCurrentTime();
    if (due && m_scene.ShowNoticePanel()) {
        // Code 2 parks the tween while the panel is open. If 40 were left there, every later
        // UpdatePanelAction would check again and build another web view.
        m_tweenPanel.current = VtPoint::Make(m_tweenPanel.current.x, kPanelSettled);
        return;
    }
    m_scene.ShowIndicator(true);
    // Reached when no notice is due or the panel did not open. Y runs from 50 to 100 and comes to
    // rest on a code without an action.
    m_tweenPanel.Start(static_cast<float>(m_tweenPanel.current.x), kPanelNoCharacter, 0.0f, kPanelDone,
                       kPanelAwaySeconds, Tween::kLinear);
}

// Returns false without touching the panel's state when there is no address, and CheckNoticePanel
// then carries on as if no notice were due.
bool StartupScreen::ShowNoticePanel()
{
    const std::string& url = UserDataManager::GetInstance()->GetServiceInfo()->noticeUrl;
    if (url.empty())
        return false;
    DeleteNoticeWebView();
    m_noticeWebView = std::make_unique<VtWebView>();
    m_noticeWebView->Listener_Set(&m_scene);
    // The page ends 196 - 26 = 170 below the screen centre. The row with the close area and the
    // tick starts at 176, so the page doesn't cover it.
    m_noticeWebView->Rect_Set(m_screenRect.width / 2 - kWebViewWidth / 2,
                              m_screenRect.height / 2 - kWebViewHeight / 2 - kWebViewLift, kWebViewWidth,
                              kWebViewHeight);
    m_noticeWebView->URL_Set(url.c_str());
    m_noticeWebView->BackgroundColor_Set(0.0, 0.0, 0.0, 1.0);
    m_noticeWebView->Active_Set(true);
    m_noticePanelShown = true;
    m_notTodayChecked = false;
    return true;
}

// Can be called repeatedly, since the pointer is null afterwards. It leaves m_noticePanelShown
// alone, which CloseNoticePanel clears itself.
void StartupScreen::DeleteNoticeWebView()
{
    if (!m_noticeWebView)
        return;
    m_noticeWebView->Active_Set(false);
    m_noticeWebView.reset();
}
