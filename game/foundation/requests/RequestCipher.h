#pragma once
// The game-server envelope. A request's parameters become a JSON object, each byte is
// added to a repeating key byte (byte i uses key[(i - 1) mod L]), the result is Base64-
// and percent-encoded and posted as "param1=<text>". A reply body is the Base64 text of
// the enciphered XML document whose root is "server".
// The key comes from the setting "request_cipher_key" and may be replaced by the server.
// Nothing here logs the key, the parameters or a deciphered body.

#include <cstdint>
#include <string>

class RequestParams;
class TiXmlDocument;
class TiXmlElement;
class VtHttpDownload;

class RequestCipher {
  public:
    static RequestCipher* GetInstance();
    // Frees the cipher; the next GetInstance takes the key from the settings again.
    static void DeleteInstance();

    // Back to the configured key.
    void ResetKey();
    // Replaces the key; a null or empty text keeps the current one.
    void SetKey(const char* key);
    // Valid until the key changes.
    const char* GetKey() const { return m_key.c_str(); }

    // Base64 text of the plain text (up to its zero byte) enciphered with `key`.
    static std::string Encrypt(const char* plain, const char* key);
    // The bytes deciphered with the current key from `length` characters of Base64 text.
    std::string Decrypt(const char* cipherText, int length) const;
    std::string DecryptTo(const char* cipherText, int length) const { return Decrypt(cipherText, length); }

    // Allocates `*out` (free it); returns its size including the terminating zero.
    static int Base64Encode(const unsigned char* bytes, int count, char** out);
    // Decodes `length` characters, skipping any outside the alphabet; writes at most
    // `capacity` bytes and returns how many.
    static int Base64Decode(const char* text, int length, unsigned char* out, int capacity);

    static void QueryToJson(const char* query, std::string* json);

    // Sets up and starts one transfer: enciphered, a POST of "param1=..."; plain, a GET of
    // the URL followed by the parameters as a query.
    void StartRequest(VtHttpDownload* download, const char* url, const RequestParams& params, bool encrypt);
    void StartRequest(VtHttpDownload* download, const char* url, const char* query, bool encrypt);

    // Reads the received body into `document`; leaves it untouched when nothing came.
    void ParseXmlResponse(const VtHttpDownload* download, TiXmlDocument* document, bool encrypted) const;
    // Reads `length` bytes of a reply body (Base64 text when `encrypted`) into `document`.
    void ParseXmlBody(const char* body, int length, TiXmlDocument* document, bool encrypted) const;

  private:
    RequestCipher();

    std::string m_key;
};

// Reply fields: the named child's text as a number or text; 0 or "" when the element,
// the child or its text is missing.
int XmlGetChildInt(const TiXmlElement* element, const char* name);
const char* XmlGetChildText(const TiXmlElement* element, const char* name);
int64_t XmlGetChildInt64(const TiXmlElement* element, const char* name);
// The named child's text; null when the element, the child or its text is missing.
const char* XmlFindChildText(const TiXmlElement* element, const char* name);
// The named child's number (the decimal integer its text starts with, 0 when it starts with
// no digit); false, leaving `value` alone, when the child or its text is missing.
bool XmlReadChildInt(const TiXmlElement* element, const char* name, int32_t* value);
// The named child's number when the child and its text exist and the text is not empty; otherwise `fallback`.
int XmlGetChildIntOr(const TiXmlElement* element, const char* name, int fallback);
bool XmlReadChildInt64(const TiXmlElement* element, const char* name, int64_t* value);
// Appends "%d" of the value.
void StringAppendInt(std::string& text, int value);
