#pragma once
// Reads an XML reply into nested dictionaries, lists and texts. The result maps the
// document element's name to its value. An element's value is the dictionary of its
// children (a repeated name becomes a list in document order; attributes go under
// "_attribute"), or, when text gathered before its end or it has nothing, that text
// ("_value" beside "_attribute" when it has attributes). Text is trimmed piece by piece
// (an ampersand is a piece of its own), and text written before a child is gathered into
// the child. CDATA, comments and declarations are skipped. A document that does not
// parse reads as an empty dictionary. Main thread; dictionaryFromURL blocks.

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

class XMLtoDictionaryModel {
  public:
    static std::shared_ptr<XMLtoDictionaryModel> initWithXMLString(const std::string& xml);
    static std::shared_ptr<XMLtoDictionaryModel> initWithURLString(const std::string& url);

    // The result for the kept document; an empty dictionary when it does not parse.
    Json::Value dictionaryFromXML();
    // Fetches the document at the kept address, keeps it and reads it; a failed fetch
    // reads as an empty dictionary.
    Json::Value dictionaryFromURL();

  private:
    XMLtoDictionaryModel() = default;

    void initParams();
    void Walk(const TiXmlNode& node);
    void StartElement(const TiXmlElement& element);
    void FoundCharacters(const std::string& text);
    void EndElement();

    std::string m_xml;
    std::string m_xmlURL;
    std::vector<Json::Value> m_itemDictionaryStack;
    std::vector<std::string> m_elementNameStack;
    std::string m_leafString;
};
