/*
 * Turns request parameters into an enciphered POST body and reply bodies back into XML documents.
 * Sending runs from JSON through Encrypt and percent-encoding to the transfer; receiving runs from
 * the transfer's buffer through Decrypt and line-end conversion to the XML parser. Both directions
 * share the one current key, so changing it between a request and its reply changes how that reply
 * is read. The free functions at the end read typed fields from the parsed document.
 */
#include "game/foundation/requests/RequestCipher.h"

#include "engine/platform/net/VtHttpDownload.h"
#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtString.h"
#include "engine/platform/system/VtXmlText.h"
#include "game/foundation/requests/RequestParams.h"
#include "game/foundation/text/LineEnds.h"
#include "port/core/Settings.h"

#include <algorithm>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kKeySetting = "request_cipher_key";
constexpr const char* kBuiltInKey = "rx_tallowmere_7184qvd";
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The key byte for message byte `index`: the last key character first, then from the start.
unsigned char KeyByte(const std::string& key, size_t index)
{
    // Adding the key length before subtracting 1 keeps the unsigned index from wrapping at 0. With
    // a key of 5 characters, message bytes 0, 1 and 5 use key positions 4, 0 and 4. The key must
    // not be empty, as its length is the divisor.
    return static_cast<unsigned char>(key[(index + key.size() - 1) % key.size()]);
}

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // The '=' padding and line breaks end up here too, and Base64Decode passes over them.
    return -1;
}

const char* ChildText(const TiXmlElement* element, const char* name)
{
    const char* text = XmlFindChildText(element, name);
    return text ? text : "";
}

RequestCipher* g_instance = nullptr;

} // namespace

RequestCipher* RequestCipher::GetInstance()
{
    if (!g_instance)
        g_instance = new RequestCipher();
    return g_instance;
}

void RequestCipher::DeleteInstance()
{
    // Pointers obtained earlier from GetInstance or GetKey are invalid after this.
    delete g_instance;
    g_instance = nullptr;
}

RequestCipher::RequestCipher()
{
    ResetKey();
}

void RequestCipher::ResetKey()
{
    m_key = port::Settings::GetString(kKeySetting, kBuiltInKey);
    // An empty setting must not get through: Decrypt, unlike Encrypt, uses the key without testing
    // it, and KeyByte divides by its length. SetKey refuses empty text for the same result.
    if (m_key.empty())
        m_key = kBuiltInKey;
}

void RequestCipher::SetKey(const char* key)
{
    if (key && *key)
        m_key = key;
}

std::string RequestCipher::Encrypt(const char* plain, const char* key)
{
    std::string keyText = key ? key : "";
    std::vector<unsigned char> bytes(plain ? plain : "", plain ? plain + std::strlen(plain) : "");
    if (!keyText.empty()) {
        // The sum is cut to one byte and Decrypt subtracts the same key byte, so wrapping is
        // undone. For example 250 + 100 = 350 is stored as 94, and 94 - 100 = -6 is 250 again as a
        // byte.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(bytes[i] + KeyByte(keyText, i));
    }
    char* encoded = nullptr;
    Base64Encode(bytes.data(), static_cast<int>(bytes.size()), &encoded);
    std::string text = encoded ? encoded : "";
    std::free(encoded);
    return text;
}

std::string RequestCipher::Decrypt(const char* cipherText, int length) const
{
    if (!cipherText || length <= 0)
        return std::string();
    // Four characters yield at most three bytes, so the decoded data cannot outgrow `length`: 8
    // characters give at most 6 bytes.
    std::vector<unsigned char> decoded(static_cast<size_t>(length) + 10);
    int count = Base64Decode(cipherText, length, decoded.data(), length);
    std::string plain(static_cast<size_t>(count), '\0');
    for (int i = 0; i < count; ++i)
        plain[static_cast<size_t>(i)] =
            static_cast<char>(decoded[static_cast<size_t>(i)] - KeyByte(m_key, static_cast<size_t>(i)));
    return plain;
}

int RequestCipher::Base64Encode(const unsigned char* bytes, int count, char** out)
{
    size_t n = count > 0 && bytes ? static_cast<size_t>(count) : 0;
    // Every started group of three bytes takes four characters, and one more is for the
    // terminating zero: 4 bytes need 4 * 2 + 1 = 9. Empty input still gets a one-byte empty
    // string, so the caller has something to free.
    size_t size = 4 * ((n + 2) / 3) + 1;
    char* text = static_cast<char*>(std::calloc(size, 1));
    *out = text;
    if (!text)
        return 0;
    char* p = text;
    for (size_t i = 0; i < n; i += 3) {
        // Up to three bytes are packed into 24 bits and cut into four 6-bit alphabet indexes.
        // Bytes past the end count as zero bits, and '=' replaces the characters that would carry
        // none of the input.
        unsigned int group = static_cast<unsigned int>(bytes[i]) << 16;
        if (i + 1 < n)
            group |= static_cast<unsigned int>(bytes[i + 1]) << 8;
        if (i + 2 < n)
            group |= bytes[i + 2];
        *p++ = kAlphabet[(group >> 18) & 63];
        *p++ = kAlphabet[(group >> 12) & 63];
        *p++ = i + 1 < n ? kAlphabet[(group >> 6) & 63] : '=';
        *p++ = i + 2 < n ? kAlphabet[group & 63] : '=';
    }
    return static_cast<int>(size);
}

// Collects 6 bits per character and writes three bytes once four characters are in; skipped
// characters do not break a group. A tail of three characters holds 18 bits, from which shifts of
// 10 and 2 take two bytes, while a single leftover character gives none.
int RequestCipher::Base64Decode(const char* text, int length, unsigned char* out, int capacity)
{
    int written = 0;
    unsigned int group = 0;
    int collected = 0;
    for (int i = 0; text && i < length && written < capacity; ++i) {
        int value = Base64Value(text[i]);
        if (value < 0)
            continue;
        group = (group << 6) | static_cast<unsigned int>(value);
        if (++collected < 4)
            continue;
        // The capacity is tested for each byte, so output can stop in the middle of a group.
        for (int shift = 16; shift >= 0 && written < capacity; shift -= 8)
            out[written++] = static_cast<unsigned char>(group >> shift);
        group = 0;
        collected = 0;
    }
    // A final group of two or three characters carries one or two bytes.
    for (int k = 0; k < collected - 1 && written < capacity; ++k)
        out[written++] = static_cast<unsigned char>(group >> (6 * collected - 8 * (k + 1)));
    return written;
}

void RequestCipher::QueryToJson(const char* query, std::string* json)
{
    *json = RequestParams::FromQuery(query).ToJson();
}

void RequestCipher::StartRequest(VtHttpDownload* download, const char* url, const RequestParams& params, bool encrypt)
{
    if (!download)
        return;
    if (!encrypt) {
        std::string target = std::string(url ? url : "") + params.ToQuery();
        download->URL_Set(target.c_str());
        download->Download_Start();
        return;
    }
    std::string cipherText = Encrypt(params.ToJson().c_str(), m_key.c_str());
    // Base64 text may hold '+', '/' and '=', which have their own meaning in a form body, so it is
    // percent-encoded before it follows "param1=".
    char* encoded = VtString_URLEncode(cipherText.c_str());
    std::string body = std::string("param1=") + (encoded ? encoded : "");
    std::free(encoded);
    download->URL_Set(url, reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()));
    download->Download_Start();
}

void RequestCipher::StartRequest(VtHttpDownload* download, const char* url, const char* query, bool encrypt)
{
    StartRequest(download, url, RequestParams::FromQuery(query), encrypt);
}

void RequestCipher::ParseXmlResponse(const VtHttpDownload* download, TiXmlDocument* document, bool encrypted) const
{
    const unsigned char* bytes = download ? download->Buffer_Get() : nullptr;
    if (!document)
        return;
    if (!bytes) {
        VtDebug_Log("RequestCipher : empty reply");
        return;
    }
    // Only bytes that have arrived are read: a total of 100 with 60 received gives 60. A negative
    // total counts as 0.
    const int length = std::min(std::max(download->Buffer_GetTotalBytes(), 0), download->Buffer_GetReceivedBytes());
    ParseXmlBody(reinterpret_cast<const char*>(bytes), length, document, encrypted);
}

void RequestCipher::ParseXmlBody(const char* body, int length, TiXmlDocument* document, bool encrypted) const
{
    // A negative length would become a huge size in the conversion below.
    length = std::max(length, 0);
    std::string text = encrypted ? Decrypt(body, length) : std::string(body, static_cast<size_t>(length));
    // Line ends can be converted only after deciphering, since before that the body is still
    // Base64 text.
    text = LineEnds_ToLineFeeds(text);
    VtXmlText_Parse(document, text);
    // A parse error is logged but not returned, so callers learn of it from the document itself.
    if (document->Error())
        VtDebug_Log("RequestCipher : reply is not readable XML (%s)", document->ErrorDesc());
}

int XmlGetChildInt(const TiXmlElement* element, const char* name)
{
    // A missing child and a child holding "0" look alike here; XmlReadChildInt tells them apart.
    return std::atoi(ChildText(element, name));
}

const char* XmlGetChildText(const TiXmlElement* element, const char* name)
{
    // The text belongs to the document, so it must not be freed or used after the document is
    // gone.
    return ChildText(element, name);
}

const char* XmlFindChildText(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    // TinyXML's GetText answers only when the child's first node is text; a child that starts with
    // a nested element counts as having none.
    return child ? child->GetText() : nullptr;
}

int64_t XmlGetChildInt64(const TiXmlElement* element, const char* name)
{
    return std::atoll(ChildText(element, name));
}

bool XmlReadChildInt(const TiXmlElement* element, const char* name, int32_t* value)
{
    const char* text = XmlFindChildText(element, name);
    if (!text)
        return false;
    *value = std::atoi(text);
    return true;
}

int XmlGetChildIntOr(const TiXmlElement* element, const char* name, int fallback)
{
    const char* text = XmlFindChildText(element, name);
    // The fallback covers missing or empty text only: "abc" is present and gives 0.
    return text && *text ? std::atoi(text) : fallback;
}

bool XmlReadChildInt64(const TiXmlElement* element, const char* name, int64_t* value)
{
    const char* text = XmlFindChildText(element, name);
    if (!text)
        return false;
    *value = std::atoll(text);
    return true;
}

void StringAppendInt(std::string& text, int value)
{
    text += std::to_string(value);
}
