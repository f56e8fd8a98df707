// The navigation-bar pictures the SDK's web views draw: five PNG files kept as Base64
// text, fetched by name.
#include "sdk/session/CVSessionImages.h"

#include <cstring>
#include <map>

namespace {

using ImageTable = std::map<std::string, std::string>;

// The table is a function-local static, so it is built once, on the first call, and callers share
// it by const reference. Adjacent string literals join without a separator, so the places where a
// picture's text is broken over source lines add no characters to it.
const ImageTable& NavigationImages()
{
    static const ImageTable images = {
        {"CVImageNavigationBackground",
         "iVBORw0KGgoAAAANSUhEUgAAAUAAAAAsCAYAAAAU0WE/AAAAAXNSR0IArs4c6QAAALNJREFUeJzt1DENACEAwEBI0PHCXgnu"
         "QQZD7xR06vz+fQZA0Bpnvm4AeMIAgSwDBLIMEMgyQCDLAIEsAwSyDBDIMkAgywCBLAMEsgwQyDJAIMsAgSwDBLIMEMgyQCDL"
         "AIEsAwSyDBDIMkAgywCBLAMEsgwQyDJAIMsAgSwDBLIMEMgyQCDLAIEsAwSyDBDIMkAgywCBLAMEsgwQyDJAIMsAgSwDBLIM"
         "EMgyQCDLAIEsAwSyLvCQLZ0OsvzZAAAAAElFTkSuQmCC"},
        {"CVImageButtonNavigationBackNormal",
         "iVBORw0KGgoAAAANSUhEUgAAACkAAAAsCAYAAAD4rZFFAAAAAXNSR0IArs4c6QAAAKhJREFUWIXt1jsOgDAMA9AWcf8rl52h"
         "+dTERLJXGJ4oTTzXWuPvudgAT4RERUhUhERFSFSERKUF8jaev9vH/Aqyi/Ul3yhKZfIcNx3q/Sep0MjFoUGjt5sCzYygcmh2"
         "TpZCo3Py9N3UnG2xcVogrePeHU/Zysx+ydKdnkGWl44oktKKIkhabfMiqb3Sg6QXXwtJB45xNifL0mLjCImKkKgIiYqQqAiJ"
         "ygMjfBVe2v+OFQAAAABJRU5ErkJggg=="},
        {"CVImageButtonNavigationBackHighlighted",
         "iVBORw0KGgoAAAANSUhEUgAAACkAAAAsCAYAAAD4rZFFAAAAAXNSR0IArs4c6QAAAKtJREFUWIXt1kEOgDAIBMDW+P839Kd6"
         "76EFurKS7N6MHibFAn2M0f6eiw2wREhUhERFSFSEREVIVEog7837Z3ruX0FW2Z3kjJrRKbGUmw61/pNUqOfi0KDe202BRlpQ"
         "OjTaJ1Oh3j55+m2oz5aYOCWQu3KvypM2MqMnmTrTI8j0pcOLpGxFHiRtbbMiqXulBUlffHdIOrC1sz6ZlhITR0hUhERFSFSE"
         "REVIVF6RahRBMM8HCAAAAABJRU5ErkJggg=="},
        {"CVImageButtonNavigationRefreshNormal",
         "iVBORw0KGgoAAAANSUhEUgAAACwAAAAsCAYAAAAehFoBAAAAAXNSR0IArs4c6QAAAN5JREFUWIXtl0sSxCAIRHFq7n9lsprN"
         "VEz4dGNZ0mvFF9IIDlWVnfRZDeBVA7PVwGw1MFsNzNZ2wF9grLseP4DxRQQDXDqMZC1RPjllgN9g3+wQ+tioJWaHeT2r3j2R"
         "DM+KK1pgrkwjrjX4TfAkLzCryMxxsxkuza7Ihp3uKOCsHUL7mY2Dsv8oSyzRquEnbCcvMOveNcdFWMKbrVSxRoDvsqEGkNka"
         "11+Ljpdjcrga1vzHcYnZOOCwIuuGn3DxIh6hv8MtxZS+ZZDP/JJR87hOV64GZquB2WpgtrYDvgC5Th1fI/KLaQAAAABJRU5E"
         "rkJggg=="},
        {"CVImageButtonNavigationRefreshHighlighted",
         "iVBORw0KGgoAAAANSUhEUgAAACwAAAAsCAYAAAAehFoBAAAAAXNSR0IArs4c6QAAAOFJREFUWIXtl00OhSAMhAfj/c/ATXH1"
         "Ni+g/RsIobM0Uj7rtIVSa8VOulYDaJXAbCUwWwnMVgKztR3wHRirdZ6VwPgAYoB7oDR5LTEVFvABf8F+2cH0sVZLjDbTerZp"
         "11gyPCoua4GpMh3R1sI7wZu0wKwiE8f1ZnhqdoENJ91RwF47mNYzBwdl/VGWWKJVhx+znbTArL4rjhthCW22XMVqAe5lowlA"
         "Ru+o/pr1eFkGmzfBO/9xVGIOjnBYYN3hx1y8EZfQ3+aSYnJ3mchr/pSj5nGTbroSmK0EZiuB2doO+AHbThxCOcFfFgAAAABJ"
         "RU5ErkJggg=="},
    };
    return images;
}

// The order is the code: a character's position is its six-bit value, so 'A' is 0, 'a' is 26, '0'
// is 52 and '/' is 63.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Padding is ignored wherever it stands, since the decoder works out the tail from the number of
// sextets left over and not from the "=" signs.
bool IsSkipped(char c)
{
    return c == '=' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Standard Base64 with white space and "=" skipped; none for any other stray character
// or a single sextet left at the end.
std::optional<std::vector<uint8_t>> DecodeBase64(const std::string& text)
{
    std::vector<uint8_t> bytes;
    // Sextets enter at the low end and push earlier ones up, so a full group fills the low 24 bits
    // with the first character highest.
    uint32_t bits = 0;
    int sextets = 0;
    for (char c : text) {
        if (IsSkipped(c))
            continue;
        // strchr also matches the terminating zero, so without the test on c a zero character
        // would be found at index 64 and taken for a value.
        const char* found = c ? std::strchr(kAlphabet, c) : nullptr;
        if (!found)
            return std::nullopt;
        bits = (bits << 6) | static_cast<uint32_t>(found - kAlphabet);
        // Four sextets make three bytes: "TWFu" is 19, 22, 5, 46, which packs to 0x4D616E and
        // comes out as "Man". The casts to uint8_t cut off the higher bits.
        if (++sextets == 4) {
            bytes.push_back(static_cast<uint8_t>(bits >> 16));
            bytes.push_back(static_cast<uint8_t>(bits >> 8));
            bytes.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            sextets = 0;
        }
    }
    // One leftover sextet carries six bits, too few for a byte.
    if (sextets == 1)
        return std::nullopt;
    // The first tail byte is the top eight of 12 or 18 bits, a shift of 4 or 10. "TQ==" is 19, 16,
    // so bits is 1232 and 1232 >> 4 is 77, 'M'.
    if (sextets >= 2)
        bytes.push_back(static_cast<uint8_t>(bits >> (sextets * 6 - 8)));
    // Three sextets hold a second byte above two spare bits, which are dropped unchecked: "TWE="
    // gives 'M' and then 'a'.
    if (sextets == 3)
        bytes.push_back(static_cast<uint8_t>(bits >> 2));
    return bytes;
}

} // namespace

void CVSessionImages::makeImageData()
{
    // This copies the whole table into the object. Until it has run, m_imageData is empty and
    // getImageData treats each name as unknown.
    m_imageData = NavigationImages();
}

std::optional<std::vector<uint8_t>> CVSessionImages::getImageData(const std::string& name) const
{
    const auto found = m_imageData.find(name);
    // An entry with empty text is answered like an unknown name, with an empty vector, so nullopt
    // is kept for text that fails to decode.
    if (found == m_imageData.end() || found->second.empty())
        return std::vector<uint8_t>();
    return decodeBase64(found->second);
}

std::optional<std::vector<uint8_t>> CVSessionImages::decodeBase64(const std::string& text)
{
    return DecodeBase64(text);
}
