/*
 * Turns a password into a self-describing stored string and later checks a password against such a
 * string. Make draws a salt, runs Derive and joins scheme, iteration count, salt and hash with
 * "$"; Matches splits the string, derives again with the salt and count found in it, and compares.
 * Both share Derive, so changing its digest or output length would stop earlier stored forms from
 * matching.
 */
#include "tools/local_world/publisher/PasswordHash.h"

#include "tests/support/net/publisher/PublisherCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <optional>
#include <sstream>
#include <vector>

namespace localworld {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::optional<std::string> Derive(const std::string& password, const std::string& salt, int iterations)
{
    std::string hash(kHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char*>(&hash[0])) != 1)
        return std::nullopt;
    return hash;
}

std::vector<std::string> Fields(const std::string& stored)
{
    std::vector<std::string> fields;
    std::istringstream pieces(stored);
    std::string piece;
    while (std::getline(pieces, piece, '$'))
        fields.push_back(piece);
    return fields;
}

int IterationsOf(const std::string& text)
{
    // Nine digits at most keep std::stoi inside int (999999999 < 2147483647), so it cannot throw
    // here. Everything else, a sign or a space included, gives 0, which Matches rejects.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(text);
}

} // namespace

std::string PasswordHash::RandomHex(int count)
{
    std::string bytes(static_cast<size_t>(count), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&bytes[0]), count) != 1)
        return std::string();
    return testsupport::PublisherCipher::ToHex(bytes);
}

std::string PasswordHash::Make(const std::string& password)
{
    const std::optional<std::string> salt = testsupport::PublisherCipher::FromHex(RandomHex(kSaltBytes));
    if (!salt || salt->empty())
        return std::string();
    const std::optional<std::string> hash = Derive(password, *salt, kIterations);
    if (!hash)
        return std::string();
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + testsupport::PublisherCipher::ToHex(*salt) +
           "$" + testsupport::PublisherCipher::ToHex(*hash);
}

void PasswordHash::MatchNothing(const std::string& password)
{
    // Made on the first call and then reused, so a later call costs one derivation of kIterations
    // rounds, like a check of a real account.
    static const std::string kNoAccount = Make(RandomHex(kSaltBytes));
    Matches(kNoAccount, password);
}

bool PasswordHash::Matches(const std::string& stored, const std::string& password)
{
    const std::vector<std::string> fields = Fields(stored);
    if (fields.size() != 4 || fields[0] != kScheme)
        return false;
    const int iterations = IterationsOf(fields[1]);
    const std::optional<std::string> salt = testsupport::PublisherCipher::FromHex(fields[2]);
    const std::optional<std::string> expected = testsupport::PublisherCipher::FromHex(fields[3]);
    // The length must be checked before the comparison, which reads kHashBytes from both buffers.
    if (iterations <= 0 || !salt || !expected || expected->size() != static_cast<size_t>(kHashBytes))
        return false;
    // Uses the stored count, not kIterations, so forms made under another count still verify.
    const std::optional<std::string> hash = Derive(password, *salt, iterations);
    return hash && CRYPTO_memcmp(hash->data(), expected->data(), kHashBytes) == 0;
}

} // namespace localworld
