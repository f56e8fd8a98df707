#pragma once
// One game-script request as the scripts read it: its deciphered parameters, as decimal
// integers, texts and lists of integers joined by ".", and the tokens of the log-in cookies
// it carried (LoginCookie). A number that is missing or does not read throws ScriptRefusal, so the script
// answers with its failure element.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localworld {

class ScriptParams {
  public:
    explicit ScriptParams(std::map<std::string, std::string> values, std::string loginToken = std::string(),
                          std::string publisherToken = std::string())
        : m_values(std::move(values)), m_loginToken(std::move(loginToken)), m_publisherToken(std::move(publisherToken))
    {
    }

    bool Has(const std::string& name) const { return m_values.count(name) > 0; }
    // "" when missing.
    std::string Text(const std::string& name) const;
    int64_t Int(const std::string& name) const;
    // Every value of the list; an empty text is the empty list.
    std::vector<int64_t> IntList(const std::string& name) const;
    // Exactly `count` values.
    std::vector<int64_t> IntList(const std::string& name, size_t count) const;
    // Empty when the request carried no log-in cookie.
    const std::string& LoginToken() const { return m_loginToken; }
    // Empty when the request carried no certified publisher sign-in.
    const std::string& PublisherToken() const { return m_publisherToken; }

  private:
    std::map<std::string, std::string> m_values;
    std::string m_loginToken;
    std::string m_publisherToken;
};

} // namespace localworld
