/*
 * Runs the RSA, AES, hexadecimal and UTF-8 helpers for real, with OpenSSL as the other side. The
 * RSA tests share one key pair, made on first use: they encrypt with its XML public half and
 * decrypt with the private half to see the plaintext bytes. The AES tests compare with fixed
 * cipher texts, then encrypt and decrypt again with three key sizes. Refused input is expected as
 * engine::CryptoError from RSA and AES, but as std::invalid_argument from the hexadecimal parser.
 * Tests that need the time stamp keep a HeadlessHost alive around the calls.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/Crypto.h"
#include "game/core/CryptoConfig.h"
#include "game/core/CryptoUtils.h"
#include "tests/support/HeadlessHost.h"

using engine::Bytes;
using game::CryptoUtils;
using testing::ElementsAre;

namespace {

// A fresh 1024-bit key pair: the private half decrypts, the public half in the XML form that
// the login uses.
class TestKey {
public:
    TestKey() {
        // The key size fixes the lengths expected below: a 128-byte modulus gives 128-byte cipher
        // texts, and Base64 turns those into 43 groups of four, 172 characters.
        key = EVP_RSA_gen(1024);
        if (!key) throw std::runtime_error("key generation failed");
        xml = "<RSAKeyValue><Modulus>" + engine::Base64Encode(Number(OSSL_PKEY_PARAM_RSA_N)) + "</Modulus><Exponent>" +
              engine::Base64Encode(Number(OSSL_PKEY_PARAM_RSA_E)) + "</Exponent></RSAKeyValue>";
    }
    ~TestKey() { EVP_PKEY_free(key); }

    // Gives back an empty vector when a step reports failure, so the caller's comparison fails
    // instead of reading half-filled bytes.
    Bytes Decrypt(const std::string& base64) const {
        const Bytes cipher = engine::Base64Decode(base64);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
        size_t length = 0;
        Bytes out;
        if (EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_decrypt(ctx, nullptr, &length, cipher.data(), cipher.size()) == 1) {
            // The call with a null buffer only reports an upper bound for the size. The second
            // call sets length to the true size, so the buffer is then cut down to it.
            out.resize(length);
            if (EVP_PKEY_decrypt(ctx, out.data(), &length, cipher.data(), cipher.size()) == 1)
                out.resize(length);
            else
                out.clear();
        }
        EVP_PKEY_CTX_free(ctx);
        return out;
    }

    std::string xml;

private:
    Bytes Number(const char* name) const {
        // Starting from null makes OpenSSL allocate the number, which is why it is freed below.
        // The bytes come out big-endian without leading zeros, as the XML form needs them.
        BIGNUM* bn = nullptr;
        EVP_PKEY_get_bn_param(key, name, &bn);
        Bytes out(static_cast<size_t>(BN_num_bytes(bn)));
        BN_bn2bin(bn, out.data());
        BN_free(bn);
        return out;
    }
    EVP_PKEY* key = nullptr;
};

// The static local is built once, by the first test that asks, so key generation is paid for a
// single time per process.
const TestKey& Key() {
    static TestKey key;
    return key;
}

TEST(CryptoUtilsTest, TheLoginPlaintextIsTheBigEndianStampFollowedByTheUtf8Password) {
    // The fixed clock makes the stamp predictable: 1700000000000 ms is 0x0000018BCFE56800, the
    // first eight bytes expected below. The last three are "abc".
    testsupport::HeadlessHost host({.startUtcMs = 1700000000000});
    const std::string first = CryptoUtils::RSAEncryptWithTimestamp("abc", Key().xml);
    EXPECT_EQ(first.size(), 172u);
    EXPECT_THAT(Key().Decrypt(first), ElementsAre(0x00, 0x00, 0x01, 0x8B, 0xCF, 0xE5, 0x68, 0x00, 0x61, 0x62, 0x63));

    // Random padding: the same input encrypts differently, to the same length.
    const std::string second = CryptoUtils::RSAEncryptWithTimestamp("abc", Key().xml);
    EXPECT_NE(first, second);
    EXPECT_EQ(second.size(), first.size());

    // RSAEncrypt puts no stamp in front, so the plaintext is the password's UTF-8 bytes alone.
    const Bytes plain = Key().Decrypt(CryptoUtils::RSAEncrypt("密码", Key().xml));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), "密码");
}

TEST(CryptoUtilsTest, APasswordLongerThanTheModulusAllowsFailsToEncrypt) {
    testsupport::HeadlessHost host;
    // PKCS#1 v1.5 padding takes at least 11 of the 128 bytes, leaving 117. The stamp uses 8, so
    // 109 password bytes just fit and 110 do not.
    EXPECT_NO_THROW(CryptoUtils::RSAEncryptWithTimestamp(std::string(109, 'p'), Key().xml));
    EXPECT_THROW(CryptoUtils::RSAEncryptWithTimestamp(std::string(110, 'p'), Key().xml), engine::CryptoError);
    // UTF-8 bytes count, not characters: 37 three-byte characters are 111 bytes.
    std::string wide;
    for (int i = 0; i < 37; ++i) wide += "码";
    // 111 bytes plus the stamp make 119, over the limit of 117. A check that counted characters
    // would see 45 and let it pass.
    EXPECT_THROW(CryptoUtils::RSAEncryptWithTimestamp(wide, Key().xml), engine::CryptoError);
}

TEST(CryptoUtilsTest, KeyTextsThatAreNotAnRsaKeyValueAreRefused) {
    // In order: empty text, no XML, no exponent, a modulus that is not Base64, an empty modulus,
    // and both numbers without the enclosing element.
    for (const char* bad : {"", "not xml", "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>",
                            "<RSAKeyValue><Modulus>@@@@</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<RSAKeyValue><Modulus></Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
                            "<Modulus>AQAB</Modulus><Exponent>AQAB</Exponent>"}) {
        EXPECT_THROW(CryptoUtils::RSAEncrypt("x", bad), engine::CryptoError) << bad;
    }
}

TEST(CryptoUtilsTest, TheBuiltInLoginKeyIsA1024BitKeyAndASetting) {
    const auto key = game::RsaPublicKey::FromXml(game::CryptoConfig::passPubKey);
    EXPECT_EQ(key.modulus.size(), 128u);
    EXPECT_THAT(key.exponent, ElementsAre(0x01, 0x00, 0x01));
    // 243 is the length of the bare form that TestKey builds too: 67 characters of tags, 172 for
    // the modulus and 4 for the exponent.
    EXPECT_EQ(game::CryptoConfig::DEFAULT_PASS_PUB_KEY.size(), 243u);
    EXPECT_EQ(CryptoUtils::RSAEncrypt("x", game::CryptoConfig::passPubKey).size(), 172u);
}

TEST(CryptoUtilsTest, AesCbcWithTextKeysMatchesTheStandardAndRoundTrips) {
    // Reference values from an independent AES-CBC/PKCS#7 implementation.
    EXPECT_EQ(CryptoUtils::AESEntry("hello", "0123456789abcdef", "fedcba9876543210"), "e+3OsGVfOJQQaXifNkYgkQ==");
    // PKCS#7 pads even an empty text with a whole block, so the result is 16 bytes, or 24 Base64
    // characters, and not empty.
    EXPECT_EQ(CryptoUtils::AESEntry("", "0123456789abcdef", "fedcba9876543210"), "PEks7dlUzDg/PT7pPnKEhA==");
    EXPECT_EQ(CryptoUtils::AESEntry("登录密码", "0123456789abcdef0123456789abcdef", "fedcba9876543210"),
              "fuOKaQCVGca0En/ujPX66Q==");

    // The 16-byte text is the edge case: it fills a block exactly and so gains a second one that
    // is all padding.
    for (const std::string& text : {std::string(), std::string("x"), std::string(16, 'b'), std::string("密码 and more, 长一点的文本")}) {
        // Keys of 16, 24 and 32 bytes select AES-128, AES-192 and AES-256. The vector stays at 16
        // bytes, the block size.
        for (const char* key : {"0123456789abcdef", "0123456789abcdef01234567", "0123456789abcdef0123456789abcdef"}) {
            const std::string cipher = CryptoUtils::AESEntry(text, key, "fedcba9876543210");
            EXPECT_EQ(CryptoUtils::AESDecry(cipher, key, "fedcba9876543210"), text);
        }
    }
}

TEST(CryptoUtilsTest, AesRefusesWrongKeysVectorsAndCipherTexts) {
    EXPECT_THROW(CryptoUtils::AESEntry("x", "short key", "fedcba9876543210"), engine::CryptoError);
    EXPECT_THROW(CryptoUtils::AESEntry("x", "0123456789abcdef", "short iv"), engine::CryptoError);
    EXPECT_THROW(CryptoUtils::AESDecry("not base64!", "0123456789abcdef", "fedcba9876543210"), engine::CryptoError);
    EXPECT_THROW(CryptoUtils::AESDecry("aGVsbG8=", "0123456789abcdef", "fedcba9876543210"), engine::CryptoError);  // 5 bytes
    // The right length under the wrong key: the padding check fails.
    EXPECT_THROW(CryptoUtils::AESDecry("e+3OsGVfOJQQaXifNkYgkQ==", "fedcba9876543210", "fedcba9876543210"), engine::CryptoError);
}

TEST(CryptoUtilsTest, HexadecimalAndUtf8Conversions) {
    EXPECT_EQ(CryptoUtils::BytesToHexStr(Bytes{0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(CryptoUtils::BytesToHexStr(Bytes{}), "");
    EXPECT_THAT(CryptoUtils::HexStrToBytes("0aff"), ElementsAre(0x0A, 0xFF));
    EXPECT_THAT(CryptoUtils::HexStrToBytes("0AFF"), ElementsAre(0x0A, 0xFF));
    // A last digit without a partner is dropped, not refused.
    EXPECT_THAT(CryptoUtils::HexStrToBytes("ABC"), ElementsAre(0xAB));
    EXPECT_TRUE(CryptoUtils::HexStrToBytes("").empty());
    EXPECT_THROW(CryptoUtils::HexStrToBytes("0G"), std::invalid_argument);
    EXPECT_THAT(CryptoUtils::GetBytesUtf8("é"), ElementsAre(0xC3, 0xA9));
    // 0xFF cannot occur in UTF-8 and is replaced by U+FFFD, the bytes EF BF BD. The literal is
    // split because the hexadecimal escape would otherwise take in the "b".
    EXPECT_EQ(CryptoUtils::GetStringUtf8(Bytes{0x61, 0xFF, 0x62}),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
