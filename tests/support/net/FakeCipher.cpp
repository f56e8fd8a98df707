/*
 * Enciphers and deciphers text with a repeating-key byte shift under Base64, and reads request
 * bodies that carry such text. Encipher shifts and then encodes; Decipher undoes the two in
 * reverse order. DecodeRequest builds on DecodeText, which takes one form field through the escape
 * check, percent decoding, Base64 and the shift, and then parses the result as JSON. No state is
 * kept, so the caller passes the key each time.
 */
#include "tests/support/net/FakeCipher.h"

#include <json/json.h>
#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <vector>

namespace testsupport {
namespace {

// "=" does not count, so Base64Decode drops the padding as sent and works it out anew.
bool IsAlphabet(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
}

std::string Shift(const std::string& bytes, const std::string& key, int direction)
{
    std::string out(bytes.size(), '\0');
    if (key.empty())
        return bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Byte 0 uses the last key byte: "abc" is applied as c, a, b, c. Adding key.size() before
        // subtracting 1 keeps the unsigned index from wrapping at i = 0.
        unsigned char k = static_cast<unsigned char>(key[(i + key.size() - 1) % key.size()]);
        // The sum wraps at 256, so direction -1 is the exact inverse: 250 + 10 gives 4, and 4 - 10
        // gives 250 again.
        out[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + direction * k);
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string FormField(const std::string& body, const std::string& name)
{
    std::istringstream fields(body);
    std::string field;
    // The "=" is part of the match, so "param10=x" is not taken for "param1". The first match
    // wins.
    while (std::getline(fields, field, '&'))
        if (field.compare(0, name.size() + 1, name + "=") == 0)
            return field.substr(name.size() + 1);
    return "";
}

bool EscapesAreWellFormed(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (i + 2 >= text.size() || HexValue(text[i + 1]) < 0 || HexValue(text[i + 2]) < 0)
            return false;
        i += 2;
    }
    return true;
}

} // namespace

std::string FakeCipher::Encipher(const std::string& plain, const std::string& key)
{
    return Base64Encode(Shift(plain, key, 1));
}

std::string FakeCipher::Decipher(const std::string& base64, const std::string& key)
{
    std::string bytes;
    Base64Decode(base64, &bytes);
    return Shift(bytes, key, -1);
}

std::string FakeCipher::Base64Encode(const std::string& bytes)
{
    // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock appends:
    // 5 bytes need 8 + 1.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int written = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<char*>(out.data()), static_cast<size_t>(written));
}

bool FakeCipher::Base64Decode(const std::string& text, std::string* bytes)
{
    std::string clean;
    for (char c : text)
        if (IsAlphabet(c))
            clean.push_back(c);
    bytes->clear();
    // One character left over holds only 6 bits, too few for a byte.
    if (clean.size() % 4 == 1)
        return false;
    size_t padding = (4 - clean.size() % 4) % 4;
    clean.append(padding, '=');
    std::vector<unsigned char> out(clean.size() / 4 * 3 + 1);
    int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(clean.data()),
                                  static_cast<int>(clean.size()));
    if (written < 0)
        return false;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off: 7 characters get one "=",
    // decode to 6 bytes and keep 5.
    bytes->assign(reinterpret_cast<char*>(out.data()), static_cast<size_t>(written) - padding);
    return true;
}

std::string FakeCipher::PercentDecode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool FakeCipher::DecodeText(const std::string& body, const std::string& key, std::string* text, std::string* error)
{
    const std::string field = FormField(body, "param1");
    if (!EscapesAreWellFormed(field)) {
        *error = "param1 has a bad percent escape";
        return false;
    }
    // Escapes must go first: Base64Decode would drop the "%" of "%2B" but keep "2B" as data.
    const std::string base64 = PercentDecode(field);
    std::string bytes;
    if (!Base64Decode(base64, &bytes)) {
        *error = "param1 is not Base64";
        return false;
    }
    *text = Decipher(base64, key);
    return true;
}

bool FakeCipher::DecodeRequest(const std::string& body, const std::string& key,
                               std::map<std::string, std::string>* params, std::string* error)
{
    std::string json;
    if (!DecodeText(body, key, &json, error))
        return false;
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(json.data(), json.data() + json.size(), &root, &errors) || !root.isObject()) {
        *error = "param1 is not a JSON object: " + errors;
        return false;
    }
    // Success is judged by an empty error, so text left by the caller must not remain. With
    // several non-string members the last one is reported.
    error->clear();
    for (const std::string& name : root.getMemberNames()) {
        if (!root[name].isString())
            *error = "member " + name + " is not a string";
        (*params)[name] = root[name].isString() ? root[name].asString() : root[name].toStyledString();
    }
    return error->empty();
}

} // namespace testsupport
