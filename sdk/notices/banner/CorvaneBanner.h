#pragma once
// The publisher's cross-promotion banner over the game. A partial banner (types 0 and 1)
// slides in from its tab's edge, stays for the show time and slides back until only the
// tab shows; the tab slides it in and out. A full-screen banner (types 2 and 3) shows with
// an exit button. A touch on the image opens the banner's link outside, or, for a
// "http://[run]" link, looks the other game up and offers to start or install it. Every
// showing and touch goes to the tracking log. The view also loads its own content: the
// banner list, the weighted pick and the image, which is downloaded on a worker thread
// and handed back to the main thread. Main thread, except that download.

#include "port/ui/views/View.h"

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVGameInfoLookup;
class CVLog;

namespace port {
namespace ui {
class Button;
class Image;
class ImageView;
class Timer;
} // namespace ui
} // namespace port

class CorvaneBanner : public port::ui::View {
  public:
    using Text = std::optional<std::string>;
    using ImagePtr = std::shared_ptr<const port::ui::Image>;

    static constexpr double kDefaultShowTime = 10.0;
    static constexpr double kSlideSeconds = 0.5;
    static constexpr double kFullScreenShowSeconds = 0.01;
    static constexpr int kDefaultBookmarkType = 4;
    static constexpr int kDefaultExitType = 2;
    // Tracking records' behaviour: shown, touched.
    static constexpr int kBehaviorShown = 0;
    static constexpr int kBehaviorTouched = 1;
    static constexpr const char* kFailToLoadLine = "-- failToLoadBanner --";
    static constexpr const char* kMissingBundleLine = "[BANNER] BannerResource.bundle File Not Found";

    // Key and vector are accepted and not used.
    static std::shared_ptr<CorvaneBanner> initWithGameCode_clientId_channel_urlValues_cryptoKey_cryptoInitVector(
        const Text& gameCode, const Text& clientId, int channel, const Json::Value& urlValues, const Text& cryptoKey,
        const Text& cryptoInitVector);
    CorvaneBanner();
    ~CorvaneBanner() override;

    void setGameCode(const Text& gameCode) { m_gameCode = gameCode; }
    // Also builds the subviews; call once.
    void setBannerType(int type);
    // Values above 0 only.
    void setBannerShowTime(double seconds);
    void setPosition(const port::ui::Point& position) { m_position = position; }
    void setBannerSkinType(int skinType);
    // Also puts the tab's image on.
    void setBookmarkButtonType(int type);
    void setBookmarkButtonPadding(int padding) { m_bookmarkPadding = padding; }
    void setExitButtonType(int type) { m_exitType = type; }
    void setBookmarkButtonImage_onShow(ImagePtr image, ImagePtr imageOnShow);
    void setExitButtonImage_forState(ImagePtr image, int state);

    // Layout.
    void addView();
    void setBookmarkButtonImage();
    void setBackgroundImage();
    // Places the arrived image (null when the download failed) and slides the banner in.
    void setBannerImage(ImagePtr image);
    void setBookmarkPosition_height(double width, double height);
    void setBannerPositionOnHidden();
    void setBannerPosition();
    void setExitPosition_height(double width, double height);

    // Motion.
    void showAnimation();
    void hiddenAnimation();
    void afterShowTime();

    // Input.
    void TouchesBegan(const port::ui::Point& point) override;
    void newsButtonClick();
    void exitButtonClick();

    void sendTrackingLog(int behaviorType);
    void getGameInfo(const std::string& gameCode);

    // The banner list: GET with "Accept: application/xml"; a transfer error leaves the view
    // as it is.
    void loadBanner(const Text& bannerUrl);
    // The banner picked by weight ("probability"; a negative one counts 0) with the
    // platform's 32-bit random source; the last when every weight is 0; null for an empty or
    // missing list.
    static Json::Value getBanner(const Json::Value& banners);
    // Takes the image and link addresses of the banner type and fetches the image.
    void loadCompleteBanner(const Json::Value& banner);
    void failToLoadBanner();

    // State, for the module and the driver.
    int type() const { return m_type; }
    int bookmarkType() const { return m_bookmarkType; }
    bool isSlidOut() const { return m_slidOut; }
    bool isDownLoaded() const { return m_isDownLoaded; }
    const port::ui::Point& position() const { return m_position; }
    const port::ui::Size& size() const { return m_size; }
    const Text& imageUrl() const { return m_imageUrl; }
    const Text& linkUrl() const { return m_linkUrl; }
    const std::shared_ptr<port::ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<port::ui::ImageView>& imageBgView() const { return m_imageBgView; }
    const std::shared_ptr<port::ui::Button>& bookmarkButton() const { return m_bookmarkBtn; }
    const std::shared_ptr<port::ui::Button>& exitButton() const { return m_exitBtn; }
    const std::shared_ptr<CVGameInfoLookup>& gameInfo() const { return m_gameInfo; }

  private:
    static constexpr const char* kClassName = "CorvaneBanner";

    std::shared_ptr<CorvaneBanner> Self();
    ImagePtr SkinImage(const std::string& name) const;
    port::ui::Size TabSize() const;
    // The banner's slid-in frame and its slid-out frame.
    port::ui::Rect ShownFrame() const;
    void FinishSlideIn();
    void RestartTimer();
    void TakeBannerList(const std::optional<std::vector<uint8_t>>& body);
    void LoadImage(const std::string& imageUrl);

    std::shared_ptr<port::ui::ImageView> m_imageView;
    std::shared_ptr<port::ui::Button> m_bookmarkBtn;
    std::shared_ptr<port::ui::Button> m_exitBtn;
    std::shared_ptr<port::ui::ImageView> m_imageBgView;
    Text m_gameCode;
    std::shared_ptr<CVLog> m_logTracking;
    port::ui::Point m_position;
    port::ui::Size m_size;
    Text m_imageUrl;
    Text m_linkUrl;
    Text m_gameUrl;
    Text m_skinType;
    ImagePtr m_bookmarkImage;
    ImagePtr m_bookmarkImageOnShow;
    int m_type = 0;
    int m_bookmarkType = kDefaultBookmarkType;
    int m_exitType = kDefaultExitType;
    bool m_slidOut = true;
    bool m_isDownLoaded = false;
    int m_bookmarkPadding = 0;
    double m_showTime = kDefaultShowTime;
    std::shared_ptr<port::ui::Timer> m_timer;
    std::shared_ptr<CVGameInfoLookup> m_gameInfo;
};
