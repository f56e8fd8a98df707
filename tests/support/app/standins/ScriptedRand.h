#pragma once
// Replaces the game's random numbers with a list for the life of the object: each roll takes
// the next value, 0 once the list is spent. The C library's generator comes back afterwards.

#include <deque>
#include <initializer_list>
#include <memory>

namespace testsupport {

class ScriptedRand {
  public:
    explicit ScriptedRand(std::initializer_list<int> values = {});
    ~ScriptedRand();
    ScriptedRand(const ScriptedRand&) = delete;
    ScriptedRand& operator=(const ScriptedRand&) = delete;

    // Appends values to the rolls still to come.
    void Add(std::initializer_list<int> values);
    size_t Left() const { return m_values->size(); }

  private:
    std::shared_ptr<std::deque<int>> m_values;
};

} // namespace testsupport
