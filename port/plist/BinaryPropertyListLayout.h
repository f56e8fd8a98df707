#pragma once
// The structure of a binary property list ("bplist00") as checks read it before libplist
// does: the trailer, the offset table and each object's marker, every offset and count
// bounded by the bytes. Objects lie between the magic and the offset table.
// Contract: holds a pointer into the bytes it was made from, which must outlive it.

#include <cstdint>
#include <string>

namespace port {

class BinaryPropertyListLayout {
  public:
    static constexpr uint8_t kArray = 0xA;
    static constexpr uint8_t kSet = 0xC;
    static constexpr uint8_t kDictionary = 0xD;
    static constexpr uint8_t kAsciiText = 0x5;
    static constexpr uint8_t kUtf16Text = 0x6;

    // Whether the bytes begin with the binary list's magic.
    static bool IsBinary(const std::string& bytes);

    explicit BinaryPropertyListLayout(const std::string& bytes);

    // False when the trailer or the offset table does not fit the bytes.
    bool ReadTrailer();
    uint64_t Objects() const { return m_objects; }
    uint64_t TopObject() const { return m_top; }
    // Where object `index` starts; false when that is outside the objects.
    bool ObjectAt(uint64_t index, uint64_t* start) const;
    // The object's kind and element count; `*at` moves to its contents.
    bool Header(uint64_t* at, uint8_t* kind, uint64_t* count) const;
    // Whether `count` items of `width` bytes from `at` lie inside the objects.
    bool Fits(uint64_t at, uint64_t count, uint64_t width) const;
    // Whether `count` object references from `at` lie inside the objects.
    bool ReferencesFit(uint64_t at, uint64_t count) const { return Fits(at, count, m_refSize); }
    // The `index`th object reference from `at` (inside the objects, as ReferencesFit says).
    uint64_t ReferenceAt(uint64_t at, uint64_t index) const;
    // `width` bytes from `at` as a big-endian number.
    uint64_t Number(uint64_t at, size_t width) const;

  private:
    const std::string& m_bytes;
    size_t m_offsetSize = 0;
    size_t m_refSize = 0;
    uint64_t m_objects = 0;
    uint64_t m_top = 0;
    uint64_t m_table = 0;
};

} // namespace port
