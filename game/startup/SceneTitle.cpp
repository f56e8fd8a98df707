/*
 * Runs the title menu frame by frame. Enter starts the button effects, Touch accepts input once
 * all of them are idle, and a pressed play button sends them out again before Update changes the
 * scene. Stacked layers take over while there are any: Update then serves only them, and Touch
 * only the topmost. When the last one leaves, the sprites are reloaded if the language has
 * changed. Button rectangles, effects and animations share one index.
 */
#include "game/startup/SceneTitle.h"

#include "engine/graphics/Vtgraphic.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/ServiceInfo.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/lobby/screens/SceneLobbyLayerCinema.h"
#include "game/lobby/screens/SceneLobbyLayerCredit.h"
#include "game/lobby/screens/SceneLobbyLayerOption.h"
#include "game/startup/CutScene.h"

namespace {

constexpr float kGravityY = 19.6f;
constexpr int kHostLayerId = 1;
constexpr int kOptionLayer = 8;
constexpr int kCinemaLayer = 11;
// These two are indices of GameSceneFactory::Build and must match its cases.
constexpr int kOpeningScene = 0;
constexpr int kLobbyScene = 4;

// The order matters: the values index the rectangles, effects and animations, and IsSlide needs
// account to credits to stay next to each other.
enum MenuButton { kPlay, kAccount, kNotice, kOptions, kCredits, kInert, kSocialLogIn };
// Title sheet animation of each button; the badge and the background.
constexpr int kButtonAnimations[SceneTitle::kMenuCount] = {9, 1, 2, 3, 4, 5, 6};
constexpr int kBadgeAnimation = 7;
constexpr int kBackgroundAnimation = 0;
constexpr double kEffectStep = 0.25;
constexpr double kBadgeLeft = 190.0;
// The play button is drawn off its rectangle's corner.
constexpr double kPlayDrawLeft = 20.0;
constexpr double kPlayDrawDown = 155.0;
// On a width of 960 a sliding button travels from x 1180, off the screen, to 940, which is the
// right edge of its touch rectangle.
constexpr double kSlideMargin = 220.0;
constexpr double kSlideEnd = 20.0;
// The notice panel: frame 79, the close button (frame 104) and the page inside.
constexpr int kNoticeFrame = 79;
constexpr int kNoticeCloseFrame = 104;
constexpr double kNoticeInsetX = 40.0;
constexpr double kNoticeInsetTop = 100.0;
constexpr double kNoticeInsetBottom = 30.0;
constexpr double kNoticeCloseRight = 45.0;
constexpr double kNoticeCloseUp = 10.0;
constexpr double kNoticeCloseSize = 56.0;

// For these buttons the effect's value is an x position; for the others it is a scale.
bool IsSlide(int index)
{
    return index >= kAccount && index <= kCredits;
}

} // namespace

SceneTitle::SceneTitle(int layerCount) : Scene(layerCount), m_screen(VtDevice_GetScreenRect())
{
    LoadSprites();
    // The table starts out all null, so a reply number not entered here has no handler.
    m_replyHandlers[kFacebookLoginReply] = &SceneTitle::OnFacebookLoginReply;
    m_replyHandlers[kLoginReply] = &SceneTitle::OnLoginReply;
    m_replyHandlers[kGuestSignupReply] = &SceneTitle::OnGuestSignupReply;
    m_replyHandlers[kNewAccountReply] = &SceneTitle::OnNewAccountReply;
    SoundManager::GetInstance()->PlaySound(kSoundTitleMusic);
    LayoutMenu();
    CreateWorld(0.0f, kGravityY, m_screen);
}

// The scene owns its stacked layers through raw pointers, so they have to be deleted here.
SceneTitle::~SceneTitle()
{
    CloseOwnPopups();
    ServerList::GetInstance()->Disconnect(true);
    m_noticeWebView.reset();
    ReleaseLayers();
}

void SceneTitle::LoadSprites()
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_popupSheet = atlas->Get(kSheetUi2);
    m_titleSheet = atlas->Get(kSheetTitle);
    m_thirdSheet = atlas->Get(kSheetLobbyButton);
}

void SceneTitle::LayoutMenu()
{
    const double w = m_screen.width;
    const double h = m_screen.height;
    m_menuRects[kPlay] = VtRect::Make(290, h - 450, 200, 160);
    m_menuRects[kAccount] = VtRect::Make(w - 220, h - 330, 200, 40);
    m_menuRects[kNotice] = VtRect::Make(w - 220, h - 270, 200, 40);
    m_menuRects[kOptions] = VtRect::Make(w - 220, h - 210, 200, 40);
    m_menuRects[kCredits] = VtRect::Make(w - 220, h - 150, 200, 40);
    m_menuRects[kInert] = VtRect::Make(w - 160, h - 90, 60, 60);
    m_menuRects[kSocialLogIn] = VtRect::Make(w - 80, h - 90, 60, 60);
    for (int i = 0; i < kMenuCount; ++i) {
        // Slides move between two x positions that depend on the screen width; the rest grow from
        // 0 to 1.
        if (IsSlide(i))
            m_effects[i].SetPath(VtPoint::Make(w + kSlideMargin, 0), VtPoint::Make(w - kSlideEnd, 0));
        else
            m_effects[i].SetPath(VtPoint::Make(0, 0), VtPoint::Make(1, 1));
    }
    // Remembered so that ReloadSpritesForLanguage can tell whether the sprites still fit the
    // chosen language.
    m_language = UserDataManager::GetInstance()->GetOptions()->languageIndex;
}

// Appearing, play comes last; disappearing, it goes first.
void SceneTitle::StartMenu(double startTime, bool appearing)
{
    // Starting at 10.0, appearing runs account at 10.0, notice at 10.25 and so on to social log-in
    // at 11.25, then play at 11.5. Disappearing runs play at 10.0 and social log-in last, at 11.5.
    double at = startTime;
    if (!appearing) {
        m_effects[kPlay].Start(at, false);
        at += kEffectStep;
    }
    for (int i = kAccount; i < kMenuCount; ++i, at += kEffectStep)
        m_effects[i].Start(at, appearing);
    if (appearing)
        m_effects[kPlay].Start(at, true);
}

void SceneTitle::Enter()
{
    StartMenu(TimeManager::GetInstance()->GetTotalTime(), true);
}

bool SceneTitle::IsMenuIdle() const
{
    for (const TitleMenuEffect& effect : m_effects) {
        if (!effect.IsIdle())
            return false;
    }
    return true;
}

// Without a callback the request is dropped and the title stays.
void SceneTitle::ChangeScene(int index)
{
    if (ChangeSceneCallback callback = GetChangeSceneCallback())
        callback(index, this);
}

void SceneTitle::Update()
{
    // Under a stacked layer the reply deadline, the popups and the menu effects are not advanced.
    if (!m_layers.empty()) {
        UpdateLayers();
        return;
    }
    CheckReplyTime();
    PollPopups();
    for (TitleMenuEffect& effect : m_effects)
        effect.Update();
    // The press only sets the flag; the scene changes once the last button has flown out.
    if (!m_playRequested || !IsMenuIdle())
        return;
    m_playRequested = false;
    // A player with no clear bits in world 0 sees the opening movie first. RequestedScene must be
    // set before the change, because the new CutScene chooses its script by it.
    if (UserDataManager::GetInstance()->GetWorldClearBits(0) == 0) {
        CutScene::RequestedScene = CutScene::kOpening;
        ChangeScene(kOpeningScene);
    } else {
        ChangeScene(kLobbyScene);
    }
}

// A layer that clears its alive flag leaves; options and the cinema list may follow it.
void SceneTitle::UpdateLayers()
{
    // The index advances only past a living layer: erasing one moves the next into the same place.
    for (size_t i = 0; i < m_layers.size();) {
        SceneLayer* layer = m_layers[i];
        layer->ButtonActions();
        layer->UpdateLayer();
        if (layer->IsAlive()) {
            ++i;
            continue;
        }
        // Read before the layer is deleted, as it decides which screen follows.
        const int next = layer->GetNextLayer();
        layer->Close();
        delete layer;
        m_layers.erase(m_layers.begin() + static_cast<long>(i));
        // Returning at once leaves the new layer's first update to the next frame and skips the
        // language check, since the title is still covered.
        if (next == kOptionLayer) {
            StackLayer(new SceneLobbyLayerOption(kHostLayerId, GetChangeSceneCallback()));
            return;
        }
        if (next == kCinemaLayer) {
            StackLayer(new SceneLobbyLayerCinema(kHostLayerId, GetChangeSceneCallback()));
            return;
        }
    }
    if (m_layers.empty())
        ReloadSpritesForLanguage();
}

// Takes ownership: the layer is deleted in UpdateLayers when it dies or in ReleaseLayers with the
// scene.
void SceneTitle::StackLayer(SceneLayer* layer)
{
    layer->Open();
    m_layers.push_back(layer);
}

void SceneTitle::ReleaseLayers()
{
    for (SceneLayer* layer : m_layers) {
        layer->Close();
        delete layer;
    }
    m_layers.clear();
}

void SceneTitle::ReloadSpritesForLanguage()
{
    const int language = UserDataManager::GetInstance()->GetOptions()->languageIndex;
    if (language == m_language)
        return;
    // Open popups draw from the popup sheet: none may outlive it.
    CloseOwnPopups();
    PopupManager::GetInstance()->CloseAll();
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    // The three sheet pointers of this scene are stale after the release, so LoadSprites must
    // fetch them again before anything is drawn.
    for (int id : {kSheetUi2, kSheetTitle, kSheetLobbyButton})
        atlas->Release(id);
    LoadSprites();
    m_language = language;
}

void SceneTitle::Touch(int /*flag*/)
{
    // This comes before the layer test, so layers get no touches either while buttons are still
    // moving. It also keeps play from being pressed twice during the fly-out.
    if (!IsMenuIdle())
        return;
    if (!m_layers.empty()) {
        m_layers.back()->TouchLayer();
        return;
    }
    if (VtTouch_GetLastState() != VtTouchState_Began)
        return;
    // Only the first finger counts.
    for (VtTouch_FindFirst(VtTouchState_Began); !VtTouch_IsEnd(); VtTouch_FindNext()) {
        if (VtTouch_GetIndex() != 0)
            continue;
        const VtPoint at = VtTouch_GetPosition(0);
        // An open notice takes every touch, so the menu behind it cannot be pressed; a touch
        // beside the close button does nothing.
        if (m_noticeShown)
            OnNoticeCloseTouch(at);
        else
            OnMenuTouch(at);
        return;
    }
}

void SceneTitle::OnMenuTouch(const VtPoint& at)
{
    // The first rectangle that contains the point wins, edges included. The click sounds before
    // the action, so the inert button clicks too.
    for (int i = 0; i < kMenuCount; ++i) {
        if (VtRect::IsPointOnOrInside(m_menuRects[i], at)) {
            SoundManager::GetInstance()->PlaySound(kSoundClick);
            RunMenuAction(i);
            return;
        }
    }
}

void SceneTitle::RunMenuAction(int index)
{
    switch (index) {
    case kPlay:
        // An empty e-mail means there is no account to play with yet, so a message appears and the
        // menu stays.
        if (UserDataManager::GetInstance()->GetEmail()[0] == '\0') {
            ShowMessage(TextScript::GetInstance()->GetText("title_menu_play_error"), -1);
            return;
        }
        m_playRequested = true;
        StartMenu(TimeManager::GetInstance()->GetTotalTime(), false);
        return;
    case kAccount:
        OpenAccountPopup();
        return;
    case kNotice:
        OpenNotice();
        return;
    case kOptions:
        StackLayer(new SceneLobbyLayerOption(kHostLayerId, GetChangeSceneCallback()));
        return;
    case kCredits:
        StackLayer(new SceneLobbyLayerCredit(kHostLayerId, GetChangeSceneCallback()));
        return;
    case kSocialLogIn:
        SocialManager::GetInstance()->LogIn();
        return;
    default:
        return;
    }
}

void SceneTitle::OpenNotice()
{
    UserDataManager* user = UserDataManager::GetInstance();
    const ServiceInfo* service = user->GetServiceInfo();
    if (service->noticeUrl.empty()) {
        ShowMessage(TextScript::GetInstance()->GetText("notiece_empty"), -1);
        return;
    }
    // Opening the notice marks it as seen, and saving that keeps the badge away on later visits
    // until the server sends another index.
    if (user->GetLastNoticeIndex() != service->noticeIndex) {
        user->SetLastNoticeIndex(service->noticeIndex);
        user->Save();
    }
    const VtRect frame = m_popupSheet ? m_popupSheet->GetFrameRect(kNoticeFrame) : VtRect();
    const double w = m_screen.width;
    const double h = m_screen.height;
    // The page sits inside the centred frame. With a frame of 600 by 500 on a 960 by 640 screen, x
    // is 480 - 300 + 40 = 220 and y is 320 - 250 + 100 = 170; the width is 520 and the height 540
    // - 170 = 370.
    const double x = w / 2 - frame.width / 2 + kNoticeInsetX;
    const double y = h / 2 - frame.height / 2 + kNoticeInsetTop;
    m_noticeWebView = std::make_unique<VtWebView>();
    m_noticeWebView->Rect_Set(x, y, frame.width - 2 * kNoticeInsetX,
                              (h / 2 + frame.height / 2 - kNoticeInsetBottom) - y);
    m_noticeWebView->URL_Set(service->noticeUrl.c_str());
    m_noticeWebView->Active_Set(true);
    m_noticeWebView->BackgroundColor_Set(1.0, 1.0, 1.0, 0.0);
    // Measured from the frame's top right corner; the same example gives 735, 60. DrawNotice uses
    // this rectangle too, so picture and touch area stay together.
    m_noticeCloseRect = VtRect::Make(w / 2 + frame.width / 2 - kNoticeCloseRight,
                                     h / 2 - frame.height / 2 - kNoticeCloseUp, kNoticeCloseSize, kNoticeCloseSize);
    m_noticeShown = true;
}

void SceneTitle::OnNoticeCloseTouch(const VtPoint& at)
{
    if (!VtRect::IsPointOnOrInside(m_noticeCloseRect, at))
        return;
    CloseNotice();
    SoundManager::GetInstance()->PlaySound(kSoundClick);
}

// Can be called with no page open; an existing web view is switched off before it is destroyed.
void SceneTitle::CloseNotice()
{
    if (m_noticeWebView)
        m_noticeWebView->Active_Set(false);
    m_noticeWebView.reset();
    m_noticeShown = false;
}

void SceneTitle::Draw(int /*flag*/)
{
    const double now = TimeManager::GetInstance()->GetTotalTime();
    Vtgraphic_State_Push();
    // Drawing runs from back to front: background, menu, notice, then the layers in stacking order
    // with the newest on top.
    if (m_titleSheet)
        m_titleSheet->DrawAnimation(kBackgroundAnimation, now, 0.0, m_screen.width / 2, m_screen.height, 0.0, 0.0, 0.0,
                                    1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    DrawMenu(now);
    if (m_noticeShown)
        DrawNotice();
    for (SceneLayer* layer : m_layers)
        layer->DrawLayer();
    Vtgraphic_State_Pop();
}

void SceneTitle::DrawMenu(double now)
{
    if (!m_titleSheet)
        return;
    for (int i = 0; i < kMenuCount; ++i) {
        const VtRect& rect = m_menuRects[i];
        // Used as the x position of a slide and as the scale of any other button.
        const double value = m_effects[i].GetValue();
        const double centreY = rect.y + rect.height / 2;
        double x = rect.x + rect.width / 2;
        double y = centreY;
        double scale = value;
        // Play is drawn from an offset to its rectangle's corner, while the others are centred
        // vertically on theirs.
        if (i == kPlay) {
            x = rect.x - kPlayDrawLeft;
            y = rect.y + kPlayDrawDown;
        } else if (IsSlide(i)) {
            x = value;
            scale = 1.0;
        }
        m_titleSheet->DrawAnimation(kButtonAnimations[i], now, 0.0, x, y, 0.0, 0.0, 0.0, scale, scale, 1.0,
                                    SpriteDataManager::kFlipNone);
    }
    UserDataManager* user = UserDataManager::GetInstance();
    const TitleMenuEffect& notice = m_effects[kNotice];
    // The badge waits until the notice button is in place and shows only while the server's index
    // differs from the last one opened. At a button x of 940 it lands at 750, just inside the
    // button's left edge.
    if (user->GetLastNoticeIndex() != user->GetServiceInfo()->noticeIndex && notice.IsShown()) {
        const VtRect& rect = m_menuRects[kNotice];
        m_titleSheet->DrawAnimation(kBadgeAnimation, now, 0.0, notice.GetValue() - kBadgeLeft, rect.y + rect.height / 2,
                                    0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    }
}

void SceneTitle::DrawNotice()
{
    // Without the popup sheet no frame is drawn, but the notice stays open and its close rectangle
    // still takes touches.
    if (!m_popupSheet)
        return;
    m_popupSheet->DrawFrame(kNoticeFrame, 0.0, m_screen.width / 2, m_screen.height / 2, 0.0, 0.0, 0.0,
                            SpriteDataManager::kFlipNone);
    m_popupSheet->DrawFrame(kNoticeCloseFrame, 0.0, m_noticeCloseRect.x, m_noticeCloseRect.y, 0.0, 0.0, 0.0,
                            SpriteDataManager::kFlipNone);
}
