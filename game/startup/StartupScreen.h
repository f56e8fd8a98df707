#pragma once
// The start screen: background, title logo, footer and fade; the two log-in buttons; the
// emblem with the patch progress; the web-notice panel after the player's data arrived;
// and the touches on the buttons and the panel. The emblem tween's Y is an action code,
// acted on once the tween has ended. The scene owns it.

#include "engine/platform/system/VtRect.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/ui/Tween.h"

#include <memory>

class SceneUpdate;
class SpriteDataManager;

class StartupScreen {
  public:
    explicit StartupScreen(SceneUpdate& scene);
    ~StartupScreen();

    // Takes the sheets (once sprite files come from the bundle) and places the log-in buttons.
    void LoadSheets();
    // Gives the sheets back and takes them again: a language archive just installed holds the language's copies.
    void ReloadSheets();
    void Draw();
    void Touch();
    void UpdateTweens();
    // The shine along the progress bar, one step; it starts again at the bar's start.
    void RunProgressShine();
    void UpdatePanelAction();

    void StartFadeIn();
    bool IsFading() const { return m_tweenFade.IsActive(); }
    // No black overlay.
    void ClearFade() { m_tweenFade.current = VtPoint::Make(0.0, 0.0); }
    // The emblem pops in.
    void PopEmblem();
    // The emblem settles and the title logo fades in.
    void StartSignInAnimation();
    bool IsLogoFading() const { return m_tweenLogo.IsActive(); }
    // The log-in buttons, shown and taking touches.
    void ShowLoginButtons();
    void SetTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    // True once after the guest button was touched.
    bool TakeGuestTouched();
    // After the player's data: the emblem shrinks away, then the notice panel is checked.
    void StartNoticeCheck();
    void DeleteNoticeWebView();
    // The log-in buttons' touch-down, without the notice panel.
    void TouchStartButtons(const VtPoint& at);
    // True when the web-notice panel opened.
    bool ShowNoticePanel();

    bool AreLoginButtonsShown() const { return m_buttonsShown; }
    // The platform-account and guest buttons.
    VtRect GetLoginButtonRect(int button) const { return m_loginButtons[button == 0 ? 0 : 1]; }
    bool IsNoticePanelShown() const { return m_noticePanelShown; }
    bool IsNotTodayChecked() const { return m_notTodayChecked; }

    const VtRect& GetScreenRect() const { return m_screenRect; }

  private:
    // Places the two log-in buttons from the start sheet's symbols.
    void LayoutLoginButtons();
    void DrawBackground();
    void DrawLoginButtons();
    void DrawEmblemAndProgress();
    void DrawProgressBar();
    void DrawNoticePanel();
    void TouchNoticePanel(const VtPoint& at);
    void CloseNoticePanel();
    void CheckNoticePanel();

    SceneUpdate& m_scene;
    VtRect m_screenRect;
    SpriteDataManager* m_uiSheet = nullptr;
    SpriteDataManager* m_startSheet = nullptr;
    // X: the title logo's alpha.
    Tween m_tweenLogo;
    // X: the black overlay's alpha.
    Tween m_tweenFade;
    // X: the emblem's scale; Y: an action code.
    Tween m_tweenPanel;
    // X: the shine's offset along the progress bar.
    Tween m_tweenBar;
    VtRect m_loginButtons[2];
    bool m_emblemShown = false;
    bool m_buttonsShown = false;
    bool m_touchEnabled = false;
    bool m_guestTouched = false;
    bool m_noticePanelShown = false;
    bool m_notTodayChecked = false;
    std::unique_ptr<VtWebView> m_noticeWebView;
};
