#pragma once
// Thrown by a game script whose request names no account of the world or does not carry
// what the script reads; the script then answers with its own failure element.

#include <stdexcept>

namespace localworld {

class ScriptRefusal : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace localworld
