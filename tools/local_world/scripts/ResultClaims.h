#pragma once
// The limits of a stage result's own claims, whichever script brings it: a play time below 0
// and a score outside what the game's ranking field holds (a signed 32-bit number, from 0)
// are refused (ScriptRefusal, naming the claim).

#include <cstdint>
#include <optional>

namespace localworld {

class ResultClaims {
  public:
    static void Check(int64_t playTime, std::optional<int64_t> score);
};

} // namespace localworld
