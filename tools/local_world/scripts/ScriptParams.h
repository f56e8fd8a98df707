#pragma once
// One game-script request as the scripts read it: its deciphered parameters, as decimal
// integers, texts and lists of integers joined by ".", the tokens of the cookies it carried
// (LoginCookie) and the address it came from. A number that is missing or does not read
// throws ScriptRefusal, so the script answers with its failure element.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localworld {

class ScriptParams {
  public:
    // What a request carries besides its parameters; each empty when it carries none.
    struct Origin {
        std::string loginToken;
        std::string publisherToken;
        std::string withdrawalToken;
        // The client's address.
        std::string address;
    };

    explicit ScriptParams(std::map<std::string, std::string> values, Origin origin = Origin())
        : m_values(std::move(values)), m_origin(std::move(origin))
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
    const std::string& LoginToken() const { return m_origin.loginToken; }
    // Empty when the request carried no certified publisher sign-in.
    const std::string& PublisherToken() const { return m_origin.publisherToken; }
    // Empty when the request carried no withdrawal cookie.
    const std::string& WithdrawalToken() const { return m_origin.withdrawalToken; }
    const std::string& Address() const { return m_origin.address; }

  private:
    std::map<std::string, std::string> m_values;
    Origin m_origin;
};

} // namespace localworld
