/*
 * Builds a Json::Value from XML by walking the TinyXML tree depth first. Each element pushes a
 * dictionary and its name in StartElement; EndElement pops both and stores the finished value in
 * the dictionary beneath. Text gathers in one buffer, m_leafString, shared by all open elements
 * and emptied by the next element end that takes it. The dictionary stack holds one entry more
 * than the name stack, the bottom one being the result.
 */
#include "sdk/core/XMLtoDictionaryModel.h"

#include "engine/platform/system/VtXmlText.h"
#include "port/core/PlatformLog.h"
#include "port/net/HttpClient.h"
#include "port/net/HttpRequest.h"

#include <tinyxml.h>

namespace {

constexpr const char* kAttributeKey = "_attribute";
constexpr const char* kValueKey = "_value";
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// The search resumes after the inserted text, so replacing "&" by "&amp;" does not find its own
// output: in "a&b" the match is at 1 and the next search starts at 6. The text to find must not be
// empty, or the loop would not end.
std::string ReplacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos)
        return "";
    // Some character is known to be kept, so the second search succeeds. For "  ab " the first is
    // 2 and the last 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// The first value under a name is stored bare, the second turns the entry into a list, and later
// ones are appended. Testing isArray is enough because an item is a dictionary or a text, not a
// list.
void StoreChild(Json::Value& parent, const std::string& name, Json::Value item)
{
    if (!parent.isMember(name)) {
        parent[name] = std::move(item);
        return;
    }
    Json::Value& entry = parent[name];
    if (!entry.isArray()) {
        Json::Value list(Json::arrayValue);
        list.append(entry);
        entry = std::move(list);
    }
    entry.append(std::move(item));
}

} // namespace

std::shared_ptr<XMLtoDictionaryModel> XMLtoDictionaryModel::initWithXMLString(const std::string& xml)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<XMLtoDictionaryModel> reader(new XMLtoDictionaryModel());
    reader->m_xml = xml;
    reader->initParams();
    return reader;
}

std::shared_ptr<XMLtoDictionaryModel> XMLtoDictionaryModel::initWithURLString(const std::string& url)
{
    std::shared_ptr<XMLtoDictionaryModel> reader(new XMLtoDictionaryModel());
    reader->m_xmlURL = url;
    reader->initParams();
    return reader;
}

void XMLtoDictionaryModel::initParams()
{
    m_itemDictionaryStack.clear();
    m_elementNameStack.clear();
    m_leafString.clear();
}

Json::Value XMLtoDictionaryModel::dictionaryFromXML()
{
    initParams();
    // The bottom dictionary must be there before the walk: the document element's EndElement
    // stores into it.
    m_itemDictionaryStack.emplace_back(Json::objectValue);
    // Bare ampersands must not break the parse: every "&" is escaped, so the only entity
    // left is "&amp;", which the reading turns back into "&".
    TiXmlDocument document;
    VtXmlText_Parse(&document, ReplacedAll(m_xml, "&", "&amp;"));
    if (document.Error()) {
        // A blank document is not logged, which keeps a failed fetch quiet here, as
        // dictionaryFromURL then leaves an empty text.
        if (m_xml.find_first_not_of(kWhiteSpace) != std::string::npos)
            port::PlatformLog::Write(("XMLtoDictionaryModel : the document does not parse (" +
                                      std::string(document.ErrorDesc()) + ", line " +
                                      std::to_string(document.ErrorRow()) + ")")
                                         .c_str());
        return Json::Value(Json::objectValue);
    }
    if (const TiXmlElement* root = document.RootElement())
        Walk(*root);
    return m_itemDictionaryStack.front();
}

Json::Value XMLtoDictionaryModel::dictionaryFromURL()
{
    port::HttpRequest request;
    request.url = m_xmlURL;
    request.useCookies = true;
    const port::HttpResult result = port::HttpClient::RunSync(request);
    m_xml = result.errorCode == 0 ? result.body : std::string();
    return dictionaryFromXML();
}

// Recurses once per nesting level. The end of an element must follow all its children, since it
// pops what its start pushed.
void XMLtoDictionaryModel::Walk(const TiXmlNode& node)
{
    if (const TiXmlElement* element = node.ToElement()) {
        StartElement(*element);
        for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
            Walk(*child);
        EndElement();
        return;
    }
    const TiXmlText* text = node.ToText();
    if (!text || text->CDATA())
        return;
    // The parser delivers the text around each entity reference as pieces of their own.
    const std::string value = text->ValueStr();
    size_t start = 0;
    // Splitting at "&" makes the trimming act on each side: "a & b" gives "a", "&" and "b",
    // gathered as "a&b".
    for (size_t amp = value.find('&'); amp != std::string::npos; amp = value.find('&', start)) {
        FoundCharacters(value.substr(start, amp - start));
        FoundCharacters("&");
        start = amp + 1;
    }
    FoundCharacters(value.substr(start));
}

void XMLtoDictionaryModel::StartElement(const TiXmlElement& element)
{
    Json::Value item(Json::objectValue);
    // The "_attribute" entry appears only when there is an attribute; EndElement relies on that to
    // choose the shape of the value.
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        item[kAttributeKey][attribute->Name()] = attribute->Value();
    m_itemDictionaryStack.push_back(std::move(item));
    m_elementNameStack.push_back(element.ValueStr());
}

void XMLtoDictionaryModel::FoundCharacters(const std::string& text)
{
    m_leafString += Trimmed(text);
}

void XMLtoDictionaryModel::EndElement()
{
    const std::string name = m_elementNameStack.back();
    m_elementNameStack.pop_back();
    Json::Value item = std::move(m_itemDictionaryStack.back());
    m_itemDictionaryStack.pop_back();
    // For <a>x<b>y</b></a> the buffer holds "xy" when b ends, so b becomes "xy" and the buffer is
    // emptied; a then has a child and no text and stays {"b": "xy"}. An element with neither
    // becomes an empty text.
    if (!m_leafString.empty() || item.empty()) {
        const std::string text = ReplacedAll(m_leafString, "&amp;", "&");
        if (item.isMember(kAttributeKey))
            item[kValueKey] = text;
        else
            item = text;
        m_leafString.clear();
    }
    // Both stacks are already popped, so back() is now the parent's dictionary.
    StoreChild(m_itemDictionaryStack.back(), name, std::move(item));
}
