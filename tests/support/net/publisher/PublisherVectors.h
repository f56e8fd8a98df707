#pragma once
// Known answers of AES-128-CBC with PKCS#7 and upper-case hex under the publisher's
// scheme (the first block is the standard CBC example vector), so the SDK's helpers and
// the fake publisher's own cipher are pinned to the same bytes.

namespace testsupport {
namespace publisher_vectors {

constexpr const char* kKeyHex = "2B7E151628AED2A6ABF7158809CF4F3C";
constexpr const char* kIvHex = "000102030405060708090A0B0C0D0E0F";
constexpr const char* kPlainHex = "6BC1BEE22E409F96E93D7E117393172A";
constexpr const char* kCipherHex = "7649ABAC8119B246CEE98E9B12E9197D8964E0B149C10B7B682E6E39AAEB731C";
// The empty text enciphers to one block of padding.
constexpr const char* kEmptyCipherHex = "C84AF0B613435D5D9182801A9BD9320B";

// Checksums of saved lists as the configuration service computes them.
constexpr const char* kChecksumOfEmpty = "ee8db0439dc9fc47c1026f2699577a96418fd573d96edcf5d275ed97291f75a9";
constexpr const char* kChecksumOfEmptyList = "cd68174991a803d9922ce26e93419aa46ca0d6668c42365fa3da069ad9026311";

} // namespace publisher_vectors
} // namespace testsupport
