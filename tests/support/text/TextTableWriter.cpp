/*
 * Builds a text table by passing each entry on to a held document, the adding calls returning the
 * writer so that they chain, and saves the finished text with Write, which can be repeated because
 * it changes nothing.
 */
#include "tests/support/text/TextTableWriter.h"

#include "port/core/Paths.h"
#include "tests/support/app/TestRoots.h"

namespace testsupport {

TextTableWriter& TextTableWriter::Add(const std::string& name, const std::string& text)
{
    m_document.Add(name, text);
    return *this;
}

TextTableWriter& TextTableWriter::AddEmpty(const std::string& name)
{
    m_document.AddEmpty(name);
    return *this;
}

TextTableWriter& TextTableWriter::AddUnnamed(const std::string& text)
{
    m_document.AddUnnamed(text);
    return *this;
}

TextTableWriter& TextTableWriter::WithCrLf()
{
    m_document.WithCrLf();
    return *this;
}

void TextTableWriter::Write(const std::string& folder, const std::string& fileName) const
{
    WriteText(folder, fileName, Document());
}

// Asks for the caches path on each call, so the folder follows the home in force at that moment.
std::string TextTableWriter::SaveBinFolder()
{
    return port::Paths::Caches() + "/glimmerfolk/bin";
}

void TextTableWriter::WriteText(const std::string& folder, const std::string& fileName, const std::string& text)
{
    TestRoots::WriteFile(folder + "/" + fileName, text);
}

} // namespace testsupport
