#pragma once
// The good-review page: the publisher's opinion page ("<review_url>/reply/<game
// code>/99") in a presented navigation controller, told who plays through cookies set
// once at creation on the publisher's web domain. A navigation to an address holding
// "/result" ends it: without reward it closes; with reward it asks the good-review service
// (once per visit), closes and shows the success or failure notice, which reports through
// the review block. The close button reports "User clicked : close" when there is a
// block. A failed load shows the failure layer until the page closes. Main thread.

#include "sdk/support/CVCustomerServiceManager.h"
#include "sdk/support/CVSupportPageController.h"

#include <memory>

class CVReviewData;

class CVGoodReviewViewController : public CVSupportPageController {
  public:
    using ReviewBlock = CVCustomerServiceManager::Completion;

    // Builds the bar, the views and the cookies, and loads the page.
    static std::shared_ptr<CVGoodReviewViewController>
    initWithDictionary_params_fileName_security_initVector(const Json::Value& urls, const Json::Value& params,
                                                           const std::string& fileName, const Text& securityKey,
                                                           const Text& vector);

    bool isShowReward() const { return m_isShowReward; }
    void setIsShowReward(bool isShowReward) { m_isShowReward = isShowReward; }
    const std::shared_ptr<CVReviewData>& reviewData() const { return m_reviewData; }
    void setReviewData(std::shared_ptr<CVReviewData> data) { m_reviewData = std::move(data); }
    const ReviewBlock& reviewBlock() const { return m_reviewBlock; }
    void setReviewBlock(ReviewBlock block) { m_reviewBlock = std::move(block); }
    const Json::Value& paramsDic() const { return m_paramsDic; }

    // "<review_url>/reply/<game code>/99"
    std::string pageAddress() const;
    // The player's cookies, in order: "nickName", "nickNameOpenFlag", "userId", "device",
    // "osType", "pinId", "gameVersion", "gameCode"; one without a value is not set.
    void setCookie();
    void loadViewData();
    void initNavigationBar();
    void closeButtonClick() override;

    void ViewWillAppear(bool animated) override;
    bool ShouldStartLoad(port::ui::WebView& webView, const std::string& url, port::ui::WebNavigationType type) override;
    void DidFinishLoad(port::ui::WebView& webView) override;
    void DidFailLoad(port::ui::WebView& webView, int errorCode) override;

    // Use the factory.
    CVGoodReviewViewController(const Json::Value& urls, const Json::Value& params, const std::string& fileName,
                               const Text& securityKey, const Text& vector);

  private:
    void RequestReward();
    void ShowNotice(bool success, const Text& message);

    Json::Value m_paramsDic;
    Text m_securityKey;
    Text m_vector;
    std::shared_ptr<CVReviewData> m_reviewData;
    bool m_isShowReward = false;
    ReviewBlock m_reviewBlock;
    bool m_closeButtonMade = false;
};
