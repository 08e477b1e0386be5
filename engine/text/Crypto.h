#pragma once
// Thin wrappers over OpenSSL: Base64 (standard alphabet, "=" padding, no line breaks),
// AES-CBC with PKCS#7 padding, and RSA encryption with PKCS#1 v1.5 (type 2) padding under a
// public key given as modulus and exponent. Every failure throws CryptoError.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(std::span<const uint8_t> data);
// Strict: a length that is a multiple of 4, the standard alphabet, "=" only as padding at the
// end. Anything else throws.
Bytes Base64Decode(std::string_view text);

// The key is 16, 24 or 32 bytes (AES-128, -192, -256) and the vector 16 bytes.
Bytes AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key, std::span<const uint8_t> iv);
// Throws on a wrong key or vector length, a length that is not a whole number of blocks, or
// a wrong padding after decryption.
Bytes AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv);

// Modulus and exponent are big-endian unsigned integers. The plaintext may be at most the
// modulus length minus 11 bytes; the result is as long as the modulus. Random padding: two
// encryptions of the same input differ.
Bytes RsaEncryptPkcs1(std::span<const uint8_t> plain, std::span<const uint8_t> modulus, std::span<const uint8_t> exponent);

}  // namespace engine
