#pragma once
// Text encoding helpers: UTF-8 to code points and back, and percent-encoding of URL text.

#include <cstddef>

// Room VtString_UnicodeToUTF8 may need: four bytes and the terminating zero.
constexpr size_t kVtString_UTF8MaxBytes = 5;

// Writes the UTF-8 bytes of one code point and a terminating zero into `buffer`
// (at least kVtString_UTF8MaxBytes long); returns the byte count. Code points past
// 0x10FFFF are written as U+FFFD.
int VtString_UnicodeToUTF8(unsigned int codePoint, char* buffer);
// Appends the UTF-8 bytes of `count` code points to the zero-terminated text in
// `buffer` (`size` bytes); stops before a code point that would not fit.
void VtString_UnicodeArrayToUTF8(int count, const unsigned int* codePoints, char* buffer, size_t size);
// Decodes at most `byteCount` bytes into at most `capacity` code points; returns how
// many were written. Stops at a stray continuation byte and at a sequence cut off by
// the end of the input. Leads of four-byte sequences are read as three-byte ones.
int VtString_UTF8ToUnicode(int byteCount, const char* bytes, unsigned int* codePoints, int capacity);
// A new percent-encoded copy (letters, digits and - . / : @ _ \ kept), allocated with
// VtMemory_Alloc; the caller frees it. Null for a null text or a failed allocation.
char* VtString_URLEncode(const char* text);
