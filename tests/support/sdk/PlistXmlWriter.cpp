/*
 * Turns a JSON value into the text of an XML property list. Document writes the fixed prologue,
 * hands its stream to Write for the root, then closes the plist element. Write calls itself for
 * dictionary members and array items, so the output nests as the value does, and keys and strings
 * pass through Escaped on the way out.
 */
#include "tests/support/sdk/PlistXmlWriter.h"

#include <sstream>

namespace testsupport {
namespace {

// Handles one character at a time, so the ampersand that begins an entity just appended is not
// escaped a second time. UTF-8 text passes unchanged, as its multi-byte sequences hold no ASCII
// characters.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out.push_back(c);
    }
    return out;
}

void Write(const Json::Value& value, std::ostringstream& out)
{
    switch (value.type()) {
    case Json::objectValue:
        out << "<dict>";
        // jsoncpp gives member names in sorted order, so equal values produce the same text
        // whatever order they were filled in.
        for (const std::string& key : value.getMemberNames()) {
            out << "<key>" << Escaped(key) << "</key>";
            Write(value[key], out);
        }
        out << "</dict>";
        break;
    case Json::arrayValue:
        out << "<array>";
        for (const Json::Value& item : value)
            Write(item, out);
        out << "</array>";
        break;
    case Json::stringValue:
        out << "<string>" << Escaped(value.asString()) << "</string>";
        break;
    case Json::intValue:
    case Json::uintValue:
        out << "<integer>" << value.asString() << "</integer>";
        break;
    case Json::realValue:
        out << "<real>" << value.asDouble() << "</real>";
        break;
    case Json::booleanValue:
        out << (value.asBool() ? "<true/>" : "<false/>");
        break;
    default:
        break;
    }
}

} // namespace

std::string PlistXmlWriter::Document(const Json::Value& root)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n";
    Write(root, out);
    out << "\n</plist>\n";
    return out.str();
}

} // namespace testsupport
