/*
 * Collects language rows in a document held by value and writes its text into a save folder; Row
 * returns the writer itself, so calls can be chained.
 */
#include "tests/support/text/LanguageXmlWriter.h"

#include "tests/support/app/TestRoots.h"

namespace testsupport {

LanguageXmlWriter& LanguageXmlWriter::Row(const std::string& language, const std::string& section,
                                          const Attributes& attributes, const std::string& element)
{
    m_document.Row(language, section, attributes, element);
    return *this;
}

void LanguageXmlWriter::Write(const std::string& saveFolder) const
{
    TestRoots::WriteFile(saveFolder + "/bin/language.xml", Text());
}

} // namespace testsupport
