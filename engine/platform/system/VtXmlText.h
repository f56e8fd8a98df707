#pragma once
// Parses XML text from outside (files, replies) with TinyXML. Damaged text can make the
// parser step past the terminator of its buffer, so it parses a copy with zeros behind it.
// Text whose elements nest deeper than port::JsonText::kMaxDepth is refused with one log
// line before TinyXML reads it (its parser and its tree recurse once per level): the
// document is left empty with an error set, as after text that does not parse.

#include <string>

class TiXmlDocument;

void VtXmlText_Parse(TiXmlDocument* document, const std::string& text);
