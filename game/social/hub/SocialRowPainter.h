#pragma once
// Draws the social hub's list rows as the shown page lays them out, and writes the hit
// rectangles of the buttons it draws; the invitation page's two-column grid; avatars and
// their placeholders. Owned by the hub, whose page kind, rows, sheets and list clip it uses.

#include "engine/platform/system/VtRect.h"

#include <string>

class PopupSocial;
struct SocialRow;
struct SocialUser;

class SocialRowPainter {
  public:
    explicit SocialRowPainter(PopupSocial& hub);

    // Lays out one row centred at (x, y) and draws it.
    void DrawRow(float x, float y, SocialRow* row);
    // Pairs of users per line; an odd last user leaves the right cell empty.
    void DrawInviteGrid(float x, float y0);
    // False (nothing drawn) for a placeholder slot outside 0 to 2.
    bool DrawPlaceholder(SocialUser* user, double x, double y);
    void DrawAvatar(SocialRow* row, float x, float y);
    // Up to four badges of the user's strongest armies.
    void DrawArmyBadges(float x, float y, SocialRow* row);
    // The value with a comma every three digits; valid until the next call.
    const char* FormatScore(int value);

  private:
    void DrawEmptyRow(float x, float y, SocialRow* row);
    void DrawUserRow(float x, float y, SocialRow* row);
    void DrawRowAvatar(const VtRect& rowRect, float y, SocialRow* row, double avatarOffset);
    void DrawSupportRow(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawRankingLeft(const VtRect& rowRect, float y, SocialRow* row);
    void DrawDefenceLeft(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawRankingButtons(float x, float y, SocialRow* row);
    void DrawPostRow(const VtRect& rowRect, float y, SocialRow* row);
    void DrawVsRow(const VtRect& rowRect, float x, float y, SocialRow* row);
    void DrawMessageRest(const SocialUser* user, double x, double y);
    void DrawCountdown(double x, double y, double deadline);
    void DrawPetPortrait(const SocialUser* user, double x, double y);
    void DrawInviteCell(SocialRow* row, float c, float y);
    void RequestPictureAtRest(SocialUser* user);

    PopupSocial& m_hub;
    std::string m_caption;
};
