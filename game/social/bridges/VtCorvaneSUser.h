#pragma once
// The publisher bridge's record of the signed-in user. The game fills only the user key.

#include <string>

struct VtCorvaneSUser {
    std::string secondText;
    std::string userKey;
    std::string thirdText;
};
