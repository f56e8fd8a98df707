/*
 * Collects score rows, sorts and numbers them, and turns touches and the scroll position into the
 * state that the drawing code reads. Rows are added first; SortAndLayOut then ranks them and sizes
 * the scroll, and has to run again after later additions. The scroll offset is the one source of
 * position: Update derives the thumb from it, and dragging the thumb sets it. Closing takes two
 * steps, as Touch clears the open flag and the next Update clears the alive flag.
 */
#include "game/social/popups/FriendRankingList.h"

#include "engine/platform/device/VtDevice.h"
#include "engine/platform/input/VtTouch.h"
#include "engine/platform/input/VtTouchInfo.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/requests/RequestCipher.h"
#include "game/foundation/resources/SoundId.h"
#include "game/foundation/resources/SoundManager.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/resources/SpriteDataManagerAtlas.h"
#include "game/foundation/resources/SpriteSheet.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/Scroll.h"
#include "game/foundation/ui/TimeManager.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

constexpr double kCloseSide = 60.0;
constexpr double kListWidth = 600.0;
constexpr double kListHeight = 270.0;
constexpr double kThumbSide = 30.0;
constexpr double kThumbLeft = 262.0;
constexpr double kScrollBarWidth = 60.0;
constexpr double kContentWidth = 10.0;
constexpr double kScrollSpeed = 30.0;
constexpr double kSettleSeconds = 0.25;
constexpr int kRatioSteps = 1000;

// The element's integer child; false when it is missing.
bool ReadInt(const TiXmlElement& element, const char* name, int32_t* value)
{
    return XmlReadChildInt(&element, name, value);
}

// A linear search in friend-list order. Placeholder users are passed over even when their number
// matches.
SocialUser* FriendWithSeq(int32_t seq)
{
    SocialManager* social = SocialManager::GetInstance();
    const int count = social->GetFriendCount();
    for (int i = 0; i < count; ++i) {
        SocialUser* user = social->GetFriend(i);
        if (user && user->m_byPlaceholder == 0 && user->m_nSeq == seq)
            return user;
    }
    return nullptr;
}

} // namespace

// The panel, list and close areas are fixed here from the screen size at construction. The thumb
// gets its place later, from FollowThumb in the first Update.
FriendRankingList::FriendRankingList(int panelAnimation, double listTopAboveCentre)
    : m_panelAnimation(panelAnimation), m_trackLength(kListHeight - kThumbSide), m_scroll(std::make_unique<Scroll>())
{
    SpriteDataManagerAtlas* atlas = SpriteDataManagerAtlas::GetInstance();
    m_rankingSprite = atlas->Get(kSheetKakao);
    m_petSprite = atlas->Get(kSheetPetFace);
    const VtRect screen = VtDevice_GetScreenRect();
    m_centre = VtPoint::Make(screen.width / 2, screen.height / 2);
    if (m_rankingSprite) {
        const VtRect panel = m_rankingSprite->GetAnimationFrameRect(static_cast<uint8_t>(panelAnimation), 0, 0);
        m_panelSize = VtPoint::Make(panel.width, panel.height);
    }
    // The 60 by 60 close area ends at the panel's right edge and starts 10 above its top, so the
    // panel size has to be known first.
    m_closeRect = VtRect::Make(m_centre.x + m_panelSize.x / 2 - kCloseSide, m_centre.y - m_panelSize.y / 2 - 10,
                               kCloseSide, kCloseSide);
    m_listRect = VtRect::Make(m_centre.x - kListWidth / 2, m_centre.y - listTopAboveCentre, kListWidth, kListHeight);
}

FriendRankingList::~FriendRankingList() = default;

void FriendRankingList::AddEntry(SocialUser* user, int32_t score)
{
    auto entry = std::make_unique<RankEntry>();
    // The row holds the pointer and no copy, so the user has to outlive the row.
    entry->user = user;
    entry->score = score;
    m_entries.push_back(std::move(entry));
}

void FriendRankingList::AddOwnEntry(int32_t score)
{
    if (SocialUser* me = SocialManager::GetInstance()->GetMyUser())
        AddEntry(me, score);
}

void FriendRankingList::AddFriendEntries(const TiXmlElement& server, const char* elementName)
{
    for (const TiXmlElement* element = server.FirstChildElement(elementName); element;
         element = element->NextSiblingElement(elementName)) {
        int32_t seq = 0;
        int32_t score = 0;
        if (!ReadInt(*element, "seq", &seq) || !ReadInt(*element, "score", &score))
            continue;
        if (SocialUser* user = FriendWithSeq(seq))
            AddEntry(user, score);
    }
}

void FriendRankingList::SortAndLayOut()
{
    // A plain sort could swap rows with equal scores. Scores added as 50, 80, 50 give rank 1 to
    // the 80 and ranks 2 and 3 to the two 50s in the order they came.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const std::unique_ptr<RankEntry>& a, const std::unique_ptr<RankEntry>& b) { return a->score > b->score; });
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i]->rank = static_cast<int32_t>(i + 1);
    // The 5 has to stay equal to kRowSpacing in the drawing code, or the scroll's end no longer
    // fits the drawn rows. Ten rows of height 60 make a content height of 650.
    const double content = static_cast<double>(m_entries.size()) * (GetRowHeight() + 5);
    // The scroll area stops 60 short of the list's right edge, at centre + 240, so the thumb at
    // centre + 262 lies outside it.
    m_scroll->Init(m_listRect.x, m_listRect.y, m_listRect.width - kScrollBarWidth, m_listRect.height, kContentWidth,
                   content, kScrollSpeed, true);
}

void FriendRankingList::Clear()
{
    m_entries.clear();
}

double FriendRankingList::GetRowHeight() const
{
    return m_rankingSprite ? m_rankingSprite->GetAnimationFrameRect(12, 0, 0).height : 0.0;
}

double FriendRankingList::GetScrollOffset() const
{
    return m_scroll->GetOffset().y;
}

void FriendRankingList::Update()
{
    if (!m_open)
        m_alive = false;
    // The ratio is taken before the scroll's own update, so any movement made there reaches the
    // thumb one frame later.
    const double ratio = ScrollRatio();
    FollowThumb(ratio);
    RestartSettleTimer(ratio);
    m_scroll->Update();
    LoadReadyPictures();
}

double FriendRankingList::ScrollRatio() const
{
    // The span is how far the list can scroll: content 650 in a height of 270 leaves 380, and
    // offset 190 then gives 0.5. A list that fits entirely gives 0, which also avoids dividing by
    // zero.
    const double span = m_scroll->GetContentSize().y - m_listRect.height;
    return span > 0 ? GetScrollOffset() / span : 0.0;
}

void FriendRankingList::FollowThumb(double ratio)
{
    const double half = m_trackLength / 2;
    // Ratios 0, 0.5 and 1 give -120, 0 and 120 on the 240 long track. The clamp keeps the thumb on
    // its track when the ratio leaves 0 to 1.
    const double position = std::clamp(-half + m_trackLength * ratio, -half, half);
    m_thumbRect = VtRect::Make(m_centre.x + kThumbLeft, m_centre.y + position + kThumbSide / 2, kThumbSide, kThumbSide);
}

// The timer restarts whenever the ratio, in thousandths, changed since the last look.
void FriendRankingList::RestartSettleTimer(double ratio)
{
    const double now = TimeManager::Now();
    // While the timer runs nothing is compared and m_lastRatio stays old, so movement during that
    // quarter second is found at the first look after it.
    if (now <= m_settleTime)
        return;
    // Whole thousandths are compared so that tiny drifts count as standing still: 0.5004 and
    // 0.5009 both give 500.
    if (static_cast<int>(ratio * kRatioSteps) != static_cast<int>(m_lastRatio * kRatioSteps))
        m_settleTime = now + kSettleSeconds;
    m_lastRatio = static_cast<float>(ratio);
}

bool FriendRankingList::IsSettled() const
{
    return TimeManager::Now() > m_settleTime;
}

void FriendRankingList::LoadReadyPictures()
{
    SocialManager* social = SocialManager::GetInstance();
    // Picks up the pictures that DrawPicture asked for, whether or not the list is settled. Users
    // who already have an image are passed over.
    for (const std::unique_ptr<RankEntry>& entry : m_entries) {
        SocialUser* user = entry->user;
        if (user && user->m_bImageReady && !user->m_pszImageUrl.empty() && !user->m_pImage)
            social->LoadProfileImage(user);
    }
}

void FriendRankingList::Touch()
{
    if (!m_open)
        return;
    // The scroll gets the touch before the checks below, which concern only the thumb and the
    // close button.
    m_scroll->Touch();
    const VtTouchInfo* first = VtTouch_GetInfo(0);
    const int state = VtTouch_GetLastState();
    // The last state may belong to another finger; only an event of the first finger may drag or
    // close.
    if (!first || first->state != state)
        return;
    const VtPoint at = first->current;
    switch (state) {
    case VtTouchState_Began:
        if (VtRect::IsPointOnOrInside(m_thumbRect, at))
            m_dragging = true;
        break;
    case VtTouchState_Moved:
        // A drag that began on the thumb goes on when the finger slides off it, because only the
        // finger's height is used.
        if (m_dragging)
            DragThumb(at.y);
        break;
    case VtTouchState_Ended:
    case VtTouchState_Cancelled:
        m_dragging = false;
        if (VtRect::IsPointOnOrInside(m_closeRect, at)) {
            m_open = false;
            SoundManager::GetInstance()->PlaySound(kSoundClick);
        }
        break;
    default:
        break;
    }
}

// The thumb's place on its track picks the same share of the list's scroll span.
void FriendRankingList::DragThumb(double touchY)
{
    // The finger's distance below the track's top. With a span of 380 and the 240 long track, a
    // distance of 60 gives offset 95; past either end the offset is pinned to that end.
    const double d = touchY - (m_centre.y - m_trackLength / 2);
    const double span = m_scroll->GetContentSize().y - m_listRect.height;
    double offset = span * d / m_trackLength;
    if (d <= 0)
        offset = 0;
    else if (d >= m_trackLength)
        offset = span;
    m_scroll->SetOffset(m_scroll->GetOffset().x, offset);
}

std::string FriendRankingList::FormatScore(int32_t score)
{
    std::string text = NumberFont::FormatWithCommas(score);
    // The sign is moved after grouping: -1234 becomes "-1,234" and then "1,234-".
    if (!text.empty() && text.front() == '-')
        text = text.substr(1) + "-";
    return text;
}
