#include "game/foundation/player/SocialUser.h"

#include <cstring>

void SocialUser::SetIdText(const char* text)
{
    std::memset(idText, 0, sizeof idText);
    if (text)
        std::strncpy(idText, text, kLongestIdText);
}
