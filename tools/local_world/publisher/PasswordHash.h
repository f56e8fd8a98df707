#pragma once
// Passwords as the world keeps them: PBKDF2-HMAC-SHA256 over a random salt, written
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". The password itself is never kept.

#include <string>

namespace localworld {

class PasswordHash {
  public:
    static constexpr int kIterations = 60000;

    // The stored form of `password` under a fresh salt; empty when no random salt can be had.
    static std::string Make(const std::string& password);
    // True when `password` is the one `stored` was made from; false for a malformed form.
    static bool Matches(const std::string& stored, const std::string& password);
    // Takes as long as Matches with a stored form of Make: a sign-in for an e-mail id no
    // account has answers in the same time as one for an account.
    static void MatchNothing(const std::string& password);
    // `count` random bytes as upper-case hex; empty when none can be had.
    static std::string RandomHex(int count);
};

} // namespace localworld
