#pragma once
// Text and cipher conversions. The keys are never part of this class: every function receives
// its key from the caller. Every failure throws (engine::CryptoError for the ciphers and the
// key text, std::invalid_argument for hexadecimal text).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Crypto.h"

namespace game {

// An RSA public key: big-endian unsigned modulus and exponent.
struct RsaPublicKey {
    engine::Bytes modulus;
    engine::Bytes exponent;

    // Reads the XML RSAKeyValue form: Modulus and Exponent elements holding Base64. Other
    // elements are ignored.
    static RsaPublicKey FromXml(std::string_view xml);
};

class CryptoUtils {
public:
    // UTF-8 bytes without a byte-order mark (invalid input bytes become U+FFFD first).
    static engine::Bytes GetBytesUtf8(std::string_view value);
    // Malformed sequences become U+FFFD.
    static std::string GetStringUtf8(std::span<const uint8_t> value);

    // Two upper-case hexadecimal digits per byte, no separator.
    static std::string BytesToHexStr(std::span<const uint8_t> bArray);
    // One byte per pair of hexadecimal digits (either case); an odd last character is ignored.
    static engine::Bytes HexStrToBytes(std::string_view hex);

    // AES-CBC with PKCS#7 padding of the UTF-8 text; key (16, 24 or 32 bytes) and vector
    // (16 bytes) are UTF-8 texts too; the result is Base64.
    static std::string AESEntry(std::string_view input, std::string_view key, std::string_view iv);
    static std::string AESDecry(std::string_view input, std::string_view key, std::string_view iv);

    // RSA PKCS#1 v1.5 of the UTF-8 text under the XML public key; Base64 of the cipher bytes.
    static std::string RSAEncrypt(std::string_view input, std::string_view publicKey);
    // The same with the plaintext prefixed by the device clock's timestamp in milliseconds, as
    // a big-endian signed 64-bit integer: the login password's form.
    static std::string RSAEncryptWithTimestamp(std::string_view input, std::string_view publicKey);
};

}  // namespace game
