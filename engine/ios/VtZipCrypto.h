#pragma once
// The traditional zip entry cipher (three keys updated with CRC-32), which this system's
// minizip is built without. An enciphered entry body starts with a 12-byte header whose
// last byte, once deciphered, must equal a check byte; that is how a wrong password shows.

#include <cstddef>
#include <cstdint>

class VtZipCrypto {
  public:
    static constexpr size_t kHeaderSize = 12;

    explicit VtZipCrypto(const char* password);

    void Decrypt(uint8_t* bytes, size_t length);
    void Encrypt(uint8_t* bytes, size_t length);
    // Makes a header of random bytes ending in `checkByte`, enciphered.
    void MakeHeader(uint8_t checkByte, uint8_t header[kHeaderSize]);

  private:
    uint8_t KeyStreamByte() const;
    void UpdateKeys(uint8_t plain);

    uint32_t m_keys[3];
};
