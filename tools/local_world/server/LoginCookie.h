#pragma once
// The cookies on the game scripts' path that carry log-in tokens: "gs_login" a game
// log-in's, "gs_publisher" a publisher sign-in's that "cs_login.php" certified,
// "gs_withdrawal" the token that lets the owner of an account being withdrawn cancel it. All
// are session cookies (the game keeps them while it runs); the world decides when a token
// ends.

#include <string>

namespace httplib {
struct Request;
}

namespace localworld {

class LoginCookie {
  public:
    static constexpr const char* kName = "gs_login";
    static constexpr const char* kPublisherName = "gs_publisher";
    static constexpr const char* kWithdrawalName = "gs_withdrawal";

    // The token of the request's first cookie of that name; empty when it carries none.
    static std::string TokenOf(const httplib::Request& request, const char* name);
    // The Set-Cookie value that hands the game `token` in the cookie of that name.
    static std::string SetCookie(const char* name, const std::string& token);
};

} // namespace localworld
