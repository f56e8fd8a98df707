// The ranking's panel, rows and thumb: each row a profile picture, a background (the
// player's own in its own colour), the rank badge, the pet icon, the nickname and the score.

#include "engine/graphics/StringManager.h"
#include "engine/graphics/VtGraphicTexture2D.h"
#include "engine/graphics/Vtgraphic.h"
#include "game/foundation/managers/SocialManager.h"
#include "game/foundation/player/SocialUser.h"
#include "game/foundation/resources/SpriteDataManager.h"
#include "game/foundation/ui/NumberFont.h"
#include "game/foundation/ui/TimeManager.h"
#include "game/social/popups/FriendRankingList.h"

namespace {

constexpr int kThumb = 10;
constexpr int kNoPicture = 38;
constexpr int kRowBackground = 14;
constexpr int kOwnRowBackground = 15;
// One below the first medal's animation, because the rank itself is added: rank 1 draws 29.
constexpr int kFirstMedal = 28;
constexpr int kRankPlate = 32;
constexpr int kNoPet = 50;
constexpr int kPetFrame = 49;
constexpr int kRankFont = 0;
constexpr int kLongRankFont = 1;
constexpr int kLongRank = 100;
constexpr int kMedalRanks = 3;
constexpr int kScoreFont = 14;
constexpr int kNameSize = 20;
constexpr double kPictureSide = 53.0;
constexpr double kPetScale = 0.75;
// SortAndLayOut counts the same 5 per row in the content height; change both together.
constexpr double kRowSpacing = 5.0;

} // namespace

// Shared by the panel, thumb and row parts. Without the ranking sheet it draws nothing, so callers
// need no test of their own.
void FriendRankingList::DrawAnimation(int animation, double x, double y)
{
    if (m_rankingSprite)
        m_rankingSprite->DrawAnimation(animation, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0,
                                       SpriteDataManager::kFlipNone);
}

void FriendRankingList::DrawPanel()
{
    DrawAnimation(m_panelAnimation, m_centre.x, m_centre.y);
}

void FriendRankingList::DrawThumb()
{
    DrawAnimation(kThumb, m_thumbRect.x + m_thumbRect.width / 2, m_thumbRect.y + m_thumbRect.height / 2);
}

void FriendRankingList::DrawRows()
{
    const double rowHeight = GetRowHeight();
    // The push and the pop below enclose the clip rectangle, which would otherwise also cut
    // whatever is drawn after the rows.
    Vtgraphic_State_Push();
    Vtgraphic_ClipRect_Set(m_listRect.x, m_listRect.y, m_listRect.width, m_listRect.height);
    // y is a row's centre, not its top. With rows 60 high and offset 65, the first centre is 35
    // above the list's top, so that row is skipped, and the second is 30 below it.
    double y = m_listRect.y + rowHeight / 2 - GetScrollOffset();
    for (const std::unique_ptr<RankEntry>& entry : m_entries) {
        // Rows that are partly visible pass and are cut by the clip. Skipping the rest also means
        // that rows out of view ask for no pictures.
        if (m_listRect.y <= y + rowHeight / 2 && y - rowHeight / 2 <= m_listRect.y + m_listRect.height)
            DrawRow(*entry, y);
        y += rowHeight + kRowSpacing;
    }
    Vtgraphic_State_Pop();
}

void FriendRankingList::DrawRow(const RankEntry& entry, double y)
{
    // A row without a user still takes up its height in DrawRows.
    if (!entry.user)
        return;
    SocialUser& user = *entry.user;
    const double rowX = m_centre.x - 288;
    const double rowY = y - 30;
    // The picture comes first so that the row background lies over it.
    DrawPicture(user, rowX, rowY, y);
    // The own row is known by its address, which works because AddOwnEntry stores the very pointer
    // that GetMyUser returns.
    const bool own = &user == SocialManager::GetInstance()->GetMyUser();
    DrawAnimation(own ? kOwnRowBackground : kRowBackground, m_centre.x + 24, y);
    // Each following place builds on the one before: badge at centre - 260, pet at centre - 140,
    // name and score from centre - 100. Moving one shifts those after it.
    const double badgeX = rowX + 28;
    DrawRankBadge(entry.rank, badgeX, y);
    const double petX = badgeX + 120;
    DrawPet(user, petX, y);
    StringManager::GetInstance()->DrawText(VtRect::Make(petX + 40, y - 27, 220, 25), user.m_szNickname,
                                           StringManager::kAlignLeft, VtGraphic_Color::Make(1.0, 1.0, 1.0), kNameSize,
                                           0.0f, true);
    NumberFont::GetInstance()->DrawString(kScoreFont, NumberFont::kAlignLeft, static_cast<float>(petX + 40),
                                          static_cast<float>(y + 12), FormatScore(entry.score).c_str(), 0);
}

// A friend without a picture yet asks for it once the list has settled.
void FriendRankingList::DrawPicture(SocialUser& user, double rowX, double rowY, double y)
{
    if (user.m_pImage) {
        user.m_pImage->DrawRegion(rowX + 60, rowY + 2, kPictureSide, kPictureSide, 0.0, 0.0, user.m_pImage->GetWidth(),
                                  user.m_pImage->GetHeight());
        return;
    }
    // A placeholder user shows no substitute picture and asks for none.
    if (user.m_byPlaceholder != 0)
        return;
    DrawAnimation(kNoPicture, rowX + 88, y);
    // This is reached in every frame that draws the row until the user has an image, so the same
    // user can be passed many times.
    if (IsSettled())
        SocialManager::GetInstance()->RequestProfileImage(&user);
}

void FriendRankingList::DrawRankBadge(int32_t rank, double x, double y)
{
    int font = kRankFont;
    // Rank 2 draws medal 30, rank 4 the plate. From 100 on the number switches to the other font,
    // and it is drawn last so that it lies on top of the badge.
    if (rank >= 1 && rank <= kMedalRanks) {
        DrawAnimation(kFirstMedal + rank, x + 3, y);
    } else {
        DrawAnimation(kRankPlate, x, y);
        if (rank >= kLongRank)
            font = kLongRankFont;
    }
    NumberFont::GetInstance()->DrawNumber(font, NumberFont::kAlignCentre, static_cast<float>(x), static_cast<float>(y),
                                          rank, NumberFont::kMiddle);
}

void FriendRankingList::DrawPet(const SocialUser& user, double x, double y)
{
    // Pet types count from 1 and animations from 0, so type 3 draws animation 2. Zero and below
    // mean no pet and get their own picture without the frame.
    if (user.m_shPetType <= 0) {
        DrawAnimation(kNoPet, x, y);
        return;
    }
    if (m_petSprite)
        m_petSprite->DrawAnimation(user.m_shPetType - 1, TimeManager::Now(), 0.0, x, y, 0.0, 0.0, 0.0, kPetScale,
                                   kPetScale, 1.0, SpriteDataManager::kFlipNone);
    DrawAnimation(kPetFrame, x, y);
}
