#include "game/foundation/player/SocialUser.h"

#include <cstring>

namespace {

void CopyText(char* field, size_t size, const char* text, size_t longest)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, longest);
}

} // namespace

void SocialUser::SetIdText(const char* text) { CopyText(idText, sizeof idText, text, kLongestIdText); }

void SocialUser::SetNickname(const char* text) { CopyText(nickname, sizeof nickname, text, kLongestNickname); }

void SocialUser::SetUserKey(const char* text) { CopyText(userKey, sizeof userKey, text, kLongestUserKey); }
