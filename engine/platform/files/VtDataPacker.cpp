/*
 * Builds and restores images in which random records each name one data byte and the key XORed
 * into it. Pack lays out header, records and data, then applies the records to the data; Unpack
 * validates the image, copies the data out and applies the same records again. The packer owns its
 * packed and unpacked buffers, while the view pointer may refer to the caller's image. The static
 * functions run a temporary packer and hand out copies that outlive it.
 */
#include "engine/platform/files/VtDataPacker.h"

#include "engine/platform/system/VtDebug.h"
#include "engine/platform/system/VtMemory.h"
#include "engine/platform/system/VtRandom.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr size_t kRecordSize = 12;
constexpr size_t kFillerBytes = 7;
// Selectors 0 to 5 pick record bytes 1 to 6, so the seventh filler byte is never used as a key.
constexpr int kKeySelectors = 6;
constexpr size_t kRecordPerByteBelow = 20;

enum HeaderField { kVersionField, kTotalField, kRecordsOffsetField, kRecordsSizeField, kDataLengthField, kCountField };

uint32_t ReadU32(const uint8_t* p)
{
    // Each byte is widened to unsigned before shifting, since a plain byte would promote to int
    // and a shift by 24 could reach its sign bit.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void WriteU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Header(const uint8_t* image, HeaderField field)
{
    return ReadU32(image + 4 * field);
}

const uint8_t* Record(const uint8_t* image, size_t index)
{
    return image + kHeaderSize + kRecordSize * index;
}

uint8_t KeyByte(const uint8_t* record)
{
    // Selector 2, for example, takes the key from record byte 3. The selector must be below
    // kKeySelectors, or the read could leave the filler.
    return record[1 + record[0]];
}

uint32_t DataOffset(const uint8_t* record)
{
    return ReadU32(record + 8);
}

size_t RecordCount(size_t length)
{
    // Data shorter than 20 bytes gets as many records as it has bytes, so 5 bytes get 5 records
    // and empty data gets none. Longer data gets a random count that does not grow with its
    // length.
    return length < kRecordPerByteBelow ? length : static_cast<size_t>(VtRandom::Range(10, 20));
}

void DrawRecord(uint8_t* record, size_t length)
{
    for (size_t i = 0; i < kFillerBytes; ++i)
        record[1 + i] = static_cast<uint8_t>(VtRandom::Range(100, 255));
    record[0] = static_cast<uint8_t>(VtRandom::Range(0, kKeySelectors));
    // Needs a length of at least 1, which holds because empty data has no records to draw.
    WriteU32(record + 8, static_cast<uint32_t>(VtRandom::Range(0, static_cast<int>(length) - 1)));
}

// A new buffer with one spare zero byte, so that empty data still has one.
uint8_t* CopyOut(const uint8_t* source, size_t length)
{
    uint8_t* copy = static_cast<uint8_t*>(VtMemory_Alloc(length + 1));
    // With length 0 the source may be null, so it is not passed to memcpy.
    if (length)
        std::memcpy(copy, source, length);
    return copy;
}

} // namespace

VtDataPacker::~VtDataPacker()
{
    ReleaseBuffers();
}

void VtDataPacker::ReleaseBuffers()
{
    std::free(m_packed);
    std::free(m_unpacked);
    m_packed = nullptr;
    m_unpacked = nullptr;
    m_unpackedSize = 0;
    // The view may point into the packed buffer just freed, so it is dropped too. The result code
    // is left for the caller to set.
    m_view = nullptr;
}

void VtDataPacker::Pack(const void* data, size_t length)
{
    ReleaseBuffers();
    if (!data)
        length = 0;
    // This limit lets offsets be drawn as int, and keeps the total within the 32-bit header field
    // even with the header and records added.
    if (length > static_cast<size_t>(INT32_MAX)) {
        VtDebug_Log("VtDataPacker::Pack() data too large");
        m_result = 1;
        return;
    }
    const size_t count = RecordCount(length);
    // For 100 data bytes and 12 records this is 24 + 144 + 100 = 268.
    const size_t total = kHeaderSize + kRecordSize * count + length;
    m_packed = static_cast<uint8_t*>(VtMemory_Alloc(total));
    const uint32_t header[] = {kVersion,
                               static_cast<uint32_t>(total),
                               static_cast<uint32_t>(kHeaderSize),
                               static_cast<uint32_t>(kRecordSize * count),
                               static_cast<uint32_t>(length),
                               static_cast<uint32_t>(count)};
    for (int i = 0; i < 6; ++i)
        WriteU32(m_packed + 4 * i, header[i]);
    for (size_t i = 0; i < count; ++i)
        DrawRecord(m_packed + kHeaderSize + kRecordSize * i, length);
    uint8_t* bytes = m_packed + kHeaderSize + kRecordSize * count;
    if (length)
        std::memcpy(bytes, data, length);
    // XOR with key 0xC8 turns 0x41 into 0x89, and the same XOR turns it back. Several records may
    // name the same byte; their keys then combine.
    for (size_t i = 0; i < count; ++i)
        bytes[DataOffset(Record(m_packed, i))] ^= KeyByte(Record(m_packed, i));
    m_view = m_packed;
    m_result = 0;
}

bool VtDataPacker::IsValidImage(const uint8_t* image, size_t length)
{
    // The header must fit before its fields are read.
    if (!image || length < kHeaderSize)
        return false;
    const uint64_t count = Header(image, kCountField);
    const uint64_t dataLength = Header(image, kDataLengthField);
    // The counts are widened to 64 bits so that a huge record count cannot wrap the sum and pass
    // as a small image.
    const uint64_t total = kHeaderSize + kRecordSize * count + dataLength;
    if (Header(image, kVersionField) != kVersion || Header(image, kRecordsOffsetField) != kHeaderSize ||
        Header(image, kRecordsSizeField) != kRecordSize * count || Header(image, kTotalField) != total ||
        total > length)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = Record(image, i);
        // Guards the two lookups Unpack makes without further checks: the key byte and the data
        // byte. An image with records but no data fails here.
        if (record[0] >= kKeySelectors || DataOffset(record) >= dataLength)
            return false;
    }
    return true;
}

void VtDataPacker::Unpack(const void* image, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (!IsValidImage(bytes, length)) {
        VtDebug_Log("VtDataPacker::Unpack() invalid image");
        ReleaseBuffers();
        m_result = 1;
        return;
    }
    const size_t count = Header(bytes, kCountField);
    const size_t size = Header(bytes, kDataLengthField);
    // The data is copied before any buffer is released, and the image itself stays unchanged.
    uint8_t* unpacked = CopyOut(bytes + kHeaderSize + kRecordSize * count, size);
    for (size_t i = count; i-- > 0;)
        unpacked[DataOffset(Record(bytes, i))] ^= KeyByte(Record(bytes, i));
    // The image may be this packer's own packed one: keep it then.
    std::free(m_unpacked);
    if (bytes != m_packed) {
        std::free(m_packed);
        m_packed = nullptr;
    }
    m_unpacked = unpacked;
    m_unpackedSize = size;
    // This borrows the image rather than copying it. GetPackedSize reads the header through it, so
    // a caller's image must stay alive while that is used.
    m_view = bytes;
    m_result = 0;
}

size_t VtDataPacker::GetPackedSize() const
{
    return m_view ? Header(m_view, kTotalField) : 0;
}

int VtDataPacker::PackToBuffer(const void* data, size_t length, uint8_t** out, size_t* outLength)
{
    VtDataPacker packer;
    packer.Pack(data, length);
    *outLength = packer.GetPackedSize();
    *out = CopyOut(packer.GetPackedData(), *outLength);
    return packer.GetResult();
}

int VtDataPacker::UnpackToBuffer(const void* image, size_t length, uint8_t** out, size_t* outLength)
{
    VtDataPacker packer;
    packer.Unpack(image, length);
    *out = nullptr;
    *outLength = 0;
    // Valid but empty data gives a non-null buffer with length 0, which tells it apart from an
    // invalid image.
    if (packer.GetResult() == 0) {
        *outLength = packer.GetUnpackedSize();
        *out = CopyOut(packer.GetUnpackedData(), *outLength);
    }
    return packer.GetResult();
}
