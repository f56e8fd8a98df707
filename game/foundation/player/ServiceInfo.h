#pragma once
// Service settings received at start-up: the web notice, the review, update and service
// page addresses, the server notice and the defence-mode description page.

#include <cstdint>
#include <string>

struct ServiceInfo {
    // The notice of the patch-information reply: a forced one stops start-up.
    struct ServerNotice {
        int32_t type = 0;
        bool forced = false;
        std::string link;
        std::string text;
    };

    int32_t noticeIndex = 0;
    std::string noticeUrl;
    std::string reviewUrl;
    std::string updateUrl;
    std::string communityUrl;
    std::string billingInquiryUrl;
    std::string secondInquiryUrl;
    std::string gameInquiryUrl;
    std::string oneToOneInquiryUrl;
    std::string termsUrl;
    std::string privacyPolicyUrl;
    ServerNotice serverNotice;
    std::string defenceDescriptionUrl;
    // The coupon page: the event information's address followed by the account e-mail.
    std::string couponUrl;
};
