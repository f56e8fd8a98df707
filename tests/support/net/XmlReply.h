#pragma once
// Builds the children of a game-server reply's "server" element, escaped:
//   XmlReply().Int("ret", 1).Text("retmsg", "ok").Row("data", {{"protocol", "0"}})

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class XmlReply {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    XmlReply& Int(const std::string& name, long long value);
    XmlReply& Text(const std::string& name, const std::string& value);
    // One element holding a child element per field.
    XmlReply& Row(const std::string& name, const Fields& fields);
    // One element holding a `rowName` element per row.
    XmlReply& Rows(const std::string& name, const std::string& rowName, const std::vector<Fields>& rows);

    // An element holding the children another builder made.
    XmlReply& Child(const std::string& name, const XmlReply& children);
    // An empty element with attributes.
    XmlReply& Empty(const std::string& name, const Fields& attributes);

    // The whole document: declaration and the "server" root.
    std::string Document() const;

    static std::string Escape(const std::string& text);

  private:
    std::string m_children;
};

} // namespace testsupport
