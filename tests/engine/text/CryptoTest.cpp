/*
 * Tests Base64, AES in CBC mode and RSA encryption against published vectors, round trips and
 * inputs that must be refused with CryptoError. Hex and Of turn readable text into the byte
 * vectors these functions take. RSA is checked by size and refusal alone, since its PKCS #1 v1.5
 * encryption padding is random and gives no fixed ciphertext to compare.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Crypto.h"

using engine::Bytes;

namespace {

Bytes Hex(const std::string& hex) {
    Bytes out;
    // Takes two digits at a time, so "2b7e" gives 0x2b, 0x7e. The bound i + 1 drops an odd last
    // digit and is also well defined for an empty string, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}
Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(CryptoTest, Base64MatchesTheStandardVectorsBothWays) {
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::Base64Encode(Of(plain)), encoded);
        EXPECT_EQ(engine::Base64Decode(encoded), Of(plain)) << encoded;
    }
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    // The 256 bytes encode to 344 characters, long enough for an encoder that wraps its lines to
    // insert a break.
    const std::string text = engine::Base64Encode(all);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(engine::Base64Decode(text), all);
}

TEST(CryptoTest, Base64RefusesWhatIsNotStrictlyBase64) {
    // These cover missing padding, a lone data character (6 bits, less than a byte), data after or
    // between padding, whitespace, and "-" from the URL alphabet.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v\n", "Zm 9", "Zm9-", "====", "Zm=v"}) {
        EXPECT_THROW(engine::Base64Decode(bad), engine::CryptoError) << bad;
    }
}

TEST(CryptoTest, AesCbcMatchesTheNistVectorAndPadsWithPkcs7) {
    // SP 800-38A F.2.1 (CBC-AES128, first block).
    const Bytes key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = Hex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    const Bytes cipher = engine::AesCbcEncrypt(plain, key, iv);
    ASSERT_EQ(cipher.size(), 32u);  // a whole block of padding follows a whole block
    // Only the first block is compared, because the second holds the padding that the vector does
    // not include.
    EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 16), Hex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(engine::AesCbcDecrypt(cipher, key, iv), plain);
    // 20 bytes is not a multiple of the 16-byte block.
    EXPECT_THROW(engine::AesCbcDecrypt(Bytes(cipher.begin(), cipher.begin() + 20), key, iv), engine::CryptoError);
}

TEST(CryptoTest, RsaRefusesKeysAndTextsItCannotEncrypt) {
    const Bytes modulus(128, 0xC5);
    const Bytes exponent{0x01, 0x00, 0x01};
    // This padding takes at least 11 bytes, so a 128-byte modulus leaves room for 128 - 11 = 117
    // bytes of text; 118 is the first length refused.
    EXPECT_EQ(engine::RsaEncryptPkcs1(Bytes(117, 1), modulus, exponent).size(), 128u);
    EXPECT_THROW(engine::RsaEncryptPkcs1(Bytes(118, 1), modulus, exponent), engine::CryptoError);
    // One byte of text is well within the limit, so this throw and the next come from the modulus.
    EXPECT_THROW(engine::RsaEncryptPkcs1(Bytes(1, 1), Bytes{}, exponent), engine::CryptoError);
    EXPECT_THROW(engine::RsaEncryptPkcs1(Bytes(1, 1), Bytes(128, 0), exponent), engine::CryptoError);
}

}  // namespace
