#pragma once
// Reads dotted number lists such as "2.24.3" one piece per call.

// Converts the piece before the next "." with atoi into `value` and returns the text after
// that "."; at the end of the text a non-empty last piece is converted and null returned
// (an empty one leaves `value`). A null text returns null and leaves `value`. A piece keeps
// at most 254 characters.
const char* ParseDottedInt(const char* text, int* value);
