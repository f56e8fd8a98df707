/*
 * Turns groups of sound rows into an XML list and stores that text under a fixed file name. Both
 * write functions build the same text and differ only in the directory they put it in.
 */
#include "tests/support/sounds/SoundListWriter.h"

#include "tests/support/sounds/FixtureFileWriter.h"

namespace testsupport {
namespace {

std::string Attribute(const char* name, const std::string& value)
{
    // The leading space separates attributes, so they can be appended in a row. The value goes in
    // unescaped and must already be valid attribute text.
    return std::string(" ") + name + "=\"" + value + "\"";
}

} // namespace

SoundRow SoundListWriter::Row(const std::string& fileName, int type, int multi, const std::string& finder)
{
    // Fields follow the struct's order, finder first, not the parameters' order.
    return SoundRow{finder, fileName, type, multi};
}

std::string SoundListWriter::Xml(const std::vector<SoundGroup>& groups)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RESOURCES>\n";
    for (const SoundGroup& group : groups) {
        xml += "  <" + group.name + ">\n";
        for (const SoundRow& row : group.rows) {
            xml += "    <SOUND_RESOURCE";
            if (row.finder)
                xml += Attribute("FINDER", *row.finder);
            if (row.fileName)
                xml += Attribute("SR_FILE_NAME", *row.fileName);
            // Tests whether a value is present, not whether it is nonzero: kMusic still gives
            // SR_TYPE="0", while an unset type leaves the attribute out.
            if (row.type)
                xml += Attribute("SR_TYPE", std::to_string(*row.type));
            if (row.multi)
                xml += Attribute("SR_MULTI", std::to_string(*row.multi));
            xml += " />\n";
        }
        xml += "  </" + group.name + ">\n";
    }
    return xml + "</RESOURCES>\n";
}

bool SoundListWriter::WriteToSaveFolder(const std::string& saveFolder, const std::vector<SoundGroup>& groups)
{
    return FixtureFileWriter::Write(saveFolder + "/bin/soundresourcelist_iOS.xml", Xml(groups));
}

bool SoundListWriter::WriteToBundle(const std::string& bundleRoot, const std::vector<SoundGroup>& groups)
{
    return FixtureFileWriter::Write(bundleRoot + "/soundresourcelist_iOS.xml", Xml(groups));
}

} // namespace testsupport
