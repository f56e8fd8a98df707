/*
 * Offers a reward for a store review and carries the player's choice through the browser visit,
 * the server request and the reply. OnTouch only records the choice; OnUpdate acts on it, first
 * taking a waiting reply, then following the choice, then reading the failure box. AppReviewState
 * is shared with the activation handler, whose move to kBack is what triggers the reward request.
 * Clearing m_active marks the end for the opener, while the currencies change only in RecvReward.
 */
#include "game/popups/rewards/PopupAppReview.h"

#include "engine/graphics/StringManager.h"
#include "engine/platform/device/VtDevice.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/widgets/VtWebView.h"
#include "game/foundation/managers/TutorialManager.h"
#include "game/foundation/player/PlayerValues.h"
#include "game/foundation/player/ServiceInfo.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/popups/PopupManager.h"
#include "game/foundation/popups/PopupType.h"
#include "game/foundation/requests/HttpRequestId.h"
#include "game/foundation/requests/RXHttp.h"
#include "game/foundation/requests/RXHttpRequest.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/requests/ServerList.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextFormat.h"
#include "game/foundation/text/TextScript.h"
#include "game/popups/AppReviewState.h"
#include "game/popups/PopupTouchArea.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

constexpr int kReviewFace = 71, kLaterFace = 73;
constexpr int kPopupParam = 24, kToastParam = 20;
constexpr int kTextSize = 24;
constexpr int kAfterReviewTutorial = 15;
constexpr const char* kRewardKey = "serv_msg_009";
constexpr const char* kFailedKey = "serv_msg_101";
const VtGraphic_Color kBlack = VtGraphic_Color::Make(0.0, 0.0, 0.0);

// The state the activation handler moves on: page open, back in the game, reward asked.
enum ReviewState { kIdle = 0, kInBrowser = 1, kBack = 2, kRewardAsked = 3 };

} // namespace

PopupAppReview::PopupAppReview()
{
    const VtRect screen = VtDevice_GetScreenRect();
    m_textBox = VtRect::Make(screen.width / 2 - 160, screen.height / 2 - 140, 320, 180);
    // Category -1 stays set while the prompt is up; OnClose replaces it with kAfterReviewTutorial.
    TutorialManager::GetInstance()->SetCategory(-1);
}

PopupAppReview::~PopupAppReview()
{
    // Close runs while the object is still a PopupAppReview; from the base destructor a virtual
    // call would no longer reach this class's OnClose.
    Close();
}

// Also resets the review state, so a player still in the browser sends nothing on return.
void PopupAppReview::OnClose()
{
    CloseIndicator();
    AppReviewState = kIdle;
    // The web view exists only if the review page was opened, so "Later" leaves nothing to
    // deactivate.
    if (m_browser)
        m_browser->Active_Set(false);
    TutorialManager::GetInstance()->SetCategory(kAfterReviewTutorial);
}

bool PopupAppReview::Init(int /*param*/, const char* /*text*/)
{
    const VtRect screen = VtDevice_GetScreenRect();
    const VtRect face = m_sheet ? m_sheet->GetAnimationFrameRect(kReviewFace, 0, 0) : VtRect();
    const double x = screen.width / 2 - face.width / 2;
    // Both buttons take their size from the review face. With a screen height of 480 and a face
    // height of 60, "Review" starts at y 280 and "Later" at 360.
    m_buttonRects[kReviewButton] = VtRect::Make(x, screen.height / 2 + 40, face.width, face.height);
    m_buttonRects[kLaterButton] = VtRect::Make(x, screen.height / 2 + 40 + face.height + 20, face.width, face.height);
    return true;
}

bool PopupAppReview::OnTouch()
{
    // The first choice is final: once it is made, further touches are ignored here and do not
    // reach the base class.
    if (!m_waitingForChoice)
        return false;
    for (int button : {kReviewButton, kLaterButton}) {
        if (!PopupTouchArea::FirstFingerBeganIn(m_buttonRects[button]))
            continue;
        m_waitingForChoice = false;
        m_reviewChosen = button == kReviewButton;
        // Kept apart from m_reviewChosen because FollowChoice clears it once the page is opened,
        // while OnDraw still needs to know which button was chosen.
        m_openStore = m_reviewChosen;
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        break;
    }
    return PopupWindow::OnTouch();
}

void PopupAppReview::OnUpdate()
{
    if (!m_active)
        return;
    if (RXHttpRequest* reply = RXHttp::GetInstance()->TakeResponseById(HP_APP_REVIEW)) {
        // A status other than kTransferFinished counts as a failure and leads to the retry box.
        if (reply->status == kTransferFinished)
            RecvReward(reply);
        else
            ShowFailure();
    }
    // RecvReward clears m_active, so the check is repeated to keep the choice and message steps
    // from running after the answer has been handled.
    if (!m_active)
        return;
    FollowChoice();
    AnswerFailureMessage();
}

void PopupAppReview::FollowChoice()
{
    // RequestReward moves the state on to kRewardAsked, so one return to the game sends one
    // request and not one per update.
    if (AppReviewState == kBack) {
        RequestReward();
        return;
    }
    // In the browser or while a reward request is out there is nothing to do; the choice counts
    // only in the idle state.
    if (AppReviewState != kIdle || m_waitingForChoice)
        return;
    if (!m_reviewChosen) {
        m_active = false;
        return;
    }
    if (!m_openStore)
        return;
    OpenIndicator();
    // Set before the page opens, so a return to the game cannot find the state still idle.
    AppReviewState = kInBrowser;
    m_openStore = false;
    if (!m_browser)
        m_browser = std::make_unique<VtWebView>();
    m_browser->OpenURL(UserDataManager::GetInstance()->GetServiceInfo()->reviewUrl.c_str());
}

void PopupAppReview::AnswerFailureMessage()
{
    if (m_messageBox < 0)
        return;
    PopupManager* popups = PopupManager::GetInstance();
    if (popups->IsButtonClicked(m_messageBox, kMessageButton)) {
        // Closing the box resets its handle, which stops the next update from reading the same
        // click again. The retry repeats only the request, without a second browser visit.
        CloseMessage();
        OpenIndicator();
        RequestReward();
    } else if (popups->IsButtonClicked(m_messageBox, kCloseButton)) {
        CloseMessage();
        m_active = false;
    }
}

void PopupAppReview::RequestReward()
{
    const RequestParams params = RequestParams::ForPlayer();
    // A server is picked for each request, so a retry may go to a different one.
    const char* base = ServerList::GetInstance()->GetRandomServer();
    const std::string url = std::string(base ? base : "") + "appreview.php";
    RXHttp::GetInstance()->Request(HP_APP_REVIEW, url.c_str(), params);
    AppReviewState = kRewardAsked;
}

void PopupAppReview::RecvReward(RXHttpRequest* reply)
{
    TiXmlDocument document;
    // The element belongs to the local document, so it must not be kept beyond this function.
    const TiXmlElement* server = reply->ServerElement(&document);
    CloseIndicator();
    // Cleared before the reply is examined: an unreadable or refused answer ends the prompt as
    // well.
    m_active = false;
    if (!server) {
        VtDebug_Log("PopupAppReview : appreview.php reply without an answer");
        return;
    }
    // A missing "ret" reads as 0 and is treated as a refusal, leaving currencies and review
    // address untouched.
    if (XmlGetChildIntOr(server, "ret", 0) == 0)
        return;
    UserDataManager* user = UserDataManager::GetInstance();
    const PlayerValues* values = user->GetPlayerValues();
    // The reply carries new totals, not increments, and a missing field falls back to the amount
    // already held.
    const int leaf = XmlGetChildIntOr(server, "leaf", values->leaf);
    const int blue = XmlGetChildIntOr(server, "blue", values->blue);
    const char* given = XmlFindChildText(server, "retmsg");
    std::string message = given ? given : "";
    // The gain is worked out before SetLeaf stores the new total: with 50 leaf held and 80 in the
    // reply, the text is filled with 30. Other server messages are shown as received.
    if (message.find(kRewardKey) != std::string::npos && leaf - values->leaf > 0)
        message =
            TextFormat::Fill(TextScript::GetInstance()->GetText(kRewardKey), {leaf - values->leaf}).substr(0, 255);
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, kToastParam, message.c_str());
    user->GetServiceInfo()->reviewUrl.clear();
    user->SetLeaf(leaf);
    user->SetBlue(blue);
}

void PopupAppReview::ShowFailure()
{
    VtDebug_Log("PopupAppReview : appreview.php transfer failed");
    // An earlier box is closed first, so its handle is not overwritten while it is still open. The
    // network indicator stays up until a retry replaces it or OnClose removes it.
    CloseMessage();
    PopupManager* popups = PopupManager::GetInstance();
    m_messageBox = popups->OpenPopup(kPopupMessageBox, kPopupParam, TextScript::GetInstance()->GetText(kFailedKey));
    popups->AddButton(m_messageBox, kMessageButton);
    popups->AddButton(m_messageBox, kCloseButton);
}

void PopupAppReview::OpenIndicator()
{
    // Closing first keeps at most one indicator open, since m_indicator can hold just one handle.
    CloseIndicator();
    m_indicator = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, kPopupParam, "");
}

void PopupAppReview::CloseIndicator()
{
    if (m_indicator < 0)
        return;
    PopupManager::GetInstance()->ClosePopup(m_indicator);
    // The -1 makes a repeated call harmless, as when RecvReward closes the indicator and OnClose
    // follows.
    m_indicator = -1;
}

void PopupAppReview::CloseMessage()
{
    if (m_messageBox < 0)
        return;
    PopupManager::GetInstance()->ClosePopup(m_messageBox);
    m_messageBox = -1;
}

void PopupAppReview::OnDraw()
{
    StringManager::GetInstance()->DrawText(m_textBox, TextScript::GetInstance()->GetText("review_reward_msg"),
                                           kCentredText, kBlack, kTextSize, 0.0f, true);
    if (!m_sheet)
        return;
    const int faces[] = {kReviewFace, kLaterFace};
    for (int button : {kReviewButton, kLaterButton}) {
        // The waiting test is needed because m_reviewChosen starts false, which would otherwise
        // mark "Later" as tapped. After "Later" is chosen, its face becomes 74 and "Review" stays
        // at 71.
        const bool tapped = !m_waitingForChoice && m_reviewChosen == (button == kReviewButton);
        const VtRect& rect = m_buttonRects[button];
        // The animation is placed by the centre of the touch rectangle, not by its corner.
        m_sheet->DrawAnimation(faces[button] + (tapped ? 1 : 0), GameTime(), 0.0, rect.x + rect.width / 2,
                               rect.y + rect.height / 2, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, SpriteDataManager::kFlipNone);
    }
}
