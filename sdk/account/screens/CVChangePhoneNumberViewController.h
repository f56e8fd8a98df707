#pragma once
// The phone-number screen, to change the account's mobile number or to verify one: the
// publisher's phone page (whose configured address carries its own query), titled as the
// opener says. Its end ("modify_phone_number_complete_url") carries "result=<code>": 0
// reports "Success", another code 65538 "ErrorCode: <code>", each after its completion
// alert; an end without a result is a failure. Close walks back unless the page is the phone start page. Main thread.

#include "sdk/account/widgets/CVReportingViewController.h"

#include <memory>
#include <optional>
#include <string>

class CVChangePhoneNumberViewController : public CVReportingViewController {
  public:
    // Null when the dictionary is absent; an empty one is taken. The page starts loading at once.
    static std::shared_ptr<CVChangePhoneNumberViewController> initWithDictionary_title(const Json::Value& urls,
                                                                                       const std::string& title);
    // A screen without addresses: it shows the network-error alert at once.
    static std::shared_ptr<CVChangePhoneNumberViewController> init();

    CVChangePhoneNumberViewController();

    // The title as given, no account text looked up.
    void initNavigationBar() override;
    void loadViewData() override;

    // What an address without "result=" reads as: a failure, never a success.
    static constexpr int kMissingResultCode = -1;

    // The code after the first "result=" of the address, read as the platform reads an
    // integer (0 without digits), or kMissingResultCode when there is no "result="; a code
    // that is not all digits writes one log line.
    static int resultCode(const std::string& url);

  private:
    bool shouldStartLoad(const std::string& url) override;
    void closePressed() override;

    std::string m_title;
    std::optional<std::string> m_currentUrl;
};
