/*
 * Stores copies of the texts; null is skipped, while an empty text does overwrite the old value.
 */
#include "game/social/bridges/VtFacebookFriend.h"

void VtFacebookFriend::SetName(const char* name)
{
    if (name)
        m_name = name;
}

void VtFacebookFriend::SetUid(const char* uid)
{
    if (uid)
        m_uid = uid;
}

void VtFacebookFriend::SetPictureUrl(const char* url)
{
    if (url)
        m_pictureUrl = url;
}
