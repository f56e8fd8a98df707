/*
 * Shows one promotional banner picked from a server's list. loadBanner requests the list, one
 * entry is drawn by weight, its image is downloaded on a worker thread, and the main thread then
 * lays out the view and animates it in. Partial banners (types 0 and 1) have a tab and slide in
 * and out, by a timer or a tap; full-screen ones (2 and 3) have an exit button instead. The type,
 * skin, tab position and origin must be set before the image arrives, because the layout reads
 * them then. The slid-out flag ties together the tab's image, its taps and the timer.
 */
#include "sdk/notices/banner/CorvaneBanner.h"

#include "port/app/MainThreadQueue.h"
#include "port/core/DeviceInfo.h"
#include "port/core/PlatformLog.h"
#include "port/crypto/RandomNumber.h"
#include "port/graphics/PngReader.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"
#include "port/ui/views/Application.h"
#include "port/ui/views/Button.h"
#include "port/ui/views/Image.h"
#include "port/ui/views/ImageView.h"
#include "port/ui/views/Timer.h"
#include "port/ui/views/ViewAnimation.h"
#include "sdk/core/CVJson.h"
#include "sdk/core/Custom.h"
#include "sdk/core/XMLtoDictionaryModel.h"
#include "sdk/core/log/CVLog.h"
#include "sdk/core/net/CVRequest.h"
#include "sdk/core/net/CVURLConnection.h"
#include "sdk/notices/CVGameInfoLookup.h"
#include "sdk/notices/CVOverlayGeometry.h"
#include "sdk/notices/CVOverlayLinks.h"
#include "sdk/notices/banner/CVBannerLayout.h"

#include <future>
#include <system_error>
#include <thread>

using port::ui::Button;
using port::ui::Image;
using port::ui::ImageView;
using port::ui::Point;
using port::ui::Rect;
using port::ui::Size;

namespace {

constexpr const char* kExitImage = "BannerResource.bundle/exit.png";
constexpr int kTrackingCategory = 2;
constexpr int kDomainCategory = 1;

using Text = CorvaneBanner::Text;

using CVJson::Member;
using CVJson::MemberText;
using CVJson::TextOf;

bool IsEmpty(const Text& text)
{
    return !text || text->empty();
}

Rect RectAt(const Point& origin, const Size& size)
{
    return Rect::Make(origin.x, origin.y, size.width, size.height);
}

CVGameInfoLookup::Texts BannerDialogTexts()
{
    CVGameInfoLookup::Texts texts;
    texts.bundleName = "BannerResource";
    texts.networkError = "CVBannerNetworkError";
    texts.installMessage = "CVBannerDialogDownloadGameMessage";
    texts.installNegative = "CVBannerDialogDownloadGameNegativeText";
    texts.installPositive = "CVBannerDialogDownloadGamePositiveText";
    texts.runMessage = "CVBannerDialogStartGameMessage";
    texts.runNegative = "CVBannerDialogStartGameNegativeText";
    texts.runPositive = "CVBannerDialogStartGamePositiveText";
    return texts;
}

// The image element of the banner type.
const char* ImageElement(int bannerType)
{
    switch (bannerType) {
    case 0:
    case 1:
        return "horizontalPartBannerUrl";
    case 2:
        return "verticalFullBannerUrl";
    case 3:
        return "horizontalFullBannerUrl";
    default:
        // Without an element name the image address stays absent, and loadCompleteBanner then
        // gives up on the banner.
        return nullptr;
    }
}

// The list reply's "banner" entries as a list; null when the list is unusable.
Json::Value BannerArray(const Json::Value& list)
{
    const Json::Value& banners = Member(list, "banner");
    if (banners.isArray())
        return banners;
    if (!banners.isObject())
        return Json::Value();
    // A lone entry arrives as an object instead of a list; wrapping it lets getBanner treat both
    // forms alike.
    Json::Value one(Json::arrayValue);
    one.append(banners);
    return one;
}

// Negative weights count as zero, so the running sum in getBanner never falls. The 64-bit result
// keeps the sum of many 32-bit weights from overflowing.
int64_t WeightOf(const Json::Value& banner)
{
    const int32_t weight = Custom::intValue(Member(banner, "probability"));
    return weight > 0 ? weight : 0;
}

// The image at the address, or null when it cannot be downloaded or decoded. Blocks.
CorvaneBanner::ImagePtr DownloadImage(const std::string& url)
{
    port::HttpRequest request;
    request.url = url;
    const port::HttpResult result = port::HttpClient::RunSync(request);
    port::DecodedImage decoded;
    // Decoding is tried only after a transfer without error; a body that is not a readable PNG
    // gives null as well.
    if (result.errorCode != 0 || !port::PngReader::Decode(result.body.data(), result.body.size(), &decoded))
        return nullptr;
    return Image::FromPixels(decoded.width, decoded.height, std::move(decoded.rgba));
}

} // namespace

CorvaneBanner::CorvaneBanner() = default;

CorvaneBanner::~CorvaneBanner() = default;

std::shared_ptr<CorvaneBanner> CorvaneBanner::initWithGameCode_clientId_channel_urlValues_cryptoKey_cryptoInitVector(
    const Text& gameCode, const Text& clientId, int channel, const Json::Value& urlValues, const Text&, const Text&)
{
    auto banner = std::make_shared<CorvaneBanner>();
    banner->m_gameCode = gameCode;
    Json::Value basicInfo(Json::objectValue);
    // Missing texts are recorded as empty ones, so the log's basic information has the same
    // members for each banner.
    basicInfo["url"] = MemberText(urlValues, "log_tracking_url").value_or("");
    basicInfo["gameCode"] = gameCode.value_or("");
    basicInfo["logType"] = "cms";
    basicInfo["clientId"] = clientId.value_or("");
    basicInfo["channel"] = channel;
    banner->m_logTracking = CVLog::initWithBasicInfo(basicInfo);
    banner->m_gameUrl = MemberText(urlValues, "game_info_url");

    CVGameInfoLookup::Options options;
    options.ownerName = kClassName;
    options.gameUrl = banner->m_gameUrl;
    options.missingBundleConsoleLine = kMissingBundleLine;
    options.texts = BannerDialogTexts();
    // The banner owns the lookup and the lookup holds this closure; a strong pointer here would
    // keep both alive for good.
    std::weak_ptr<CorvaneBanner> weak = banner;
    options.negativeAnswer = [weak] {
        if (std::shared_ptr<CorvaneBanner> self = weak.lock())
            self->hiddenAnimation();
    };
    banner->m_gameInfo = CVGameInfoLookup::init(std::move(options));
    // Stays hidden until setBannerImage or the end of the full-screen animation shows it.
    banner->SetHidden(true);
    return banner;
}

// Works only on a banner already held by a shared pointer, so it must not be called from the
// constructor. This is why the subviews are made in setBannerType and not at construction.
std::shared_ptr<CorvaneBanner> CorvaneBanner::Self()
{
    return std::static_pointer_cast<CorvaneBanner>(shared_from_this());
}

// To be called once for each banner: a further call would add another set of subviews beside the
// first.
void CorvaneBanner::setBannerType(int type)
{
    m_type = type;
    addView();
}

// Zero and negative times leave the former value. A new time applies from the next slide-in, as a
// running timer is not restarted.
void CorvaneBanner::setBannerShowTime(double seconds)
{
    if (seconds > 0)
        m_showTime = seconds;
}

// An unknown skin leaves the former one. The tab is not redrawn here, so the skin has to be set
// before setBookmarkButtonType.
void CorvaneBanner::setBannerSkinType(int skinType)
{
    if (std::optional<std::string> prefix = CVBannerLayout::SkinPrefix(skinType))
        m_skinType = prefix;
}

void CorvaneBanner::setBookmarkButtonType(int type)
{
    m_bookmarkType = type;
    setBookmarkButtonImage();
}

void CorvaneBanner::setBookmarkButtonImage_onShow(ImagePtr image, ImagePtr imageOnShow)
{
    m_bookmarkImage = image;
    m_bookmarkImageOnShow = std::move(imageOnShow);
    if (!m_bookmarkBtn)
        return;
    m_bookmarkBtn->SetBackgroundImage(image, Button::State::Normal);
    // Only the size matters at this point; setBookmarkPosition_height moves the tab to its place
    // once the banner image is there.
    m_bookmarkBtn->SetFrame(RectAt({}, image ? image->GetSize() : Size{}));
}

void CorvaneBanner::setExitButtonImage_forState(ImagePtr image, int state)
{
    if (!m_exitBtn)
        return;
    m_exitBtn->SetImage(image, static_cast<Button::State>(state));
    m_exitBtn->SetFrame(RectAt({}, image ? image->GetSize() : Size{}));
}

void CorvaneBanner::addView()
{
    // The background is added before the image so that the image lies over it.
    m_imageBgView = std::make_shared<ImageView>();
    AddSubview(m_imageBgView);
    m_imageView = std::make_shared<ImageView>();
    AddSubview(m_imageView);
    // The buttons belong to the banner, so their actions hold it weakly to avoid an ownership
    // cycle.
    std::weak_ptr<CorvaneBanner> weak = Self();
    // A banner gets either the exit button or the tab, never both here. The other pointer stays
    // null, which is why the methods using them test for null first.
    if (m_type > 1) {
        m_exitBtn = std::make_shared<Button>();
        m_exitBtn->SetBackgroundImage(Image::Named(kExitImage), Button::State::Normal);
        m_exitBtn->AddAction([weak](Button&) {
            if (std::shared_ptr<CorvaneBanner> self = weak.lock())
                self->exitButtonClick();
        });
        AddSubview(m_exitBtn);
        return;
    }
    m_bookmarkBtn = std::make_shared<Button>();
    m_bookmarkBtn->AddAction([weak](Button&) {
        if (std::shared_ptr<CorvaneBanner> self = weak.lock())
            self->newsButtonClick();
    });
    AddSubview(m_bookmarkBtn);
}

CorvaneBanner::ImagePtr CorvaneBanner::SkinImage(const std::string& name) const
{
    // With no skin set the name is used alone; with an empty name the result is the image named by
    // the prefix itself.
    return Image::Named(m_skinType.value_or("") + name);
}

// Zero without a tab, so that the size and slide arithmetic also works for full-screen banners.
Size CorvaneBanner::TabSize() const
{
    if (!m_bookmarkBtn)
        return {};
    return {m_bookmarkBtn->Frame().width, m_bookmarkBtn->Frame().height};
}

void CorvaneBanner::setBookmarkButtonImage()
{
    if (!m_bookmarkBtn)
        return;
    ImagePtr image = SkinImage(CVBannerLayout::TabImageName(m_bookmarkType, !m_slidOut));
    m_bookmarkBtn->SetBackgroundImage(image, Button::State::Normal);
    const Rect& frame = m_bookmarkBtn->Frame();
    // The tab images are drawn at twice the point size.
    const Size size = image ? Size{image->GetSize().width / 2, image->GetSize().height / 2} : Size{};
    // The origin is kept, so swapping the image at the end of a slide does not move the tab.
    m_bookmarkBtn->SetFrame(RectAt({frame.x, frame.y}, size));
}

void CorvaneBanner::setBackgroundImage()
{
    if (m_imageBgView)
        m_imageBgView->SetImage(SkinImage(CVBannerLayout::BackgroundImageName(m_bookmarkType)));
}

// Runs on the main thread, called from the closure posted by LoadImage.
void CorvaneBanner::setBannerImage(ImagePtr image)
{
    m_imageView->SetImage(std::move(image));
    // Absent for types outside 0 to 3; the two branches below dereference it only for types within
    // that range.
    const std::optional<Size> size = CVBannerLayout::ImageSize(m_type, port::ui::Application::MainScreenBounds());
    if (CVBannerLayout::IsFullScreen(m_type)) {
        m_imageView->SetFrame(RectAt({}, *size));
        m_size = *size;
        setExitPosition_height(size->width, size->height);
        // A full-screen banner is put straight into its final frame and remains hidden until
        // showAnimation completes.
        setBannerPosition();
    } else if (CVBannerLayout::IsPartial(m_type)) {
        m_imageView->SetFrame(RectAt({}, *size));
        setBookmarkPosition_height(size->width, size->height);
        // The view is first moved to where only its tab shows and then made visible, so that the
        // animation below has a slide to perform. In the other order the banner could appear in
        // its old frame first.
        setBannerPositionOnHidden();
        SetHidden(false);
    }
    showAnimation();
}

void CorvaneBanner::setBookmarkPosition_height(double width, double height)
{
    const Size tab = TabSize();
    // The tab is added in both directions whatever its edge: an image of 360 by 105 with a tab of
    // 60 by 30 gives a view of 420 by 135. SlidOutOrigin relies on the tab being included.
    m_size = {width + tab.width, height + tab.height};
    setBackgroundImage();
    const std::optional<CVBannerLayout::TabPlacement> placement =
        CVBannerLayout::Place(m_bookmarkType, {width, height}, tab, m_bookmarkPadding);
    // For an unknown position the parts keep their frames, although the view's size has already
    // been changed.
    if (!placement)
        return;
    if (placement->background)
        m_imageBgView->SetFrame(*placement->background);
    m_imageView->SetFrame(placement->image);
    // The tab's own size is passed back in, so only its origin changes.
    if (m_bookmarkBtn)
        m_bookmarkBtn->SetFrame(RectAt(placement->tabOrigin, tab));
}

Rect CorvaneBanner::ShownFrame() const
{
    Rect frame = RectAt(m_position, m_size);
    const double allowance = CVOverlayGeometry::StatusBarAllowance();
    // The top moves down and the height shrinks by the same amount, so the bottom edge stays. With
    // y 694, height 135 and an allowance of 20 the frame runs from 714 to 829, the same end as 694
    // plus 135.
    frame.y += allowance;
    frame.height -= allowance;
    return frame;
}

void CorvaneBanner::setBannerPosition()
{
    SetFrame(ShownFrame());
}

void CorvaneBanner::setBannerPositionOnHidden()
{
    const std::optional<Point> origin = CVBannerLayout::SlidOutOrigin(m_bookmarkType, m_position, m_size, TabSize(),
                                                                      CVOverlayGeometry::StatusBarAllowance());
    // An unknown tab position leaves the current frame alone.
    if (origin)
        SetFrame(RectAt(*origin, m_size));
}

void CorvaneBanner::setExitPosition_height(double width, double height)
{
    const Size tab = TabSize();
    // Full-screen banners have no tab, so each side falls back to kExitSide, which makes a button
    // of 30 by 30.
    const Size button{tab.width == 0 ? CVBannerLayout::kExitSide : tab.width,
                      tab.height == 0 ? CVBannerLayout::kExitSide : tab.height};
    const std::optional<Rect> frame = CVBannerLayout::ExitFrame(m_exitType, {width, height}, button);
    if (frame && m_exitBtn)
        m_exitBtn->SetFrame(*frame);
}

void CorvaneBanner::showAnimation()
{
    // The completion closures hold the banner strongly, so it outlives the animation even if it is
    // removed from its parent meanwhile.
    std::shared_ptr<CorvaneBanner> self = Self();
    if (CVBannerLayout::IsFullScreen(m_type)) {
        port::ui::ViewAnimation::Animate(self, {ShownFrame(), std::nullopt}, kFullScreenShowSeconds,
                                         [self](bool finished) {
                                             // An interrupted animation leaves the flags as they
                                             // were and writes no tracking record.
                                             if (!finished)
                                                 return;
                                             // From here on TouchesBegan accepts touches; before,
                                             // it ignores them.
                                             self->m_isDownLoaded = true;
                                             self->SetHidden(false);
                                             self->sendTrackingLog(kBehaviorShown);
                                         });
        return;
    }
    // Serves the first appearance as well as a tap on the tab, so each completed slide-in writes a
    // shown record and starts the show time afresh.
    port::ui::ViewAnimation::Animate(self, {ShownFrame(), std::nullopt}, kSlideSeconds, [self](bool finished) {
        if (finished)
            self->FinishSlideIn();
    });
}

void CorvaneBanner::FinishSlideIn()
{
    m_isDownLoaded = true;
    // Has to come before the tab's image is set, because setBookmarkButtonImage chooses the name
    // by this flag.
    m_slidOut = false;
    setBookmarkButtonImage();
    sendTrackingLog(kBehaviorShown);
    RestartTimer();
}

void CorvaneBanner::RestartTimer()
{
    // An earlier timer must go first, or its deadline would slide the banner out before the new
    // show time is over.
    if (m_timer)
        m_timer->Invalidate();
    std::shared_ptr<CorvaneBanner> self = Self();
    // The timer's closure holds the banner while the banner holds the timer; afterShowTime breaks
    // this circle by resetting m_timer.
    m_timer = port::ui::Timer::ScheduledTimer(m_showTime, [self] { self->afterShowTime(); });
}

// Reached from the tab, from the timer and from the negative answer in the game lookup's dialog.
void CorvaneBanner::hiddenAnimation()
{
    // The current frame is the fallback target, so with an unknown tab position the view does not
    // move, but the state still changes to slid out.
    Rect target = Frame();
    const std::optional<Point> origin = CVBannerLayout::SlidOutOrigin(m_bookmarkType, m_position, m_size, TabSize(),
                                                                      CVOverlayGeometry::StatusBarAllowance());
    if (origin)
        target = RectAt(*origin, m_size);
    std::shared_ptr<CorvaneBanner> self = Self();
    port::ui::ViewAnimation::Animate(self, {target, std::nullopt}, kSlideSeconds, [self](bool finished) {
        if (!finished)
            return;
        // Set only when the slide is complete, and before the tab's image, which depends on it.
        self->m_slidOut = true;
        self->setBookmarkButtonImage();
    });
}

void CorvaneBanner::afterShowTime()
{
    // The user may have slid the banner out by the tab already, which does not stop the timer;
    // then only the timer is cleared.
    if (!m_slidOut)
        hiddenAnimation();
    if (m_timer)
        m_timer->Invalidate();
    m_timer.reset();
}

void CorvaneBanner::TouchesBegan(const Point& point)
{
    // Needs a completed appearance and a link that leads somewhere; a blank page counts as no
    // link.
    if (!m_isDownLoaded || !m_imageView || IsEmpty(m_linkUrl) || *m_linkUrl == "about:blank")
        return;
    const Rect& image = m_imageView->Frame();
    // The touch is made relative to the image so that the tab and the background border do not
    // count. The comparisons are strict: with the image at x 5 a touch at 5 gives 0 and is
    // ignored, one at 6 counts.
    const double x = point.x - image.x;
    const double y = point.y - image.y;
    if (!(x > 0 && x < image.width && y > 0 && y < image.height))
        return;
    // Recorded before the link is followed, since opening an address can take the user out of the
    // app.
    sendTrackingLog(kBehaviorTouched);
    // A link with the run marker carries a game code, which goes to the game lookup; every other
    // link is opened as it stands.
    if (Text gameCode = CVOverlayLinks::afterMarker(m_linkUrl, CVOverlayLinks::kRun))
        getGameInfo(*gameCode);
    else
        port::ui::Application::OpenURL(*m_linkUrl);
}

void CorvaneBanner::newsButtonClick()
{
    // The flag changes only at the end of a slide, so a tap during one asks for the same direction
    // again.
    if (m_slidOut)
        showAnimation();
    else
        hiddenAnimation();
}

void CorvaneBanner::exitButtonClick()
{
    // The banner is only hidden and stays in its parent's view, so CVBanner::showBannerView can
    // bring it back.
    SetHidden(true);
}

void CorvaneBanner::sendTrackingLog(int behaviorType)
{
    Json::Value record(Json::objectValue);
    record["behaviorType"] = behaviorType;
    record["trackingCategory"] = kTrackingCategory;
    // The image address identifies the banner in the log, so loadCompleteBanner must have stored
    // it before a record is sent.
    record["trackingDesc"] = m_imageUrl.value_or("");
    record["domainCategory"] = kDomainCategory;
    record["domainSubCategory"] = "";
    record["referer"] = "";
    m_logTracking->sendLogTracking(record);
}

void CorvaneBanner::getGameInfo(const std::string& gameCode)
{
    m_gameInfo->getGameInfo(gameCode);
}

void CorvaneBanner::loadBanner(const Text& bannerUrl)
{
    std::shared_ptr<CVRequest> request = CVRequest::initWithUrl_method(bannerUrl, std::string("GET"));
    if (request) {
        // Only the game code and the version are encoded, being the values that vary; the fixed
        // ones contain nothing to escape.
        request->setParams({{"osType", "ios"},
                            {"market", "ios"},
                            {"gameCode", Custom::stringByURLEncoding(m_gameCode.value_or(""))},
                            {"version", Custom::stringByURLEncoding(port::DeviceInfo::AppShortVersion())}});
        request->setHeaders({{"Accept", "application/xml"}});
    }
    // A strong hold keeps the banner alive until the reply, whether or not a parent view holds it.
    std::shared_ptr<CorvaneBanner> self = Self();
    CVURLConnection::initWithRequest(request)->setEvent(
        [self](const std::optional<std::vector<uint8_t>>& body, const Json::Value&, int errorCode) {
            // A failed transfer ends here without a word: the banner remains hidden in its parent,
            // unlike after an unusable reply, which removes it.
            if (errorCode == 0)
                self->TakeBannerList(body);
        });
}

void CorvaneBanner::TakeBannerList(const std::optional<std::vector<uint8_t>>& body)
{
    const std::string bytes = body ? std::string(body->begin(), body->end()) : std::string();
    // Bytes that are not valid UTF-8 are treated as an empty reply instead of being given to the
    // XML reader.
    const std::string text = Custom::isUTF8(bytes) ? bytes : std::string();
    const Json::Value reply = XMLtoDictionaryModel::initWithXMLString(text)->dictionaryFromXML();
    const Json::Value& list = Member(reply, "list");
    // Plain text where entries are expected means there is no banner to show. Other unusable forms
    // pass as null through BannerArray and getBanner and end in loadCompleteBanner's own check.
    if (list.isString() || Member(list, "banner").isString()) {
        failToLoadBanner();
        return;
    }
    loadCompleteBanner(getBanner(BannerArray(list)));
}

Json::Value CorvaneBanner::getBanner(const Json::Value& banners)
{
    if (!banners.isArray() || banners.empty())
        return Json::Value();
    int64_t total = 0;
    for (const Json::Value& banner : banners)
        total += WeightOf(banner);
    // With no positive weight the last entry is taken, which also keeps the remainder below from
    // dividing by zero.
    if (total == 0)
        return banners[banners.size() - 1];
    // The draw lies between 0 and the total less one. With weights 10, 30 and 60 a draw of 35
    // passes the first entry at 10 and picks the second at 40.
    const uint64_t draw = port::RandomNumber::Uniform32() % static_cast<uint64_t>(total);
    int64_t running = 0;
    for (const Json::Value& banner : banners) {
        running += WeightOf(banner);
        // Strictly greater, so an entry of weight zero cannot be chosen: even for a draw of 0 the
        // running sum must first rise.
        if (static_cast<uint64_t>(running) > draw)
            return banner;
    }
    // The running sum ends at the total, which exceeds the draw, so the loop has returned by now;
    // this only gives the function a value on every path.
    return banners[banners.size() - 1];
}

void CorvaneBanner::loadCompleteBanner(const Json::Value& banner)
{
    const char* element = ImageElement(m_type);
    // Both addresses are kept beyond this call: the image's for the tracking records, the link's
    // for TouchesBegan.
    m_imageUrl = element ? MemberText(banner, element) : std::nullopt;
    m_linkUrl = MemberText(banner, "linkUrl");
    // A null entry from getBanner has neither address and is turned away here too.
    if (IsEmpty(m_linkUrl) || IsEmpty(m_imageUrl)) {
        failToLoadBanner();
        return;
    }
    LoadImage(*m_imageUrl);
}

void CorvaneBanner::LoadImage(const std::string& imageUrl)
{
    // Held weakly, so a slow download does not keep a removed banner alive; if it has gone by
    // then, the image is dropped.
    std::weak_ptr<CorvaneBanner> weak = Self();
    try {
        // The "image_load" queue: one worker that waits until the main thread took the image.
        std::thread([weak, imageUrl] {
            ImagePtr image = DownloadImage(imageUrl);
            auto handed = std::make_shared<std::promise<void>>();
            std::future<void> taken = handed->get_future();
            // Views are changed on the main thread only, so the worker passes the image over
            // instead of setting it.
            port::MainThreadQueue::Post([weak, image, handed] {
                if (std::shared_ptr<CorvaneBanner> self = weak.lock())
                    self->setBannerImage(image);
                // Fulfilled even when the banner no longer exists, because the worker is waiting
                // for it.
                handed->set_value();
            });
            // A dropped hand-over breaks the promise and ends the wait as well.
            taken.wait();
        }).detach();
    } catch (const std::system_error& error) {
        // Reached when the system cannot start a thread; the banner then stays hidden and no image
        // is loaded.
        port::PlatformLog::Write((std::string("[BANNER] no image_load thread : ") + error.what()).c_str());
    }
}

void CorvaneBanner::failToLoadBanner()
{
    port::PlatformLog::Write(kFailToLoadLine);
    // Once removed, the banner can no longer be found by its tag; the reply closure in loadBanner
    // still holds it until this call has returned.
    RemoveFromSuperview();
}
