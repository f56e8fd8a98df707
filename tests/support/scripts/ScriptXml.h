#pragma once
// Small pieces of XML for the script fixture writers: escaped text and elements with
// attributes in the order given.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ScriptXml {
  public:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    static std::string Escape(const std::string& text);
    // `<name a="1">text</name>`, or `<name a="1"/>` without text.
    static std::string Element(const std::string& name, const Attributes& attributes, const std::string& text = "");
    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
};

} // namespace testsupport
