/*
 * Answers GET requests for the account pages from the path and query alone, keeping no state
 * between requests. Take compares the path with the known pages and returns at the first match;
 * Page builds a list of links and Redirect a 302, so a client moves through a flow by following
 * what it is given. Addresses ending in the finish suffix go to Finish, which redirects to the
 * flow's complete address. An empty result means that the path is not answered here.
 */
#include "tests/support/net/publisher/FakeAccountPages.h"

#include "tests/support/net/publisher/FakePublisher.h"

#include <cstring>
#include <vector>

namespace testsupport {
namespace {

// The Domain attribute lets the cookie reach subdomains too. With no expiry given, a browser keeps
// it for the session only.
std::string SessionCookie(const char* name, const char* value)
{
    return std::string(name) + "=" + value + "; Domain=" + FakeAccountPages::kCookieDomain + "; Path=/";
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    // The length is compared first, since subtracting a longer suffix would wrap around.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

} // namespace

std::string FakeAccountPages::LoginCompleteTarget()
{
    // Take matches the path without the query, so this address still reaches the plain page for
    // kLoginCompletePath.
    return FakePublisher::HttpsUrl(std::string(kLoginCompletePath) + "?session=web");
}

std::string FakeAccountPages::SignUpResultTarget()
{
    return FakePublisher::HttpsUrl(std::string(kLoginResultPath) + "?session=signup");
}

std::string FakeAccountPages::SessionCookiesUrl()
{
    return std::string("http://") + kCookieDomain + kSessionCookiesPath;
}

std::optional<FakeAccountAnswer> FakeAccountPages::Take(const FakeRequestRecord& record)
{
    if (record.method != "GET")
        return std::nullopt;
    const std::string& path = record.path;
    // The two mobile links differ only in their query, which Take does not look at: both give the
    // same page.
    if (path == kLoginPath)
        return Page("Sign in", {kLoginSubmitPath, std::string(kFacebookCatchPath) + "?from=page",
                                std::string(kMobileAuthPath) + "?type=findLoginId",
                                std::string(kMobileAuthPath) + "?type=findPassword"});
    // The cookies come with the 302 itself, so a client has to store them before it follows the
    // redirect.
    if (path == kLoginSubmitPath)
        return Redirect(LoginCompleteTarget(),
                        {SessionCookie("PersistentToken", kWebPersistentToken),
                         SessionCookie("PublicToken", kWebPublicToken), SessionCookie("SecureToken", kWebSecureToken),
                         SessionCookie("UserNumber", kWebUserNumber), SessionCookie("userToken", kWebUserToken),
                         SessionCookie("DisplayCn", kWebDisplayCn)});
    if (path == kSignUpSubmitPath)
        return Redirect(SignUpResultTarget(),
                        {SessionCookie("UserNumber", kSignUpUserNumber), SessionCookie("userToken", kSignUpUserToken)});
    if (path == kSessionCookiesPath) {
        FakeAccountAnswer answer = Page("Cookies", {});
        // The first cookie has no Domain, so a browser returns it only to the host that set it;
        // the second also goes to subdomains.
        answer.options.setCookies = {std::string(kBareCookie) + "=1; Path=/", SessionCookie(kDottedCookie, "1")};
        return answer;
    }
    // Finish has the last word on these paths: one with an unknown flow in front gets no answer,
    // without trying the pages below.
    if (EndsWith(path, kFinishSuffix))
        return Finish(record);
    if (path == kAgreementPath)
        return Page("Agreement",
                    {std::string(kSignUpPath) + "?from=agreement", std::string(kSetProfilePath) + "?from=agreement"});
    // The step=2 link has this same path and so brings back this same page.
    if (path == kSignUpPath)
        return Page("Sign up", {std::string(kSignUpPath) + "?step=2", std::string(kMobileAuthPath) + "?type=agreement",
                                kSignUpSubmitPath});
    if (path == kSetProfilePath)
        return Page("Profile", {std::string(kSetProfilePath) + kFinishSuffix, "/elsewhere"});
    // The links are built from the requested path, so one branch serves three flows: "/modify/id"
    // links to "/modify/id?step=2" and "/modify/id/finish". "/elsewhere" matches nothing in Take
    // and gets no answer.
    if (path == kModifyPasswordPath || path == kModifyIdPath || path == kAddInfoPath)
        return Page("Account", {path + "?step=2", path + kFinishSuffix, "/elsewhere"});
    // The two finish links differ in their result, which Finish passes on.
    if (path == kModifyPhonePath)
        return Page("Phone", {std::string(kModifyPhonePath) + "/verify",
                              std::string(kModifyPhonePath) + kFinishSuffix + "?result=0",
                              std::string(kModifyPhonePath) + kFinishSuffix + "?result=12"});
    // The page asked for picks the mark: "/find/id" links to the mobile page with
    // type=findLoginId, "/find/password" with type=findPassword.
    if (path == kFindLoginIdPath || path == kFindPasswordPath)
        return Page("Find", {std::string(kMobileAuthPath) +
                                 "?type=" + (path == kFindLoginIdPath ? "findLoginId" : "findPassword"),
                             kFindNoPath, kFindPasswordPath, std::string(kLoginPath) + "?from=find"});
    // Strings rather than literals, because some paths are joined and the comparison must be by
    // content. The path becomes the heading, which shows which page was loaded.
    const std::string plainPages[] = {kLoginCompletePath,
                                      kLoginResultPath,
                                      kMobileAuthPath,
                                      kPolicyPath,
                                      kStipulationPath,
                                      kFindNoPath,
                                      std::string(kSetProfilePath) + kCompleteSuffix,
                                      std::string(kModifyPhonePath) + "/verify"};
    for (const std::string& plain : plainPages)
        if (path == plain)
            return Page(path, {"/elsewhere"});
    return std::nullopt;
}

std::optional<FakeAccountAnswer> FakeAccountPages::Finish(const FakeRequestRecord& record)
{
    // The path must end in the suffix, as Take has checked, or the length would wrap around.
    // "/modify/phone/finish" with the query "result=12" gives the flow "/modify/phone" and a
    // redirect to "/modify/phone/complete?result=12".
    const std::string flow = record.path.substr(0, record.path.size() - std::strlen(kFinishSuffix));
    const char* flows[] = {kSetProfilePath, kModifyPasswordPath, kModifyIdPath, kModifyPhonePath, kAddInfoPath};
    for (const char* known : flows)
        if (flow == known)
            return Redirect(FakePublisher::HttpUrl(flow + kCompleteSuffix +
                                                   (record.query.empty() ? std::string() : "?" + record.query)));
    return std::nullopt;
}

// Title and links are written unescaped, so they must be valid HTML as they stand. Each link's
// text is its address, so a page can be searched for it.
FakeAccountAnswer FakeAccountPages::Page(const std::string& title, const std::vector<std::string>& links)
{
    std::string page = "<html><body><h1>" + title + "</h1>";
    for (const std::string& link : links)
        page += "<p><a href=\"" + link + "\">" + link + "</a></p>";
    return FakeAccountAnswer{page + "</body></html>", {}};
}

FakeAccountAnswer FakeAccountPages::Redirect(const std::string& location, const std::vector<std::string>& setCookies)
{
    FakeAccountAnswer answer;
    answer.options.status = 302;
    answer.options.location = location;
    answer.options.setCookies = setCookies;
    return answer;
}

} // namespace testsupport
