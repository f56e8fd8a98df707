#pragma once
// A check of XML text before TinyXML reads it: TinyXML builds, and frees, its element tree
// one stack frame per level, so text nested deep enough stops the program. The check walks
// the text the way TinyXML's parser steps through it (markup, quoted attribute values,
// entities and UTF-8 sequences that can swallow a '<' or a quote), without recursion, and
// counts the elements open at once. Where TinyXML would stop on an error the walk stops too:
// nothing past that point is built. Linear in the text's length.
// Contract: stateless; any thread.

#include <string>

class VtXmlNesting {
  public:
    // Whether the elements TinyXML would build from the text nest at most
    // port::JsonText::kMaxDepth deep.
    static bool NestsWithinLimit(const std::string& text);
};
