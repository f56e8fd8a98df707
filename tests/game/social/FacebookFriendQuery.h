#pragma once
// The friend query the Facebook bridge sends for the page of friends after `after`.

#include <string>

inline std::string FriendQuery(long long after)
{
    return "SELECT uid, name, pic_square, is_app_user FROM user WHERE uid IN ( SELECT uid2 FROM friend WHERE uid1 = "
           "me() and uid2 > " +
           std::to_string(after) + " ORDER BY uid2 limit 1000 )";
}
