/*
 * Runs both directions of the cipher through one routine, which differs only in the flag given to
 * OpenSSL. Each call makes its own context, freed on every return path, so calls share no state.
 */
#include "port/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace port {
namespace {

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::vector<uint8_t>> Run(bool encrypt, const Aes128Cbc::Block& key, const Aes128Cbc::Block& iv,
                                        const std::vector<uint8_t>& input)
{
    ContextPtr context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // One block more than the input, as padding may add a whole block.
    std::vector<uint8_t> output(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int last = 0;
    // The final step writes the padded last block when enciphering and checks the padding when
    // deciphering. Its failure discards what the update already wrote.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
        return std::nullopt;
    // Cuts the buffer to the bytes produced. Enciphering 20 bytes allocates 36, writes 16 in the
    // update and 16 in the final step, and returns 32.
    output.resize(static_cast<size_t>(written + last));
    return output;
}

} // namespace

std::optional<std::vector<uint8_t>> Aes128Cbc::Encrypt(const Block& key, const Block& iv,
                                                       const std::vector<uint8_t>& plain)
{
    return Run(true, key, iv, plain);
}

std::optional<std::vector<uint8_t>> Aes128Cbc::Decrypt(const Block& key, const Block& iv,
                                                       const std::vector<uint8_t>& cipher)
{
    return Run(false, key, iv, cipher);
}

} // namespace port
