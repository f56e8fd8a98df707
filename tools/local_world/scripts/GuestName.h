#pragma once
// The name a guest's log-in sends ("szNickname"), made from the game's text in the language
// the game shows: kept as data, at most kMaxBytes of UTF-8 (the game's own limit), cut
// between letters, without control characters.

#include <cstddef>
#include <string>

namespace localworld {

class GuestName {
  public:
    static constexpr size_t kMaxBytes = 62;

    // The name to keep for the text sent; empty when it holds nothing to show.
    static std::string FromClient(const std::string& sent);
};

} // namespace localworld
