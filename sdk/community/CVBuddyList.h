#pragma once
// A player's buddies split into those who play this game and those who do not; both
// lists absent until set. A plain record; main thread.

#include "sdk/community/CVUser.h"

#include <optional>
#include <string>

class CVBuddyList {
  public:
    const std::optional<CVUserList>& playedList() const { return m_playedList; }
    void setPlayedList(const std::optional<CVUserList>& value) { m_playedList = value; }
    const std::optional<CVUserList>& unPlayedList() const { return m_unPlayedList; }
    void setUnPlayedList(const std::optional<CVUserList>& value) { m_unPlayedList = value; }

    // "<CVBuddyList : playedList(...), unPlayedList(...)>": a list as "(" with one member
    // description a line, indented, then ")"; an absent list as "(null)".
    std::string description() const;

  private:
    std::optional<CVUserList> m_playedList;
    std::optional<CVUserList> m_unPlayedList;
};
