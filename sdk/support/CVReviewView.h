#pragma once
// The store-review prompt, added over the game's top-most screen. When first drawn it
// asks the good-review service for its texts and show rule and either reports why it is
// not shown and removes itself, or shows three answers: the store (the prompt waits for
// the application to become active again, then asks the reward once and gives way to a
// success or failure notice), an opinion (the good-review page takes over) or later
// (twice, and the prompt is never asked for again). The local show counter and the later
// flags live in the user defaults. Main thread.

#include "sdk/support/CVReviewOverlay.h"

#include <json/value.h>

#include <memory>
#include <string>

class CVReviewData;

class CVReviewView : public CVReviewOverlay {
  public:
    static constexpr const char* kAccessCountKey = "accessCount";
    static constexpr const char* kLaterKey = "isShowLater";
    static constexpr const char* kWannaStopKey = "isShowWannaStop";
    enum ButtonTag { kMarketButton = 0, kOpinionButton = 1, kLaterButton = 2 };

    static std::shared_ptr<CVReviewView>
    initWithFrame_urls_params_fileName_security_initVector(const port::ui::Rect& frame, const Json::Value& urls,
                                                           const Json::Value& params, const std::string& fileName,
                                                           const Text& securityKey, const Text& vector);
    ~CVReviewView() override;

    const Json::Value& urls() const { return m_urls; }
    const Json::Value& paramsDic() const { return m_paramsDic; }
    const std::string& fileName() const { return m_fileName; }
    const Text& securityKey() const { return m_securityKey; }
    const Text& vector() const { return m_vector; }
    const Text& gameCode() const { return m_gameCode; }
    void setGameCode(const Text& gameCode) { m_gameCode = gameCode; }
    const std::shared_ptr<CVReviewData>& reviewData() const { return m_reviewData; }
    bool isWentMarket() const { return m_isWentMarket; }
    int accessCount() const { return m_accessCount; }
    const std::shared_ptr<port::ui::Label>& descriptionLabel() const { return m_description; }
    // Null until the dialog is built; by tag.
    std::shared_ptr<port::ui::Button> button(ButtonTag tag) const;

    // The show rule: reads the stored counter, stores it plus one; true when the counter
    // read is a multiple of the service's period (never for a period of 0 or less).
    bool checkAccessCount();
    // A notification name: on becoming active after the store button, asks the reward.
    void setApplicationState(const std::string& notification);
    // Stops observing and leaves the screen.
    void removeView();

    // Use the factory.
    CVReviewView(const port::ui::Rect& frame, const Json::Value& urls, const Json::Value& params,
                 const std::string& fileName, const Text& securityKey, const Text& vector);

  protected:
    // The data request, when the prompt is first drawn.
    void LayoutSubviews() override;
    void Layout(bool landscape) override;
    void buttonPressed(port::ui::Button& button) override;

  private:
    std::shared_ptr<CVReviewView> Self();
    void Observe();
    void OnReviewData(bool success, const Text& message, const std::shared_ptr<CVReviewData>& data);
    // Why the prompt is not shown; absent when it is.
    Text NotShownReason();
    void Fail(const Text& message);
    void makeInterfaceView();
    void OpenMarket();
    void OpenOpinion();
    void DecideLater();
    void OnReward(bool success, const Text& message);
    Text UrlOf(const char* key) const;
    Text LogUserKey() const;

    Json::Value m_urls;
    Json::Value m_paramsDic;
    std::string m_fileName;
    Text m_securityKey;
    Text m_vector;
    Text m_gameCode;
    std::shared_ptr<CVReviewData> m_reviewData;
    bool m_isWentMarket = false;
    int m_accessCount = 0;
    std::shared_ptr<port::ui::Label> m_description;
    std::shared_ptr<port::ui::Button> m_buttons[3];
    int m_backgroundObserver = 0;
    int m_activeObserver = 0;
};
