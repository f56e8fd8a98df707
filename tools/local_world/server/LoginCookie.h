#pragma once
// The cookie that carries a game log-in's token: "gs_login" on the game scripts' path. It
// is a session cookie (the game keeps it while it runs); the world decides when the log-in
// ends.

#include <string>

namespace httplib {
struct Request;
}

namespace localworld {

class LoginCookie {
  public:
    static constexpr const char* kName = "gs_login";

    // The token of the request's first log-in cookie; empty when it carries none.
    static std::string TokenOf(const httplib::Request& request);
    // The Set-Cookie value that hands the game `token`.
    static std::string SetCookie(const std::string& token);
};

} // namespace localworld
