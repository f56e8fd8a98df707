/*
 * Loads the XML save of pending purchases into plain text entries. Read takes in the whole file,
 * Parse turns it into a document, and ValueOf finds "requests" and then the texts of its
 * dictionaries. ReadPurchases runs Read and filters the result. A missing file gives an empty list
 * and a malformed one gives null, so a caller can tell the two apart.
 */
#include "tests/support/player/PendingPurchaseFile.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace testsupport {
namespace {

const char* TextOf(const TiXmlElement* element)
{
    return element && element->GetText() ? element->GetText() : "";
}

// The element after `<key>name</key>` among the children of a dictionary; null when none.
const TiXmlElement* ValueOf(const TiXmlElement* dict, const char* name)
{
    // Keys and values are siblings in one flat list, so the value is the element right after the
    // matching key. With duplicate keys the first one wins.
    for (const TiXmlElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        if (std::strcmp(TextOf(key), name) == 0)
            return key->NextSiblingElement();
    }
    return nullptr;
}

std::string StringOf(const TiXmlElement* dict, const char* name)
{
    const TiXmlElement* value = ValueOf(dict, name);
    // A missing key, an empty text and a value of another element type, such as an integer, all
    // read as the empty string.
    return value && std::strcmp(value->Value(), "string") == 0 ? TextOf(value) : "";
}

// Parses with white space kept, then restores the parser's setting.
bool Parse(const std::string& text, TiXmlDocument* document)
{
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    // TinyXML keeps this setting in a static shared by all documents, so it is put back after
    // parsing, failed or not.
    TiXmlBase::SetCondenseWhiteSpace(false);
    document->Parse(text.c_str());
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    return !document->Error();
}

} // namespace

std::optional<std::vector<PendingPurchaseEntry>> PendingPurchaseFile::Read(const std::string& documentsFolder)
{
    std::ifstream in(documentsFolder + "/" + kName, std::ios::binary);
    if (!in)
        return std::vector<PendingPurchaseEntry>();
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TiXmlDocument document;
    if (!Parse(text, &document) || !document.RootElement())
        return std::nullopt;
    const TiXmlElement* root = document.RootElement()->FirstChildElement("dict");
    const TiXmlElement* requests = root ? ValueOf(root, "requests") : nullptr;
    if (!requests || std::strcmp(requests->Value(), "array") != 0)
        return std::nullopt;
    std::vector<PendingPurchaseEntry> entries;
    for (const TiXmlElement* dict = requests->FirstChildElement("dict"); dict; dict = dict->NextSiblingElement("dict"))
        entries.push_back({StringOf(dict, "tId"), StringOf(dict, "itemId"), StringOf(dict, "tIdMarket"),
                           StringOf(dict, "date"), StringOf(dict, "receipt"), StringOf(dict, "state")});
    return entries;
}

std::optional<std::vector<PendingPurchaseEntry>> PendingPurchaseFile::ReadPurchases(const std::string& documentsFolder)
{
    std::optional<std::vector<PendingPurchaseEntry>> entries = Read(documentsFolder);
    // A null result passes through unchanged; otherwise the remaining purchases keep their file
    // order.
    if (entries)
        entries->erase(std::remove_if(entries->begin(), entries->end(),
                                      [](const PendingPurchaseEntry& entry) { return !entry.state.empty(); }),
                       entries->end());
    return entries;
}

} // namespace testsupport
