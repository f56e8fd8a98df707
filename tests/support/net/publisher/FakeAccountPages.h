#pragma once
// The account web pages of the fake publisher, each a small HTML page whose links lead
// through its flow; a flow's finish is a link to "<page>/finish" answered by a 302 to the
// flow's catch address, as the publisher's web service ends a flow:
// - the sign-in page (kLoginPath): kLoginSubmitPath is a 302 to the login-complete
//   address with the six session cookies of kCookieDomain, and links to the Facebook
//   catch and the find-id and find-password marks;
// - the agreement page (kAgreementPath) leads to the sign-up and profile pages; the
//   sign-up page (kSignUpPath) to a second sign-up page, the mobile agreement page and
//   kSignUpSubmitPath, a 302 to the sign-up result address with the session of
//   kSignUpUserNumber;
// - the profile, policy, terms, password, e-mail, phone and add-info pages; the phone
//   finish carries its "result=" on to the catch;
// - the find-id, find-password, find-no and mobile-authentication pages;
// - kSessionCookiesPath sets a host-only cookie (kBareCookie) and one for the dotted
//   domain (kDottedCookie): asked for on the bare domain, the first lands on it.
// Every path is answered whatever the host.

#include "tests/support/net/FakeReplyOptions.h"
#include "tests/support/net/FakeRequestRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeAccountAnswer {
    std::string body;
    FakeReplyOptions options;
};

class FakeAccountPages {
  public:
    static constexpr const char* kCookieDomain = "publisher.test";
    static constexpr const char* kLoginPath = "/login";
    static constexpr const char* kLoginSubmitPath = "/login/submit";
    static constexpr const char* kLoginCompletePath = "/login/complete";
    static constexpr const char* kLoginResultPath = "/login/result";
    static constexpr const char* kFacebookCatchPath = "/login/facebook";
    static constexpr const char* kMobileAuthPath = "/mobile/auth";
    static constexpr const char* kAgreementPath = "/agreement";
    static constexpr const char* kSignUpPath = "/signup";
    static constexpr const char* kSignUpSubmitPath = "/signup/submit";
    static constexpr const char* kSetProfilePath = "/profile/set";
    static constexpr const char* kPolicyPath = "/policy";
    static constexpr const char* kStipulationPath = "/stipulation";
    static constexpr const char* kModifyPasswordPath = "/modify/password";
    static constexpr const char* kModifyIdPath = "/modify/id";
    static constexpr const char* kModifyPhonePath = "/modify/phone";
    static constexpr const char* kAddInfoPath = "/add/info";
    static constexpr const char* kFindLoginIdPath = "/find/id";
    static constexpr const char* kFindPasswordPath = "/find/password";
    static constexpr const char* kFindNoPath = "/find/none";
    static constexpr const char* kSessionCookiesPath = "/session/cookies";
    // "<flow page>" + kFinishSuffix answers a 302 to the flow's catch.
    static constexpr const char* kFinishSuffix = "/finish";
    static constexpr const char* kCompleteSuffix = "/complete";
    // The session the sign-in page's submit link sets as cookies.
    static constexpr const char* kWebUserNumber = "2002";
    static constexpr const char* kWebDisplayCn = "P-2002";
    static constexpr const char* kWebPublicToken = "web-pub";
    static constexpr const char* kWebSecureToken = "web-sec";
    static constexpr const char* kWebPersistentToken = "web-pst";
    static constexpr const char* kWebUserToken = "web-ut";
    // The session of the account the sign-up page makes.
    static constexpr const char* kSignUpUserNumber = "3003";
    static constexpr const char* kSignUpUserToken = "signup-ut";
    static constexpr const char* kBareCookie = "BareVisit";
    static constexpr const char* kDottedCookie = "DottedVisit";

    // The page or redirect for a GET of the request's path; none for other paths.
    static std::optional<FakeAccountAnswer> Take(const FakeRequestRecord& record);

    // The address the sign-in page's submit link is sent on to.
    static std::string LoginCompleteTarget();
    // The address the sign-up page's submit link is sent on to.
    static std::string SignUpResultTarget();
    // kSessionCookiesPath on the bare cookie domain.
    static std::string SessionCookiesUrl();

  private:
    static FakeAccountAnswer Page(const std::string& title, const std::vector<std::string>& links);
    static FakeAccountAnswer Redirect(const std::string& location, const std::vector<std::string>& setCookies = {});
    static std::optional<FakeAccountAnswer> Finish(const FakeRequestRecord& record);
};

} // namespace testsupport
