/*
 * Runs a byte-wise stream cipher whose three keys are seeded from the password and then move on
 * with each plaintext byte. Bytes must therefore pass in stream order, header first and body
 * after, and one object serves one entry in one direction.
 */
#include "engine/ios/VtZipCrypto.h"

#include <random>
#include <zlib.h>

namespace {

uint32_t Crc32Step(uint32_t crc, uint8_t byte)
{
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ byte) & 0xff] ^ (crc >> 8);
}

} // namespace

VtZipCrypto::VtZipCrypto(const char* password) : m_keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (const char* p = password; p && *p; ++p)
        UpdateKeys(static_cast<uint8_t>(*p));
}

uint8_t VtZipCrypto::KeyStreamByte() const
{
    // At most 0xffff times 0xfffe, so the product below fits in 32 bits.
    const uint32_t temp = (m_keys[2] & 0xffffu) | 2u;
    return static_cast<uint8_t>(((temp * (temp ^ 1u)) >> 8) & 0xffu);
}

void VtZipCrypto::UpdateKeys(uint8_t plain)
{
    m_keys[0] = Crc32Step(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xffu)) * 134775813u + 1u;
    m_keys[2] = Crc32Step(m_keys[2], static_cast<uint8_t>(m_keys[1] >> 24));
}

void VtZipCrypto::Decrypt(uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ KeyStreamByte());
        // The byte is plaintext by now; both directions advance the keys on plaintext, which keeps
        // them in step.
        UpdateKeys(bytes[i]);
    }
}

void VtZipCrypto::Encrypt(uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        // Kept because the in-place write destroys it before UpdateKeys needs it.
        const uint8_t plain = bytes[i];
        bytes[i] = static_cast<uint8_t>(plain ^ KeyStreamByte());
        UpdateKeys(plain);
    }
}

void VtZipCrypto::MakeHeader(uint8_t checkByte, uint8_t header[kHeaderSize])
{
    std::random_device random;
    for (size_t i = 0; i + 1 < kHeaderSize; ++i)
        header[i] = static_cast<uint8_t>(random());
    header[kHeaderSize - 1] = checkByte;
    Encrypt(header, kHeaderSize);
}
