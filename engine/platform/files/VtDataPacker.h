#pragma once
// Packs a buffer into a self-describing image in which a few data bytes are flipped with
// random key bytes stored beside them among random filler, so that a file on the device
// does not show its contents as plain text. Not a cipher: the image holds all it takes to
// restore the data. Unpacking checks the image against its length before reading.
//
// Image: a 24-byte header of six little-endian int32 (version 1, total size, records
// offset 24, records size 12 x count, data length, record count), the 12-byte noise
// records (key selector 0-5, seven bytes 100-254, int32 data offset), then the data.

#include <cstddef>
#include <cstdint>

class VtDataPacker {
  public:
    VtDataPacker() = default;
    ~VtDataPacker();
    VtDataPacker(const VtDataPacker&) = delete;
    VtDataPacker& operator=(const VtDataPacker&) = delete;

    // Builds the packed image (owned by the packer); result 0. Null data packs as empty;
    // more than 2 GiB is refused with a log line.
    void Pack(const void* data, size_t length);
    // Restores the data of a valid image into an owned buffer (result 0); an invalid image
    // is logged and leaves the result 1 with nothing unpacked.
    void Unpack(const void* image, size_t length);

    // 0 done, 1 not done.
    int GetResult() const { return m_result; }
    const uint8_t* GetPackedData() const { return m_packed; }
    // The total size of the viewed image, 0 when none is viewed.
    size_t GetPackedSize() const;
    const uint8_t* GetUnpackedData() const { return m_unpacked; }
    size_t GetUnpackedSize() const { return m_unpackedSize; }

    // Hand out a new copy (VtMemory_Alloc, freed by the caller) of the image or the data;
    // return the result. On failure *out is null and *outLength 0.
    static int PackToBuffer(const void* data, size_t length, uint8_t** out, size_t* outLength);
    static int UnpackToBuffer(const void* image, size_t length, uint8_t** out, size_t* outLength);

  private:
    static bool IsValidImage(const uint8_t* image, size_t length);
    void ReleaseBuffers();

    uint8_t* m_packed = nullptr;
    const uint8_t* m_view = nullptr;
    uint8_t* m_unpacked = nullptr;
    size_t m_unpackedSize = 0;
    int m_result = 1;
};
