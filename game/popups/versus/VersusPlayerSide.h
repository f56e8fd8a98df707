#pragma once
// One player's side of the versus panels: profile picture (or the empty face), frame,
// grade badge, level and name, laid out around the side's centre.

class SpriteDataManager;
struct SocialUser;

class VersusPlayerSide {
  public:
    // Nothing without the panel set; the badge set may be missing.
    static void Draw(SpriteDataManager* panel, SpriteDataManager* badges, const SocialUser& user, double centreX,
                     double centreY);

  private:
    static constexpr double kPictureSize = 53.0;
    static constexpr int kNameSize = 20;
    static constexpr int kPictureFrame = 2;
    static constexpr int kNoPicture = 4;
    static constexpr int kCentred = 2;
};
