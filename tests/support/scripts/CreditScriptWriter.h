#pragma once
// Writes "credit.xml": ROOT > FLOW elements with TYPE, TEXT and, for army entries, ARMY.

#include <string>

namespace testsupport {

class CreditScriptWriter {
  public:
    // Type 0: a heading in the small letters.
    CreditScriptWriter& Heading(const std::string& text);
    // Type 1: a line in the large letters.
    CreditScriptWriter& Line(const std::string& text);
    // Type 2: an army unit with its name.
    CreditScriptWriter& Army(int army, const std::string& name);
    // Type 3: kept, takes no room.
    CreditScriptWriter& Hidden(const std::string& text);

    std::string Document() const;

  private:
    CreditScriptWriter& Flow(int type, const std::string& text, int army);

    std::string m_flows;
};

} // namespace testsupport
