#pragma once
// The deciphered parameters of one game-script request, read the way the world needs
// them: decimal integers, texts, and lists of integers joined by ".". A number that is
// missing or does not read throws ScriptRefusal, so the script answers with its failure
// element.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localworld {

class ScriptParams {
  public:
    explicit ScriptParams(std::map<std::string, std::string> values) : m_values(std::move(values)) {}

    bool Has(const std::string& name) const { return m_values.count(name) > 0; }
    // "" when missing.
    std::string Text(const std::string& name) const;
    int64_t Int(const std::string& name) const;
    // Every value of the list; an empty text is the empty list.
    std::vector<int64_t> IntList(const std::string& name) const;
    // Exactly `count` values.
    std::vector<int64_t> IntList(const std::string& name, size_t count) const;

  private:
    std::map<std::string, std::string> m_values;
};

} // namespace localworld
