/*
 * Encodes a JSON value as a binary property list. Flattener turns the tree into a flat list of
 * encoded objects that refer to each other by index, and FromObjects lays them out behind the
 * header, followed by the offset table and the trailer. FromObjects and ArrayObject can also be
 * used directly to assemble a document from hand-made objects. The root has to be object 0,
 * because the trailer names that index as the top object.
 */
#include "tests/support/sdk/BinaryPlistWriter.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

// Writes the lowest `bytes` bytes, highest first, and drops anything above them: 0x1234 in two
// bytes is 0x12 0x34.
void BigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string Integer(int64_t value)
{
    std::string out;
    // Negative numbers take the full eight bytes, because the format reads the shorter integers as
    // unsigned: 200 is 0x10 0xC8.
    if (value < 0) {
        out.push_back(0x13);
        BigEndian(out, static_cast<uint64_t>(value), 8);
    } else if (value <= 0xFF) {
        out.push_back(0x10);
        BigEndian(out, static_cast<uint64_t>(value), 1);
    } else if (value <= 0xFFFF) {
        out.push_back(0x11);
        BigEndian(out, static_cast<uint64_t>(value), 2);
    } else if (value <= 0xFFFFFFFFLL) {
        out.push_back(0x12);
        BigEndian(out, static_cast<uint64_t>(value), 4);
    } else {
        out.push_back(0x13);
        BigEndian(out, static_cast<uint64_t>(value), 8);
    }
    return out;
}

// A marker with a count: in its low nibble, or 0xF and an integer object after it.
std::string Marker(uint8_t kind, size_t count)
{
    // Nibble 0xF is the sign that a count follows, so 14 is the last to fit. A string of 14 bytes
    // starts with 0x5E, one of 15 with 0x5F 0x10 0x0F.
    if (count < 15)
        return std::string(1, static_cast<char>(kind | count));
    return std::string(1, static_cast<char>(kind | 0x0F)) + Integer(static_cast<int64_t>(count));
}

class Flattener {
  public:
    size_t Add(const Json::Value& value)
    {
        // The slot is taken before encoding, as Encode calls Add for nested values. A parent thus
        // precedes its children, and the root gets index 0.
        size_t index = m_objects.size();
        m_objects.emplace_back();
        // Containers store each reference in a single byte, so the list must stay within what one
        // byte can index.
        if (m_objects.size() > 255)
            throw std::length_error("BinaryPlistWriter: more than 255 objects");
        // Nested calls may reallocate the vector. The right side is evaluated first in C++17, so
        // the element is looked up only once growth is over.
        m_objects[index] = Encode(value);
        return index;
    }

    const std::vector<std::string>& Objects() const { return m_objects; }

  private:
    std::string Encode(const Json::Value& value)
    {
        switch (value.type()) {
        case Json::objectValue: {
            std::vector<size_t> keys;
            std::vector<size_t> values;
            for (const std::string& key : value.getMemberNames()) {
                keys.push_back(Add(Json::Value(key)));
                values.push_back(Add(value[key]));
            }
            // All key references come first, then all values in the same order. {"a": 1} as root
            // has its key at 1 and value at 2, giving 0xD1 0x01 0x02.
            std::string out = Marker(0xD0, keys.size());
            for (size_t key : keys)
                out.push_back(static_cast<char>(key));
            for (size_t item : values)
                out.push_back(static_cast<char>(item));
            return out;
        }
        case Json::arrayValue: {
            std::vector<size_t> items;
            for (const Json::Value& item : value)
                items.push_back(Add(item));
            std::string out = Marker(0xA0, items.size());
            for (size_t item : items)
                out.push_back(static_cast<char>(item));
            return out;
        }
        case Json::stringValue:
            return Marker(0x50, value.asString().size()) + value.asString();
        case Json::intValue:
        case Json::uintValue:
            return Integer(value.asInt64());
        case Json::realValue: {
            double real = value.asDouble();
            uint64_t bits = 0;
            std::memcpy(&bits, &real, sizeof bits);
            std::string out(1, static_cast<char>(0x23));
            BigEndian(out, bits, 8);
            return out;
        }
        case Json::booleanValue:
            return std::string(1, static_cast<char>(value.asBool() ? 0x09 : 0x08));
        // Null ends up here as the single byte 0x00.
        default:
            return std::string(1, '\0');
        }
    }

    std::vector<std::string> m_objects;
};

} // namespace

std::string BinaryPlistWriter::Document(const Json::Value& root)
{
    Flattener flattener;
    flattener.Add(root);
    return FromObjects(flattener.Objects());
}

std::string BinaryPlistWriter::FromObjects(const std::vector<std::string>& objects, int referenceSize)
{
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    const uint64_t tableOffset = out.size();
    // Every object starts before the table, so if the table's own offset fits in two bytes, all
    // entries do.
    const int offsetSize = tableOffset <= 0xFFFF ? 2 : 4;
    for (uint64_t offset : offsets)
        BigEndian(out, offset, offsetSize);
    // The trailer is 32 bytes long: 6 of padding, two sizes of one byte, then three numbers of 8
    // bytes.
    out.append(6, '\0');
    out.push_back(static_cast<char>(offsetSize));
    // Only recorded here: the objects must already hold references of this width, which is one
    // byte for those from Flattener.
    out.push_back(static_cast<char>(referenceSize));
    BigEndian(out, offsets.size(), 8);
    BigEndian(out, 0, 8);
    BigEndian(out, tableOffset, 8);
    return out;
}

std::string BinaryPlistWriter::ArrayObject(const std::vector<size_t>& items, int referenceSize)
{
    std::string out = Marker(0xA0, items.size());
    // The indices are not checked against any object list, and the width must match the one given
    // to FromObjects.
    for (size_t item : items)
        BigEndian(out, item, referenceSize);
    return out;
}

} // namespace testsupport
