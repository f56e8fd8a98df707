/*
 * Pins down how a page request is recognised as one the SDK waits for. strippedAddress turns a
 * configured JSON value into a catch text without its scheme, and isCaught tells whether a request
 * begins with that text once its own scheme is set aside. The tests cover where a match may stand,
 * which letters may differ in case, and what happens when nothing is configured.
 */
#include "sdk/account/widgets/CVViewController.h"

#include <gtest/gtest.h>

namespace {

TEST(CatchAddress, CatchesByTheAddressWithoutItsScheme)
{
    const std::string catchText =
        CVViewController::strippedAddress(Json::Value("http://m.corvane.example/login/complete"));
    ASSERT_EQ("m.corvane.example/login/complete", catchText);
    // The text must match from the start of the host, and the host must end where the text's host
    // ends. In the row with "@", what stands before that sign is user information and the real
    // host follows it, so it is not caught.
    const struct {
        const char* request;
        bool caught;
    } cases[] = {
        {"http://m.corvane.example/login/complete", true},
        {"https://m.corvane.example/login/complete?result=ok&cn=1001", true}, // another scheme, a query
        {"https://m.corvane.example/login/complete/next", true},              // a further path
        {"http://M.Corvane.EXAMPLE/login/complete", true},                    // host letter case
        {"http://m.corvane.example/LOGIN/complete", false},                   // the path keeps its case
        {"http://m.corvane.example/login", false},
        {"http://evil.test/?next=m.corvane.example/login/complete", false}, // inside another site's query
        {"http://evil.test/m.corvane.example/login/complete", false},       // inside another site's path
        {"http://m.corvane.example.evil.test/login/complete", false},       // a host that only begins the same
        {"http://m.corvane.example@evil.test/login/complete", false},
        {"m.corvane.example/login/complete", true}, // no scheme at all
        {"about:blank", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(c.caught, CVViewController::isCaught(c.request, catchText));
    }
}

TEST(CatchAddress, AnAbsentOrEmptyAddressCatchesNothing)
{
    // Null, empty, a bare scheme and a number all leave an empty text. Every string begins with an
    // empty one, so without a special case each request would be caught.
    for (const Json::Value& address : {Json::Value(), Json::Value(""), Json::Value("http://"), Json::Value(7)}) {
        SCOPED_TRACE(address.toStyledString());
        const std::string catchText = CVViewController::strippedAddress(address);
        EXPECT_EQ("", catchText);
        EXPECT_FALSE(CVViewController::isCaught("http://m.corvane.example/", catchText));
        EXPECT_FALSE(CVViewController::isCaught("", catchText));
    }
    // An address without a scheme is its own catch text.
    EXPECT_EQ("m.corvane.example/done", CVViewController::strippedAddress(Json::Value("m.corvane.example/done")));
}

TEST(CatchAddress, AQueryMarkMustStartTheQuery)
{
    // The query is added after stripping, so the mark has no scheme and catches http although the
    // address was given as https. More parameters may follow the mark, but the same words encoded
    // inside another parameter do not count.
    const std::string mark =
        CVViewController::strippedAddress(Json::Value("https://m.corvane.example/auth")) + "?type=findLoginId";
    EXPECT_TRUE(CVViewController::isCaught("http://m.corvane.example/auth?type=findLoginId", mark));
    EXPECT_TRUE(CVViewController::isCaught("http://m.corvane.example/auth?type=findLoginId&step=2", mark));
    EXPECT_FALSE(CVViewController::isCaught("http://m.corvane.example/auth?type=findPassword", mark));
    EXPECT_FALSE(CVViewController::isCaught("http://m.corvane.example/auth?next=auth%3Ftype%3DfindLoginId", mark));
}

} // namespace
