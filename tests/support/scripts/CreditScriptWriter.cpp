/*
 * Builds the credit list as text, one FLOW element per call, in call order. The four public adders
 * differ only in the type number and army they hand to Flow, which returns the writer for
 * chaining. Document wraps what has gathered so far and changes nothing.
 */
#include "tests/support/scripts/CreditScriptWriter.h"

#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {

CreditScriptWriter& CreditScriptWriter::Heading(const std::string& text)
{
    return Flow(0, text, -1);
}

CreditScriptWriter& CreditScriptWriter::Line(const std::string& text)
{
    return Flow(1, text, -1);
}

CreditScriptWriter& CreditScriptWriter::Army(int army, const std::string& name)
{
    return Flow(2, name, army);
}

CreditScriptWriter& CreditScriptWriter::Hidden(const std::string& text)
{
    return Flow(3, text, -1);
}

CreditScriptWriter& CreditScriptWriter::Flow(int type, const std::string& text, int army)
{
    ScriptXml::Attributes attributes = {{"TYPE", std::to_string(type)}, {"TEXT", text}};
    // Army 0 is a real entry; only a negative number leaves the attribute out.
    if (army >= 0)
        attributes.emplace_back("ARMY", std::to_string(army));
    m_flows += "  " + ScriptXml::Element("FLOW", attributes);
    return *this;
}

std::string CreditScriptWriter::Document() const
{
    return std::string(ScriptXml::kDeclaration) + "<ROOT>\n" + m_flows + "</ROOT>\n";
}

} // namespace testsupport
