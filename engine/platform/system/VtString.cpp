/*
 * Converts between code points and UTF-8 by arithmetic on six-bit groups, and percent-encodes text
 * for URLs. The array encoder builds each character in a small local buffer through
 * VtString_UnicodeToUTF8 before appending it, so a character is never split. The decoder measures
 * a sequence from its lead byte, checks that it fits, and only then reads it.
 */
#include "engine/platform/system/VtString.h"

#include "engine/platform/system/VtMemory.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned int kReplacementCharacter = 0xFFFD;

bool IsKeptInURL(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be excluded
    // first.
    return c != '\0' && std::strchr("-./:@_\\", c) != nullptr;
}

// Bytes of a sequence by its lead byte; 0 for a continuation byte.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    return 3;
}

unsigned int DecodeSequence(const unsigned char* b, int length)
{
    if (length == 1)
        return b[0];
    if (length == 2)
        return (b[0] & 0x1Fu) * 64 + (b[1] & 0x3Fu);
    // The lead byte gives the top four bits and the others six each: E2 82 AC is 2 * 4096 + 2 * 64
    // + 44 = 8364, or U+20AC.
    return (b[0] & 0x0Fu) * 4096 + (b[1] & 0x3Fu) * 64 + (b[2] & 0x3Fu);
}

} // namespace

int VtString_UnicodeToUTF8(unsigned int codePoint, char* buffer)
{
    if (codePoint > 0x10FFFF)
        codePoint = kReplacementCharacter;
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    int n = 0;
    if (codePoint < 0x80) {
        out[n++] = static_cast<unsigned char>(codePoint);
    } else if (codePoint < 0x800) {
        out[n++] = static_cast<unsigned char>(0xC0 + codePoint / 64);
        out[n++] = static_cast<unsigned char>(0x80 + codePoint % 64);
    } else if (codePoint < 0x10000) {
        out[n++] = static_cast<unsigned char>(0xE0 + codePoint / 4096);
        out[n++] = static_cast<unsigned char>(0x80 + (codePoint / 64) % 64);
        out[n++] = static_cast<unsigned char>(0x80 + codePoint % 64);
    } else {
        out[n++] = static_cast<unsigned char>(0xF0 + codePoint / 262144);
        out[n++] = static_cast<unsigned char>(0x80 + (codePoint / 4096) % 64);
        out[n++] = static_cast<unsigned char>(0x80 + (codePoint / 64) % 64);
        out[n++] = static_cast<unsigned char>(0x80 + codePoint % 64);
    }
    out[n] = 0;
    return n;
}

void VtString_UnicodeArrayToUTF8(int count, const unsigned int* codePoints, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    size_t used = strnlen(buffer, size);
    if (used == size) { // not terminated: cut it at the end of the buffer
        buffer[size - 1] = '\0';
        return;
    }
    for (int i = 0; i < count; ++i) {
        char bytes[kVtString_UTF8MaxBytes];
        size_t n = static_cast<size_t>(VtString_UnicodeToUTF8(codePoints[i], bytes));
        // The 1 is for the terminating zero: with size 8 and 5 bytes used, a two-byte character
        // fits and a three-byte one does not. Text already appended stays terminated.
        if (used + n + 1 > size)
            return;
        std::memcpy(buffer + used, bytes, n + 1);
        used += n;
    }
}

int VtString_UTF8ToUnicode(int byteCount, const char* bytes, unsigned int* codePoints, int capacity)
{
    if (!bytes || !codePoints)
        return 0;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    int written = 0;
    int i = 0;
    while (i < byteCount && written < capacity) {
        int length = SequenceLength(in[i]);
        // The bounds check comes before decoding, which reads all the bytes of the sequence. What
        // was decoded so far is kept and counted.
        if (length == 0 || i + length > byteCount)
            break;
        codePoints[written++] = DecodeSequence(in + i, length);
        i += length;
    }
    return written;
}

char* VtString_URLEncode(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    // The worst case turns every byte into three characters, plus the terminating zero.
    auto* out = static_cast<char*>(VtMemory_Alloc(length * 3 + 1));
    if (!out)
        return nullptr;
    char* p = out;
    for (const char* s = text; *s; ++s) {
        auto c = static_cast<unsigned char>(*s);
        if (IsKeptInURL(c)) {
            *p++ = static_cast<char>(c);
        } else {
            // The size 4 covers the percent sign, two hex digits and snprintf's own zero, which
            // the next character overwrites. A space becomes %20.
            std::snprintf(p, 4, "%%%02X", c);
            p += 3;
        }
    }
    *p = '\0';
    return out;
}
