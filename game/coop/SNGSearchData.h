#pragma once
// One player found by the friend search (or a Facebook friend to invite), owned by its row.

#include <string>

struct SNGSearchData {
    // Set: the button shows the invite face.
    bool flag = false;
    int index = 0;
    int seq = 0;
    std::string nickname;
    std::string facebookId;
    int exp = 0;
    int seconds = 0;
};
