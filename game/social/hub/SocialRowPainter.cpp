// The social hub's list rows: each page's row layout with its buttons (whose hit rectangles
// are written here, only by the branch that draws the button), the invitation grid, avatars,
// pet portraits, army badges and countdowns.

#include "game/social/hub/SocialRowPainter.h"

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/platform/system/VtDebug.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/DefenceModeState.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/player/UserDataManager.h"
#include "game/foundation/player/UserOptions.h"
#include "game/foundation/records/SocialRow.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/text/TextScript.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/hub/PopupSocial.h"

#include <cstdio>
#include <cstring>

namespace {

// kRight and kLeft are handed to NumberFont as the alignment of a number or string, next to the
// font's own kAlignCentre.
constexpr int kRight = 1;
constexpr int kLeft = 0;
// A time of day with the hours always shown, vertically centred.
constexpr int kClockFlags = 0x211;
constexpr int kFlip = SpriteDataManager::kFlipNone;
constexpr int kNameSize = 17;
constexpr double kButtonSide = 60.0;
constexpr double kAvatarSide = 53.0;
// A row without a user whose rank is -2 is not a rank at all: it asks the ranking and defence
// pages for the countdown line.
constexpr int kCountdownRank = -2;
constexpr int kBlockedMark = 82;
constexpr int kRestingMark = 93;
constexpr int kPresentButton = 71;
constexpr int kPresentMessageKind = 1;
constexpr int kLongestArmyBadges = 4;
constexpr int kArmyBadgeSymbol = 69;
// Compared with strlen, so it counts bytes. A text in multi-byte characters passes it with fewer
// than 50 visible characters.
constexpr size_t kShortPostMessage = 50;
constexpr int kKoreanLanguage = 1;
// Indexed by crownIcon - 1, so this table and kCrowns must keep the same four titles in the same
// order.
const char* const kKoreanCrowns[4] = {"★전국 1위★", "★전국 2위★", "★전국 3위★", "★상위 10%★"};
const char* const kCrowns[4] = {"TOP 1", "TOP 2", "TOP 3", "TOP 10%"};

double WallClock()
{
    return TimeManager::GetInstance()->GetWallClock();
}

bool GiftsEnabled()
{
    return UserDataManager::GetInstance()->IsGiftEnabled();
}

// A null text draws nothing, so callers can hand over a looked-up string without testing it first.
void DrawPlainText(const VtRect& box, const char* text, int size, const VtGraphic_Color& color)
{
    if (text)
        StringManager::GetInstance()->DrawText(box, text, 0, color, size, 0.0f, true);
}

void DrawName(const VtRect& box, const SocialUser& user)
{
    DrawPlainText(box, user.m_szNickname, kNameSize, VtGraphic_Color::Make(1.0, 1.0, 1.0));
}

// Takes the left edge but the vertical centre, because button panels are placed by their centre. A
// panel drawn at x + 225 therefore needs ButtonRect(x + 195, y), half of the 60 pixel side to its
// left; the two numbers must move together or touches miss the picture.
VtRect ButtonRect(double x, double y)
{
    return VtRect::Make(x, y - 30, kButtonSide, kButtonSide);
}

int Pick(bool on, int whenOn, int whenOff)
{
    return on ? whenOn : whenOff;
}

// Two friends can be chosen as support at once, and users are matched by address, so the row has
// to point at the same SocialUser object that the manager hands out.
bool IsChosenSupport(const SocialUser* user)
{
    return user == SocialManager::GetInstance()->GetSelectedFriend(0) ||
           user == SocialManager::GetInstance()->GetSelectedFriend(1);
}

} // namespace

// Only a reference is kept, so the hub must outlive its painter.
SocialRowPainter::SocialRowPainter(PopupSocial& hub) : m_hub(hub) {}

void SocialRowPainter::DrawRow(float x, float y, SocialRow* row)
{
    if (!row)
        return;
    // A missing user is what makes a row a header, title or countdown line, so the methods behind
    // DrawUserRow may use row->user without testing it.
    if (row->user)
        DrawUserRow(x, y, row);
    else
        DrawEmptyRow(x, y, row);
}

void SocialRowPainter::DrawEmptyRow(float x, float y, SocialRow* row)
{
    const double left = x - 12.0;
    if (m_hub.m_pageKind == PopupSocial::kVersusPage) {
        // Indexed by vsState: 0 gives panel 56, 1 gives 53, 2 gives 54 and 3 gives 55. A state
        // outside that range falls back to 56, the header of the friends to challenge, instead of
        // reading past the table.
        static constexpr int kHeaders[4] = {56, 53, 54, 55};
        m_hub.DrawPanel(row->vsState >= 0 && row->vsState <= 3 ? kHeaders[row->vsState] : 56, left, y);
    } else {
        m_hub.DrawPanel(69, left, y);
    }
    // The countdown is painted over panel 69, which has already been drawn for this row.
    if (m_hub.m_pageKind == PopupSocial::kRankingPage && row->rank == kCountdownRank)
        DrawCountdown(left, y, rankRefreshTime);
    if (m_hub.m_pageKind == PopupSocial::kDefencePage && row->rank == kCountdownRank)
        DrawCountdown(left, y, UserDataManager::GetInstance()->GetDefenceModeState()->deadline);
    if (m_hub.m_pageKind != PopupSocial::kPostPage)
        return;
    TextScript* texts = TextScript::GetInstance();
    // On the post page the userless row of rank 0 is the one with a button, so its rectangle is
    // written here; a userless row with another rank is only a title.
    if (row->rank == 0) {
        row->buttonARect = ButtonRect(left + 192, y);
        m_hub.DrawPanel(Pick(row->buttonA, 22, 23), left + 222, y);
        m_hub.DrawTitleText(VtRect::Make(left - 270, y - 10, 450, 25), 17, texts->GetText("social_text_02"), true);
    } else {
        m_hub.DrawTitleText(VtRect::Make(left - 262, y - 10, 500, 30), 22, texts->GetText("social_text_09"), true);
    }
}

// Days, then the rest as a clock; a deadline that has passed shows day 0 and 00:00:00.
void SocialRowPainter::DrawCountdown(double x, double y, double deadline)
{
    // The cast drops fractions of a second. With 90061.9 seconds left this gives 90061, so days is
    // 1 and rest is 3661, drawn as 01:01:01. Testing for a positive value before dividing keeps a
    // passed deadline from giving negative numbers.
    const int seconds = static_cast<int>(deadline - WallClock());
    const int days = seconds > 0 ? seconds / 86400 : 0;
    const int rest = seconds > 0 ? seconds % 86400 : 0;
    m_hub.DrawPanel(80, x, y);
    NumberFont::GetInstance()->DrawNumber(11, NumberFont::kAlignCentre, static_cast<float>(x + 25),
                                          static_cast<float>(y), days, NumberFont::kMiddle);
    NumberFont::GetInstance()->DrawNumber(11, NumberFont::kAlignCentre, static_cast<float>(x + 120),
                                          static_cast<float>(y), rest, kClockFlags);
}

void SocialRowPainter::DrawUserRow(float x, float y, SocialRow* row)
{
    // The row spans x - 288 to x + 257. The left parts are placed from rowRect.x and most buttons
    // from x, so a change of the width or the offset has to be checked against both.
    const VtRect rowRect = VtRect::Make(x - 288, y - 30, 545, 60);
    const bool isMe = row->user == SocialManager::GetInstance()->GetMyUser();
    const bool ranking = m_hub.m_pageKind == PopupSocial::kRankingPage || m_hub.m_pageKind == PopupSocial::kDefencePage;
    int frame = 12;
    if (m_hub.m_pageKind == PopupSocial::kSupportPage && IsChosenSupport(row->user))
        frame = 13;
    else if (ranking)
        frame = isMe ? 15 : 14;
    // The ranking and defence pages push the avatar 50 pixels further right to leave room for the
    // rank or grade drawn around rowRect.x + 28.
    const double avatarOffset = ranking ? 60.0 : 10.0;
    // The player's own post row shows a fixed placeholder panel, so it neither draws nor requests
    // a profile picture.
    if (m_hub.m_pageKind == PopupSocial::kPostPage && isMe)
        m_hub.DrawPanel(40, rowRect.x + avatarOffset + 28, y);
    else
        DrawRowAvatar(rowRect, y, row, avatarOffset);
    // The frame is painted after the avatar and before the texts and buttons, which therefore lie
    // on top of it. Moving this call below the switch would cover them.
    m_hub.DrawPanel(frame, ranking ? x + 24.0 : x, y);
    switch (m_hub.m_pageKind) {
    case PopupSocial::kSupportPage:
        DrawSupportRow(rowRect, x, y, row);
        break;
    case PopupSocial::kRankingPage:
        DrawRankingLeft(rowRect, y, row);
        DrawRankingButtons(x, y, row);
        break;
    case PopupSocial::kDefencePage:
        DrawDefenceLeft(rowRect, x, y, row);
        DrawRankingButtons(x, y, row);
        break;
    case PopupSocial::kPostPage:
        DrawPostRow(rowRect, y, row);
        break;
    case PopupSocial::kVersusPage:
        DrawVsRow(rowRect, x, y, row);
        break;
    default:
        break;
    }
}

// Pictures are asked for only once the list has rested.
void SocialRowPainter::DrawRowAvatar(const VtRect& rowRect, float y, SocialRow* row, double avatarOffset)
{
    SocialUser* user = row->user;
    // A loaded picture wins over the placeholder. The whole image is the source region, so it is
    // scaled to the 53 pixel square whatever its own size.
    if (user->m_pImage) {
        user->m_pImage->DrawRegion(rowRect.x + avatarOffset, rowRect.y + 2, kAvatarSide, kAvatarSide, 0.0, 0.0,
                                   user->m_pImage->GetWidth(), user->m_pImage->GetHeight());
        return;
    }
    // Pictures are placed by their top-left corner and placeholder panels by their centre, hence
    // the extra 28 pixels.
    if (!DrawPlaceholder(user, rowRect.x + avatarOffset + 28, y))
        VtDebug_Log("%d xxxxxx", static_cast<int>(user->m_byPlaceholder));
    RequestPictureAtRest(user);
}

bool SocialRowPainter::DrawPlaceholder(SocialUser* user, double x, double y)
{
    static constexpr int kPlaceholders[3] = {38, 40, 39};
    // Tested before the table is read, since the slot is the index. The order is not ascending:
    // slot 0 gives panel 38, slot 1 gives 40 and slot 2 gives 39.
    if (user->m_byPlaceholder > 2)
        return false;
    m_hub.DrawPanel(kPlaceholders[user->m_byPlaceholder], x, y);
    return true;
}

// A real user's picture is asked for only once the list has rested.
void SocialRowPainter::RequestPictureAtRest(SocialUser* user)
{
    // Slot 0 marks a real user; the other slots stand for entries with no picture to fetch. This
    // runs on every draw while the picture is missing, and waiting until m_scrollBarUntil has
    // passed keeps rows that merely scroll by from asking for theirs.
    if (user->m_byPlaceholder == 0 && TimeManager::Now() > m_hub.m_scrollBarUntil)
        SocialManager::GetInstance()->RequestProfileImage(user);
}

// Takes the centre of the avatar, where DrawRowAvatar works from the row rectangle. It accepts a
// row without a user, which the invitation cells rely on.
void SocialRowPainter::DrawAvatar(SocialRow* row, float x, float y)
{
    if (!row || !row->user)
        return;
    SocialUser* user = row->user;
    if (user->m_pImage) {
        user->m_pImage->DrawRegion(x - 26, y - 26, kAvatarSide, kAvatarSide, 0.0, 0.0, user->m_pImage->GetWidth(),
                                   user->m_pImage->GetHeight());
        return;
    }
    DrawPlaceholder(user, x, y);
    RequestPictureAtRest(user);
}

void SocialRowPainter::DrawSupportRow(const VtRect& rowRect, float x, float y, SocialRow* row)
{
    DrawName(VtRect::Make(rowRect.x + 80, y - 12, 250, 25), *row->user);
    // Written before the branch, because button A has a picture in both states: the choice button
    // when the friend is ready and panel 24 while the friend rests.
    row->buttonARect = ButtonRect(x + 195, y);
    const double wall = WallClock();
    // supportUntil is a wall clock time. Once it has passed, the row shows the friend's army
    // badges and whether the friend is chosen; before that, the seconds left take the place of the
    // badges.
    if (static_cast<double>(row->supportUntil) < wall) {
        m_hub.DrawArmyBadges(static_cast<float>(rowRect.x + 355), y, row);
        m_hub.DrawPanel(Pick(IsChosenSupport(row->user), 26, 25), x + 225, y);
        return;
    }
    NumberFont::GetInstance()->DrawNumber(1, kRight, static_cast<float>(rowRect.x + rowRect.width - 100), y,
                                          static_cast<int>(static_cast<double>(row->supportUntil) - wall), kClockFlags);
    m_hub.DrawPanel(24, x + 225, y);
}

void SocialRowPainter::DrawRankingLeft(const VtRect& rowRect, float y, SocialRow* row)
{
    double rx = rowRect.x + 28;
    // Ranks 1 to 3 have their own medal panels, 29 to 31. Any other value, zero and negatives
    // included, shares panel 32, and from 100 on the number changes to font 1.
    if (row->rank >= 1 && row->rank <= 3) {
        m_hub.DrawPanel(28 + row->rank, rx + 3, y);
        NumberFont::GetInstance()->DrawNumber(0, NumberFont::kAlignCentre, static_cast<float>(rx), y, row->rank,
                                              NumberFont::kMiddle);
    } else {
        m_hub.DrawPanel(32, rx, y);
        NumberFont::GetInstance()->DrawNumber(row->rank >= 100 ? 1 : 0, NumberFont::kAlignCentre,
                                              static_cast<float>(rx), y, row->rank, NumberFont::kMiddle);
    }
    // rx walks along the row: the rank sits at rowRect.x + 28, the pet portrait at + 148, and
    // after the next step of 55 the score starts at + 188, under the name at + 193.
    rx += 120;
    DrawPetPortrait(row->user, rx, y);
    DrawName(VtRect::Make(rx + 45, y - 30, 200, 25), *row->user);
    rx += 55;
    // A resting user shows the mark in place of the score. Since rowRect.x is x - 288, the mark
    // lands at x + 12, the same place as on the defence page.
    if (row->user->m_byRestUser == 0)
        NumberFont::GetInstance()->DrawString(14, kLeft, static_cast<float>(rx - 15), y + 11,
                                              FormatScore(row->user->m_nInfinityScore), NumberFont::kMiddle);
    else
        m_hub.DrawPanel(kRestingMark, rowRect.x + 288 + 12, y + 12);
}

void SocialRowPainter::DrawDefenceLeft(const VtRect& rowRect, float x, float y, SocialRow* row)
{
    double rx = rowRect.x + 28;
    // Grade 100 together with a score below 1 is shown as panel 105 without a number. Grade 100
    // with a real score still takes the other branch and prints 100.
    if (row->defenceGrade == 100 && row->defenceScore < 1) {
        m_hub.DrawPanel(105, rx + 5, y);
    } else {
        m_hub.DrawPanel(100, rx + 3, y - 10);
        NumberFont::GetInstance()->DrawNumber(1, NumberFont::kAlignCentre, static_cast<float>(rx + 5), y + 13,
                                              row->defenceGrade, NumberFont::kMiddle);
    }
    rx += 120;
    DrawPetPortrait(row->user, rx, y);
    rx += 56;
    const int crown = row->crownIcon;
    const bool crowned = crown >= 1 && crown <= 4;
    // Each crown is placed by the size of animation 118's first frame, although crowns 1 to 4 draw
    // panels 118 to 121, so the four pictures are expected to be about the same size.
    const VtRect badge = m_hub.m_panelSprite ? m_hub.m_panelSprite->GetAnimationFrameRect(118, 0, 0) : VtRect();
    VtRect nameBox = VtRect::Make(rx - 5, y - 30, 200, 25);
    if (crowned) {
        m_hub.DrawPanel(117 + crown, rx, y - 30 + badge.height / 2);
        // The crown is centred on rx, so the name has to start half its width further right, plus
        // a gap of 3 pixels.
        nameBox.x = rx + badge.width / 2 + 3;
    }
    // The title replaces the name for one second in three: at 12.4 seconds 12 % 3 is 0 and the
    // title shows, at 13 and 14 the name does. Crowned rows change together because they read the
    // same clock.
    if (crowned && static_cast<int>(TimeManager::Now()) % 3 == 0) {
        const bool korean = UserDataManager::GetInstance()->GetOptions()->languageIndex == kKoreanLanguage;
        // crowned has already limited crown to 1 to 4, so the index stays within 0 to 3.
        DrawPlainText(nameBox, (korean ? kKoreanCrowns : kCrowns)[crown - 1], kNameSize,
                      VtGraphic_Color::Make(1.0, 1.0, 0.0));
    } else {
        DrawName(nameBox, *row->user);
    }
    if (row->user->m_byRestUser == 0)
        NumberFont::GetInstance()->DrawString(14, kLeft, static_cast<float>(rx - 13 + (crowned ? 0 : 1)), y + 11,
                                              FormatScore(row->defenceScore), NumberFont::kMiddle);
    else
        m_hub.DrawPanel(kRestingMark, x + 12.0, y + 12.0);
}

// The send button or the own switch only while gifts are enabled; the present button always.
void SocialRowPainter::DrawRankingButtons(float x, float y, SocialRow* row)
{
    const SocialUser* user = row->user;
    if (GiftsEnabled()) {
        row->buttonARect = ButtonRect(x + 195, y);
        // The player's own row uses button A as a switch with panels 73 and 74; other rows use it
        // to send, with 16 and 17.
        if (user == SocialManager::GetInstance()->GetMyUser()) {
            m_hub.DrawPanel(Pick(row->buttonA, 73, 74), x + 225, y);
        } else {
            m_hub.DrawPanel(Pick(row->buttonA, 16, 17), x + 225, y);
            // The blocked mark goes over the send button and takes priority over the waiting time.
            // The time appears only when button A is off and the user is not blocked.
            if (SocialManager::GetInstance()->IsMessageBlocked(user) || !user->m_bServerData)
                m_hub.DrawPanel(kBlockedMark, x + 225, y);
            else if (!row->buttonA)
                DrawMessageRest(user, x + 225, y);
        }
    }
    row->buttonBRect = ButtonRect(x + 130, y);
    if (row->buttonB)
        m_hub.DrawPanel(kPresentButton, x + 160, y);
}

// Hours and minutes until another present may go to the user.
void SocialRowPainter::DrawMessageRest(const SocialUser* user, double x, double y)
{
    SocialManager* social = SocialManager::GetInstance();
    // The interval less the time already waited. With an interval of 3600 and a message sent 600
    // seconds ago, 3000 seconds remain and the text reads 00:50.
    const double rest =
        social->GetMessageInterval() - (WallClock() - social->GetLastMessageTime(user, kPresentMessageKind));
    if (rest <= 0)
        return;
    // Seconds are dropped, so the last minute reads 00:00 until rest reaches zero and the text
    // disappears. Sixteen bytes are enough for any int of minutes, the longest text being
    // 35791394:07.
    const int minutes = static_cast<int>(rest / 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    NumberFont::GetInstance()->DrawString(11, NumberFont::kAlignCentre, static_cast<float>(x), static_cast<float>(y),
                                          text, NumberFont::kMiddle);
}

void SocialRowPainter::DrawPostRow(const VtRect& rowRect, float y, SocialRow* row)
{
    char message[512];
    // The copy is cut at 511 bytes and always terminated, so the length test and the drawing below
    // work on the same shortened text.
    std::snprintf(message, sizeof message, "%s", row->postMessage);
    const bool longMessage = std::strlen(message) > kShortPostMessage;
    const double tx = rowRect.x + 80;
    // A message of up to 50 bytes gets the lower box of 320 by 50; from 51 bytes the text starts 6
    // pixels higher in a box of 350 by 60, to fit more of it into the row.
    const VtRect box = longMessage ? VtRect::Make(tx, y - 28, 350, 60) : VtRect::Make(tx, y - 22, 320, 50);
    DrawPlainText(box, message, 16, VtGraphic_Color::Make(1.0, 1.0, 1.0));
    const double receiveX = rowRect.x + 442;
    row->buttonBRect = ButtonRect(receiveX - 30, y);
    int receive = 20;
    if (row->postType == 11)
        receive = 76;
    else if (row->postType == 10)
        receive = 78;
    // Each receive picture is a pair, enabled first and disabled right after it: 76 and 77 for
    // post type 11, 78 and 79 for type 10, 20 and 21 for the rest.
    m_hub.DrawPanel(receive + (row->buttonB ? 0 : 1), receiveX, y);
    // Only the send half of the row depends on gifts; the receive button above stays available
    // without them.
    if (!GiftsEnabled())
        return;
    const double sendX = rowRect.x + 510;
    row->buttonARect = ButtonRect(sendX - 30, y);
    m_hub.DrawPanel(Pick(row->buttonA, 16, 17), sendX, y);
    // Unlike the ranking rows, this one does not look at m_bServerData. The player's own post
    // shows no waiting time.
    if (SocialManager::GetInstance()->IsMessageBlocked(row->user))
        m_hub.DrawPanel(kBlockedMark, sendX, y);
    else if (!row->buttonA && row->user != SocialManager::GetInstance()->GetMyUser())
        DrawMessageRest(row->user, sendX, y);
}

void SocialRowPainter::DrawVsRow(const VtRect& rowRect, float x, float y, SocialRow* row)
{
    DrawPetPortrait(row->user, rowRect.x + 100, y);
    DrawName(VtRect::Make(rowRect.x + 145, y - 27, 220, 25), *row->user);
    m_hub.DrawPanel(60, rowRect.x + 215, y + 15);
    NumberFont::GetInstance()->DrawNumber(1, kRight, static_cast<float>(rowRect.x + 185), y + 15, row->vsWin,
                                          NumberFont::kMiddle);
    m_hub.DrawPanel(70, rowRect.x + 305, y + 15);
    NumberFont::GetInstance()->DrawNumber(1, kRight, static_cast<float>(rowRect.x + 275), y + 15, row->vsLose,
                                          NumberFont::kMiddle);
    const double ax = x + 225.0;
    const double bx = x + 160.0;
    // A state outside 0 to 3 still shows name, wins and losses, but no button, and its rectangles
    // are left as they were.
    if (row->vsState < 0 || row->vsState > 3)
        return;
    row->buttonARect = ButtonRect(x + 195, y);
    switch (row->vsState) {
    case 0:
        m_hub.DrawPanel(Pick(row->buttonA, 67, 68), ax, y);
        // The blocked mark explains a button that is off; an enabled challenge button is never
        // covered.
        if (!row->buttonA && SocialManager::GetInstance()->IsMessageBlocked(row->user))
            m_hub.DrawPanel(kBlockedMark, ax, y);
        return;
    case 1:
        // An ended battle has one fixed button to open it, and beside it a panel for the result,
        // 57 when vsResult is set and 58 otherwise.
        m_hub.DrawPanel(61, ax, y);
        m_hub.DrawPanel(Pick(row->vsResult, 57, 58), x + 130.0, y);
        return;
    case 2:
    case 3:
        // Both running states share button A and differ in button B: state 2 uses panels 63 and
        // 64, state 3 uses 67 and 68, the pair that challenges use for button A.
        m_hub.DrawPanel(Pick(row->buttonA, 65, 66), ax, y);
        row->buttonBRect = ButtonRect(x + 130, y);
        m_hub.DrawPanel(row->vsState == 2 ? Pick(row->buttonB, 63, 64) : Pick(row->buttonB, 67, 68), bx, y);
        return;
    }
}

void SocialRowPainter::DrawPetPortrait(const SocialUser* user, double x, double y)
{
    // Pet types count from 1 while animations count from 0, so type 1 plays animation 0. Zero or
    // less means no pet and gets panel 50.
    if (user->m_shPetType <= 0) {
        m_hub.DrawPanel(50, x, y);
        return;
    }
    if (m_hub.m_portraitSprite)
        m_hub.m_portraitSprite->DrawAnimation(user->m_shPetType - 1, 0.0, 0.0, x, y, 0.0, 0.0, 0.0, 0.75, 0.75, 1.0,
                                              kFlip);
    // The frame is drawn after the portrait so that it lies over it, and it appears even when the
    // portrait sheet is not loaded.
    m_hub.DrawPanel(49, x, y);
}

// Pairs of users per line; an odd last user leaves the right cell empty.
void SocialRowPainter::DrawInviteGrid(float x, float y0)
{
    const std::vector<SocialRow*>& rows = m_hub.m_rows;
    double y = y0;
    size_t index = 0;
    // Each pass lays out one line and leaves in next the index of the row that starts the
    // following line: one further after a title, two further after a full pair.
    while (index < rows.size()) {
        SocialRow* row = rows[index];
        const double height = m_hub.RowHeight(row);
        size_t next = index + 1;
        if (!row->user) {
            m_hub.DrawPanel(69, x, y);
            const char* key =
                UserDataManager::GetInstance()->GetPopupInviteReward() ? "social_text_05" : "social_text_05_ios";
            m_hub.DrawTitleText(VtRect::Make(x - 262, y - 10, 500, 30), 22, TextScript::GetInstance()->GetText(key),
                                true);
        } else {
            SocialRow* right = next < rows.size() ? rows[next] : nullptr;
            next = right ? next + 1 : next;
            // Both cells take their visible flag from the line they share. It is refreshed even
            // outside the list, while the button rectangles are rewritten only when the cells are
            // drawn.
            const bool inside = m_hub.IsInsideList(y, height);
            row->visible = inside;
            if (right)
                right->visible = inside;
            if (inside) {
                DrawInviteCell(row, x - 150.0f, static_cast<float>(y));
                if (right)
                    DrawInviteCell(right, x + 128.0f, static_cast<float>(y));
            }
        }
        // y is the centre of a line, so the step is half of this line, half of the next and a gap
        // of 5. Heights of 60 and 40 give 30 + 20 + 5 = 55.
        if (next < rows.size())
            y += height / 2 + m_hub.RowHeight(rows[next]) / 2 + 5.0;
        index = next;
    }
}

// c is the centre of the cell, with the avatar 105 pixels to its left and the button 105 to its
// right. The avatar is drawn before the panel, which lies over it.
void SocialRowPainter::DrawInviteCell(SocialRow* row, float c, float y)
{
    m_hub.DrawAvatar(row, c - 105, y);
    m_hub.DrawPanel(89, c, y);
    // The avatar call above copes with a missing user, but everything below needs one, so such a
    // cell ends as a bare panel with its rectangle untouched.
    if (!row->user)
        return;
    DrawName(VtRect::Make(c - 70, y - 25, 150, 25), *row->user);
    if (UserDataManager::GetInstance()->GetPopupInviteReward())
        DrawPlainText(VtRect::Make(c - 70, y + 2, 150, 25), TextScript::GetInstance()->GetText("social_text_04"), 18,
                      VtGraphic_Color::Make(1.0, 0.8, 0.2));
    row->buttonARect = ButtonRect(c + 75, y);
    m_hub.DrawPanel(Pick(row->buttonA, 18, 19), c + 105, y);
    // The mark needs a network record as well as an unsupported device; a user without the record
    // is not marked.
    if (row->user->m_pNetworkUser && !SocialManager::GetInstance()->IsSupportedDevice(row->user))
        m_hub.DrawPanel(kBlockedMark, c + 105, y);
}

void SocialRowPainter::DrawArmyBadges(float x, float y, SocialRow* row)
{
    if (!row || !row->user || !m_hub.m_panelSprite)
        return;
    int drawn = 0;
    double bx = x;
    // Takes the first four used entries in the order m_army holds them, without sorting here.
    // Unused entries are skipped without leaving a gap, since bx moves on only after a badge is
    // drawn.
    for (const SocialUser::ArmyEntry& entry : row->user->m_army) {
        if (drawn == kLongestArmyBadges)
            break;
        if (!entry.used)
            continue;
        m_hub.m_panelSprite->DrawSymbol(kArmyBadgeSymbol + entry.unitIndex, bx, y, 0.0, 0.0, 0.0, 1.0, kFlip);
        bx += 50;
        ++drawn;
    }
    // A user without any used army still gets one badge, the same symbol that unitIndex 0 would
    // give.
    if (drawn == 0)
        m_hub.m_panelSprite->DrawSymbol(kArmyBadgeSymbol, x, y, 0.0, 0.0, 0.0, 1.0, kFlip);
}

// The sign goes in front of the grouped digits.
const char* SocialRowPainter::FormatScore(int value)
{
    // The text is kept in the member so that the returned pointer survives the return. Two scores
    // cannot be formatted for the same draw call, because the second would replace the first.
    m_caption = NumberFont::FormatWithCommas(value);
    return m_caption.c_str();
}
