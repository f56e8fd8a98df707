#pragma once
// Parses XML text from outside (files, replies) with TinyXML. Damaged text can make the
// parser step past the terminator of its buffer, so it parses a copy with zeros behind it.

#include <string>

class TiXmlDocument;

void VtXmlText_Parse(TiXmlDocument* document, const std::string& text);
