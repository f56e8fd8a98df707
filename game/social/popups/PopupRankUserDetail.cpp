/*
 * Shows one user's stage, stars and scores, and fetches them when the user record lacks them.
 * SetUser starts the request and a waiting indicator, OnUpdate polls for the reply, and
 * ReadDetails writes the values into the SocialUser itself, so a later popup for the same record
 * can skip the request. Drawing does not wait for the reply and shows what the record holds. A
 * touch on the close button clears m_active, and OnUpdate clears m_open a quarter second later.
 */
#include "game/social/popups/PopupRankUserDetail.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/VtGraphic_Color.h"
#include "engine/platform/device/VtDevice.h"
#include "game/foundation/GameAccessors.h"
#include "game/foundation/player/SocialUser.h"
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
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/popups/PopupTouchArea.h"

#include <tinyxml.h>

#include <string>

namespace {

constexpr int kClosingParam = 20;
constexpr double kCloseSeconds = 0.25;
constexpr int kPictureFrame = 87;
constexpr int kClose = 85;
constexpr int kClosePressed = 86;
constexpr int kStageFont = 7, kPartFont = 3, kTotalFont = 2;
constexpr int kStagesPerDifficulty = 20;
constexpr int kDifficulties = 3;
constexpr int kMostStars = 3;
// Per difficulty 0, 1, 2: the medal (none for 0) and the star.
constexpr int kMedals[kDifficulties] = {-1, 124, 126};
constexpr int kStars[kDifficulties] = {88, 123, 125};

void ShowBanner(int param, const char* text)
{
    PopupManager::GetInstance()->OpenPopup(kPopupAutoText, param, text);
}

// 0 to 2; -1 for a stage outside the three difficulties.
int DifficultyOf(int stage)
{
    // Stages 0 to 19 give 0, 20 to 39 give 1, 40 to 59 give 2, and 60 gives -1. Negative stages
    // need their own test because -1 / 20 is 0 in C++.
    const int difficulty = stage / kStagesPerDifficulty;
    return stage < 0 || difficulty >= kDifficulties ? -1 : difficulty;
}

} // namespace

PopupRankUserDetail::PopupRankUserDetail()
{
    m_frameShown = false;
    m_screenRect = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(m_screenRect.width / 2, m_screenRect.height / 2);
    // The touch area reaches from 130 to 200 below the centre and so covers the button, which is
    // drawn at 164.
    m_closeRect = VtRect::Make(m_centre.x - 80, m_centre.y + 130, 160, 70);
}

PopupRankUserDetail::~PopupRankUserDetail()
{
    // The indicator is a popup of its own and would stay on screen if this one went away before
    // the reply came.
    CloseWaiting();
}

bool PopupRankUserDetail::Init(int /*param*/, const char* /*text*/)
{
    return true;
}

void PopupRankUserDetail::SetUser(SocialUser* user)
{
    // The first user stays for the popup's whole life; later calls change nothing and send no
    // second request.
    if (m_user || !user)
        return;
    m_user = user;
    if (user->detailLoaded)
        return;
    SendRequest();
    // Closing first keeps an older handle from being overwritten, after which its indicator could
    // no longer be closed.
    CloseWaiting();
    m_waitingHandle = PopupManager::GetInstance()->OpenPopup(kPopupNetworkIndicator, kBoxParam, "");
}

void PopupRankUserDetail::SendRequest()
{
    RequestParams params = RequestParams::ForPlayer();
    // Needs m_user, which SetUser has stored before it calls this.
    params.SetInt("frndseq", m_user->m_nSeq);
    const char* base = ServerList::GetInstance()->GetRandomServer();
    // Without a server the base becomes an empty string, because a std::string must not be built
    // from a null pointer.
    const std::string url = std::string(base ? base : "") + "rank_userdetail.php";
    RXHttp::GetInstance()->RequestAfterSave(HP_RANK_USER_DETAIL, url.c_str(), params);
    m_waitingForReply = true;
}

void PopupRankUserDetail::CloseWaiting()
{
    if (m_waitingHandle != -1)
        PopupManager::GetInstance()->ClosePopup(m_waitingHandle);
    m_waitingHandle = -1;
}

void PopupRankUserDetail::OnUpdate()
{
    // Polling comes before the early return, so a reply is also taken while the close button's
    // delay runs.
    PollReply();
    if (!m_open || m_active)
        return;
    // A close time of 0.0 means that the delay has not begun. A press seen at clock 10.0 plays the
    // click once and closes at the first update from 10.25 on.
    if (m_closeTime == 0.0) {
        SoundManager::GetInstance()->PlaySound(kSoundClick);
        m_closeTime = GameTime() + kCloseSeconds;
    } else if (GameTime() >= m_closeTime) {
        m_open = false;
    }
}

// Only the popup's own request and the save upload sent ahead of it; the other replies stay
// for the screen that asked for them.
void PopupRankUserDetail::PollReply()
{
    if (!m_waitingForReply)
        return;
    RXHttp* http = RXHttp::GetInstance();
    RXHttpRequest* reply = http->TakeReplyAfterSave(HP_RANK_USER_DETAIL);
    if (!reply)
        return;
    // The save upload goes ahead of the request. Its reply only releases the deferred request, so
    // the waiting flag and the indicator stay as they are.
    if (reply->id == HP_SAVE_DATA) {
        http->SendDeferredRequest();
        return;
    }
    // Cleared whatever the reply says, so a failed request is not repeated by this popup.
    m_waitingForReply = false;
    CloseWaiting();
    ReadDetails(*reply);
}

void PopupRankUserDetail::ReadDetails(const RXHttpRequest& reply)
{
    // A request that did not finish only shows a banner and leaves the popup open; an unreadable
    // or refused reply below also closes it.
    if (reply.status != RXHttpRequest::kFinished) {
        ShowBanner(kBoxParam, Text("serv_msg_101"));
        return;
    }
    // The element returned by ServerElement belongs to this document, which therefore has to live
    // until the last value is read.
    TiXmlDocument document;
    const TiXmlElement* server = reply.ServerElement(&document);
    if (!server) {
        CloseWithBanner(Text("serv_msg_101"));
        return;
    }
    // A "ret" of 0 is a refusal, and its "retmsg" is used as the key of the text to show.
    if (XmlGetChildInt(server, "ret") == 0 || !m_user) {
        CloseWithBanner(Text(XmlGetChildText(server, "retmsg")));
        return;
    }
    const auto number = [server](const char* name) {
        // A missing value stays -1. A missing stage then yields no difficulty, so neither medal
        // nor stars are drawn, and its number shows as -1 % 20 + 1 = 0.
        int32_t value = -1;
        XmlReadChildInt(server, name, &value);
        return value;
    };
    m_user->detailLoaded = true;
    m_user->m_nInfinityScore = number("infinityscore");
    m_user->m_nScoreAttack = number("scoreattack");
    m_user->m_nScoreSkill = number("scoreskill");
    m_user->m_nScoreTime = number("scoretime");
    // World, stage and stars are stored in 8 bits, which hold -128 to 127; the scores keep their
    // full width.
    m_user->detailWorld = static_cast<int8_t>(number("world"));
    m_user->detailStage = static_cast<int8_t>(number("stage"));
    m_user->detailStars = static_cast<int8_t>(number("star"));
}

void PopupRankUserDetail::CloseWithBanner(const char* text)
{
    ShowBanner(kClosingParam, text);
    // Ends the popup at once, without the click sound and delay that follow a press of the close
    // button.
    m_open = false;
}

bool PopupRankUserDetail::OnTouch()
{
    // After the press all further touches are refused, so the closing cannot be started twice.
    if (!m_active)
        return false;
    if (PopupTouchArea::AnyFingerBeganIn(m_closeRect))
        m_active = false;
    return PopupWindow::OnTouch();
}

const char* PopupRankUserDetail::FormatNumber(int32_t value)
{
    // The returned pointer leads into m_numberText and holds only until the next call, so each
    // number has to be drawn before the next one is formatted.
    m_numberText = NumberFont::FormatWithCommas(value);
    return m_numberText.c_str();
}

void PopupRankUserDetail::OnDraw()
{
    DrawAnimation(kPanel, m_centre.x, m_centre.y);
    if (m_user)
        DrawDetails();
    DrawAnimation(m_active ? kClose : kClosePressed, m_centre.x, m_centre.y + 164);
}

void PopupRankUserDetail::DrawDetails()
{
    const double cx = m_centre.x;
    const double cy = m_centre.y;
    const SocialUser& user = *m_user;
    if (user.m_pImage)
        user.m_pImage->DrawRegion(cx - 145, cy - 159, 53, 53, 0, 0, 0, 0);
    else
        DrawAnimation(kNoPicture, cx - 119, cy - 133);
    SpriteDataManager* pets = SpriteDataManagerAtlas::GetInstance()->Get(kSheetPetFace);
    // Pet type 1 is animation 0. A missing pet sheet is treated like a user without a pet.
    if (user.m_shPetType < 1 || !pets)
        DrawAnimation(kNoPet, cx - 58, cy - 133);
    else
        pets->DrawAnimation(user.m_shPetType - 1, GameTime(), 0.0, cx - 58, cy - 133, 0.0, 0.0, 0.0, kPetScale,
                            kPetScale, 1.0, SpriteDataManager::kFlipNone);
    // Drawn after the picture and the pet so that the frame lies over both.
    DrawAnimation(kPictureFrame, cx - 87, cy - 133);
    StringManager::GetInstance()->DrawText(VtRect::Make(cx - 15, cy - 145, 160, 25), user.m_szNickname, 0, kWhite,
                                           kNameSize, 0.0f, false);
    const int difficulty = DifficultyOf(user.detailStage);
    // Leaves out -1, which would index before the table, and 0, whose table entry is no animation.
    if (difficulty > 0)
        DrawAnimation(kMedals[difficulty], cx + 157, cy - 147);
    NumberFont* numbers = NumberFont::GetInstance();
    // World and stage are stored from 0 and shown from 1. Stage 47 has difficulty 2 and shows as
    // 47 % 20 + 1 = 8.
    numbers->DrawNumber(kStageFont, NumberFont::kAlignRight, static_cast<float>(cx - 81), static_cast<float>(cy - 68),
                        user.detailWorld + 1, NumberFont::kMiddle);
    numbers->DrawNumber(kStageFont, NumberFont::kAlignRight, static_cast<float>(cx + 39), static_cast<float>(cy - 68),
                        user.detailStage % kStagesPerDifficulty + 1, NumberFont::kMiddle);
    const int32_t parts[] = {user.m_nScoreAttack, user.m_nScoreSkill, user.m_nScoreTime};
    // The three partial scores stand 29 apart, at -30, -1 and 28 from the centre.
    for (int i = 0; i < 3; ++i)
        numbers->DrawString(kPartFont, NumberFont::kAlignRight, static_cast<float>(cx + 123),
                            static_cast<float>(cy - 30 + 29 * i), FormatNumber(parts[i]), NumberFont::kMiddle);
    DrawStars(difficulty);
    numbers->DrawString(kTotalFont, NumberFont::kAlignRight, static_cast<float>(cx + 123), static_cast<float>(cy + 107),
                        FormatNumber(user.m_nInfinityScore), NumberFont::kMiddle);
}

// Out-of-range star counts are stored back as 1.
void PopupRankUserDetail::DrawStars(int difficulty)
{
    // This runs before the difficulty test, so the record is changed even when no star is drawn.
    // It also bounds the loop below to three stars, at 20, 60 and 100 right of the centre.
    if (m_user->detailStars > kMostStars || m_user->detailStars < 1)
        m_user->detailStars = 1;
    if (difficulty < 0)
        return;
    for (int k = 0; k < m_user->detailStars; ++k)
        DrawAnimation(kStars[difficulty], m_centre.x + 20 + 40 * k, m_centre.y + 71);
}

void PopupRankUserDetail::DrawAnimation(int animation, double x, double y)
{
    // The sheet is looked up at each call and may be null, in which case nothing is drawn.
    if (SpriteDataManager* panel = SpriteDataManagerAtlas::GetInstance()->Get(kSheetKakao))
        panel->DrawAnimation(animation, GameTime(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                             SpriteDataManager::kFlipNone);
}
