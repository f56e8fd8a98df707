/*
 * Fills the fixed text arrays of a user record through one bounded copy, and derives the picture's
 * file name from its address. Plain setters accept null as empty text.
 */
#include "game/foundation/player/SocialUser.h"

#include <cstring>
#include <string>

namespace {

// Zeroing the whole field first supplies the terminator that strncpy omits for long text, so
// longest must be below size.
void CopyText(char* field, size_t size, const char* text, size_t longest)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, longest);
}

} // namespace

void SocialUser::SetId(const char* text)
{
    CopyText(m_szId, sizeof m_szId, text, kLongestId);
}

void SocialUser::SetNickname(const char* text)
{
    CopyText(m_szNickname, sizeof m_szNickname, text, kLongestNickname);
}

void SocialUser::SetUserKey(const char* text)
{
    CopyText(m_szUserKey, sizeof m_szUserKey, text, kLongestUserKey);
}

void SocialUser::SetImageFile(const char* text)
{
    CopyText(m_szImageFile, sizeof m_szImageFile, text, kLongestImageFile);
}

void SocialUser::SetPicture(const char* url)
{
    // Both picture fields are emptied up front, so either early return leaves no trace of the
    // previous picture.
    m_pszImageUrl.clear();
    SetImageFile(nullptr);
    if (!url || !*url)
        return;
    const std::string address(url);
    const size_t dot = address.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : address.substr(dot + 1);
    if (extension == "gif" || extension == "GIF")
        return;
    m_pszImageUrl = address;
    const size_t slash = address.rfind('/');
    SetImageFile(slash == std::string::npos ? url : url + slash + 1);
}
