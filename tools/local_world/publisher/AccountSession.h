#pragma once
// The session a sign-in gives an account: the values of the sign-in reply and of the
// session cookies.

#include <string>

namespace localworld {

struct AccountSession {
    std::string userNumber;
    std::string displayCn;
    std::string publicToken;
    std::string secureToken;
    std::string persistentToken;
    std::string userToken;
};

} // namespace localworld
