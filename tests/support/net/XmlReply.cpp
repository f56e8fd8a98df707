/*
 * Appends markup to one string in call order, and Document wraps that string in the root element.
 * The adders return the builder itself, so calls chain. Values are escaped, but element and
 * attribute names are written as given and must already be valid XML names.
 */
#include "tests/support/net/XmlReply.h"

#include "tests/support/scripts/ScriptXml.h"

namespace testsupport {

XmlReply& XmlReply::Int(const std::string& name, long long value)
{
    return Text(name, std::to_string(value));
}

XmlReply& XmlReply::Text(const std::string& name, const std::string& value)
{
    m_children += "<" + name + ">" + Escape(value) + "</" + name + ">";
    return *this;
}

XmlReply& XmlReply::Row(const std::string& name, const Fields& fields)
{
    m_children += "<" + name + ">";
    // Text escapes the values, so they must arrive here unescaped. Without fields the element is
    // still written, with nothing inside.
    for (const auto& field : fields)
        Text(field.first, field.second);
    m_children += "</" + name + ">";
    return *this;
}

XmlReply& XmlReply::Rows(const std::string& name, const std::string& rowName, const std::vector<Fields>& rows)
{
    m_children += "<" + name + ">";
    for (const Fields& fields : rows)
        Row(rowName, fields);
    m_children += "</" + name + ">";
    return *this;
}

XmlReply& XmlReply::Child(const std::string& name, const XmlReply& children)
{
    // The other builder's markup is already escaped; escaping it again would turn its tags into
    // text. It is copied, so later additions to that builder do not show up here.
    m_children += "<" + name + ">" + children.m_children + "</" + name + ">";
    return *this;
}

XmlReply& XmlReply::Empty(const std::string& name, const Fields& attributes)
{
    m_children += "<" + name;
    for (const auto& attribute : attributes)
        m_children += " " + attribute.first + "=\"" + Escape(attribute.second) + "\"";
    m_children += "/>";
    return *this;
}

std::string XmlReply::Document() const
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><server>" + m_children + "</server>";
}

std::string XmlReply::Escape(const std::string& text)
{
    return ScriptXml::Escape(text);
}

} // namespace testsupport
