/*
 * Packs random data into images, unpacks them again, and checks the image layout field by field.
 * An image is a 24-byte header of six little-endian 32-bit fields, then 12 bytes per record, then
 * data as long as the input. The helpers build images and read or overwrite single fields, which
 * lets the damage test spoil one thing at a time and expect a refusal. The fixture seeds both
 * random generators before each test, so runs repeat.
 */
#include "engine/platform/files/VtDataPacker.h"

#include "engine/platform/system/VtRandom.h"
#include "tests/support/app/recorders/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The index counts 32-bit fields, not bytes: index 5 reads bytes 20 to 23. The top byte is cast
// before its shift because 24 places could push it into the sign bit of an int.
uint32_t Field(const uint8_t* image, int index)
{
    const uint8_t* p = image + 4 * index;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Here the offset is in bytes, unlike the index of Field, so field 5 is at offset 20.
void SetField(std::vector<uint8_t>* image, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        (*image)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> RandomBytes(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(std::rand());
    return bytes;
}

// The packer hands over a malloc buffer that the caller must free. Copying it into a vector lets
// the tests forget about ownership.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& data)
{
    uint8_t* image = nullptr;
    size_t length = 0;
    EXPECT_EQ(0, VtDataPacker::PackToBuffer(data.data(), data.size(), &image, &length));
    std::vector<uint8_t> copy(image, image + length);
    std::free(image);
    return copy;
}

class DataPacker : public ::testing::Test {
  protected:
    DataPacker()
    {
        VtRandom::Initialize(20240611);
        std::srand(7);
    }
};

TEST_F(DataPacker, RoundTripsGiveBackTheSameBytes)
{
    const size_t lengths[] = {0, 1, 2, 5, 19, 20, 100};
    for (size_t length : lengths) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<uint8_t> data = RandomBytes(length);
            const std::vector<uint8_t> image = Packed(data);
            // A fresh packer, as when the image is read back from a file.
            uint8_t* out = nullptr;
            // A value that no tested length has, so an output left unset shows up, above all for
            // length 0.
            size_t outLength = 99;
            ASSERT_EQ(0, VtDataPacker::UnpackToBuffer(image.data(), image.size(), &out, &outLength)) << length;
            // Holds for length 0 too: success gives a real pointer even when there is nothing in
            // it.
            ASSERT_NE(nullptr, out);
            EXPECT_EQ(data, std::vector<uint8_t>(out, out + outLength)) << length;
            std::free(out);
        }
    }
}

TEST_F(DataPacker, AnEmptyBufferPacksToTheBareHeader)
{
    VtDataPacker packer;
    EXPECT_EQ(1, packer.GetResult());
    EXPECT_EQ(0u, packer.GetPackedSize());
    packer.Pack("", 0);
    EXPECT_EQ(0, packer.GetResult());
    ASSERT_EQ(24u, packer.GetPackedSize());
    // With no records and no data, the total size and the records offset are both just the
    // header's 24 bytes.
    const uint32_t header[] = {1, 24, 24, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(header[i], Field(packer.GetPackedData(), i)) << "field " << i;
}

TEST_F(DataPacker, RecordsAndTheirRanges)
{
    const struct {
        size_t length;
        // In these cases the record count equals the length up to 19 bytes; at 20 and 100 bytes it
        // falls between 10 and 19.
        uint32_t fewest, most;
    } cases[] = {{1, 1, 1}, {5, 5, 5}, {19, 19, 19}, {20, 10, 19}, {100, 10, 19}};
    for (const auto& c : cases) {
        for (int round = 0; round < 30; ++round) {
            const std::vector<uint8_t> image = Packed(RandomBytes(c.length));
            const uint32_t count = Field(image.data(), 5);
            ASSERT_GE(count, c.fewest) << c.length;
            ASSERT_LE(count, c.most) << c.length;
            EXPECT_EQ(1u, Field(image.data(), 0));
            // For 5 bytes of data with 5 records this is 24 + 60 + 5 = 89.
            EXPECT_EQ(24 + 12 * count + c.length, Field(image.data(), 1));
            EXPECT_EQ(12 * count, Field(image.data(), 3));
            for (uint32_t r = 0; r < count; ++r) {
                const uint8_t* record = image.data() + 24 + 12 * r;
                // A record holds a selector byte from 0 to 5, seven bytes from 100 to 254, and a
                // 32-bit data offset at byte 8.
                EXPECT_LE(record[0], 5);
                for (int i = 1; i < 8; ++i) {
                    EXPECT_GE(record[i], 100);
                    EXPECT_LE(record[i], 254);
                }
                const uint32_t offset = Field(record + 8, 0);
                // With 5 bytes the largest allowed offset is 3, so index 4 is left out. A single
                // byte has only offset 0 to offer.
                EXPECT_TRUE(c.length == 1 ? offset == 0 : offset + 2 <= c.length) << "the last byte is never chosen";
            }
        }
    }
}

TEST_F(DataPacker, DamagedImagesAreRefusedWithoutReadingPastTheirEnd)
{
    const std::vector<uint8_t> good = Packed(RandomBytes(40));
    const uint32_t count = Field(good.data(), 5);
    const size_t firstRecord = 24;
    struct Damage {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<Damage> damages;
    damages.push_back({"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 23)});
    damages.push_back({"truncated data", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    damages.push_back({"truncated records", std::vector<uint8_t>(good.begin(), good.begin() + 24 + 6)});
    // Works on a copy of the good image and changes one field, so the other fields stay valid and
    // cannot cause the refusal.
    auto changed = [&](const char* what, size_t offset, uint32_t value) {
        Damage damage{what, good};
        SetField(&damage.image, offset, value);
        damages.push_back(damage);
    };
    changed("version 2", 0, 2);
    changed("total size beyond the image", 4, static_cast<uint32_t>(good.size() + 1));
    changed("records offset 0", 8, 0);
    changed("records size not 12 per record", 12, 12 * count + 1);
    changed("data length beyond the image", 16, 0xFFFFFF00u);
    // Times 12 this is 0x180000000, which wraps to 0x80000000 in 32 bits.
    changed("huge record count", 20, 0x20000000u);
    // The data is 40 bytes long, so 40 is the first offset past its end.
    changed("data offset out of range", firstRecord + 8, 40);
    Damage selector{"key selector 6", good};
    selector.image[firstRecord] = 6;
    damages.push_back(selector);

    for (const Damage& damage : damages) {
        testsupport::LogCapture log;
        // An exact-size heap copy, so a read past the end shows under the sanitizer.
        std::vector<uint8_t> exact(damage.image);
        exact.shrink_to_fit();
        // Neither output starts at its refused value, so the checks below prove that a refusal
        // resets both. The pointer is never followed.
        uint8_t* out = reinterpret_cast<uint8_t*>(1);
        size_t outLength = 5;
        EXPECT_EQ(1, VtDataPacker::UnpackToBuffer(exact.data(), exact.size(), &out, &outLength)) << damage.what;
        EXPECT_EQ(nullptr, out) << damage.what;
        EXPECT_EQ(0u, outLength) << damage.what;
        EXPECT_TRUE(log.Contains("VtDataPacker::Unpack() invalid image")) << damage.what;
    }
    // A packer unpacks its own image; a refused image then drops what it handed out.
    const std::vector<uint8_t> data = RandomBytes(19);
    VtDataPacker packer;
    packer.Pack(data.data(), data.size());
    packer.Unpack(packer.GetPackedData(), packer.GetPackedSize());
    ASSERT_EQ(0, packer.GetResult());
    EXPECT_EQ(data,
              std::vector<uint8_t>(packer.GetUnpackedData(), packer.GetUnpackedData() + packer.GetUnpackedSize()));
    // The packer still holds the 19 bytes from the success above, so the null result and zero size
    // show that they were dropped.
    packer.Unpack(nullptr, 100);
    EXPECT_EQ(1, packer.GetResult());
    EXPECT_EQ(nullptr, packer.GetUnpackedData());
    EXPECT_EQ(0u, packer.GetUnpackedSize());
}

} // namespace
