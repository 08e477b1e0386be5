/*
 * Wraps OpenSSL for AES in CBC mode, Base64, and RSA public-key encryption with PKCS #1 v1.5
 * padding. The functions share no state of their own; each checks its sizes first, partly because
 * OpenSSL takes many lengths as int, and then runs the library calls in their required order.
 * OpenSSL handles sit in unique_ptrs, so a throw at any step releases what was made before it.
 * Library failures go through one helper that turns OpenSSL's error queue into a CryptoError.
 */
#include "engine/text/Crypto.h"

#include <cstdint>
#include <memory>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const char* what) {
    // This takes the oldest queued error, and the rest are cleared so that they cannot surface in
    // a later, unrelated failure. A code of 0 means the queue was empty, and the message is then
    // `what` alone.
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = what;
    if (code) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += ": ";
        text += buffer;
    }
    throw CryptoError(text);
}

// The free function is a template argument, so the deleter carries no state and each handle type
// is tied to its matching free call.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Pkey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBld = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

const EVP_CIPHER* AesCbcFor(size_t keyLength) {
    switch (keyLength) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw CryptoError("AES key must be 16, 24 or 32 bytes");
    }
}

Bytes AesCbc(std::span<const uint8_t> input, std::span<const uint8_t> key, std::span<const uint8_t> iv, bool encrypt) {
    const EVP_CIPHER* cipher = AesCbcFor(key.size());
    if (iv.size() != 16) throw CryptoError("AES initialisation vector must be 16 bytes");
    // Empty cipher text passes this test but fails at the final step, since padded cipher text has
    // at least one block.
    if (!encrypt && input.size() % 16 != 0) throw CryptoError("AES cipher text is not a whole number of blocks");
    // The margin keeps the length plus a padding block within int.
    if (input.size() > static_cast<size_t>(INT32_MAX - 32)) throw CryptoError("AES input too long");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) Fail("AES context");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) Fail("AES init");
    // Padding adds 1 to 16 bytes: 20 bytes of input become 32, and 32 become 48. One extra block
    // is therefore always enough.
    Bytes out(input.size() + 16);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        Fail("AES update");
    int last = 0;
    // Encrypting, this writes the padded last block; decrypting, it checks and strips the padding.
    // For 20 bytes of plain text the update writes 16 and this step another 16.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
        Fail(encrypt ? "AES final block" : "AES padding is wrong");
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> data) {
    if (data.empty()) return {};
    if (data.size() > static_cast<size_t>(INT32_MAX / 4 * 3 - 3)) throw CryptoError("Base64 input too long");
    // The extra byte takes the terminating NUL that EVP_EncodeBlock writes but leaves out of its
    // count. For 5 bytes the buffer is 9 long and is cut to 8.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
    if (n < 0) Fail("Base64 encode");
    out.resize(static_cast<size_t>(n));
    return out;
}

Bytes Base64Decode(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    if (text.size() > static_cast<size_t>(INT32_MAX)) throw CryptoError("Base64 text too long");
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // '=' is not in the alphabet, so padding anywhere but the end is rejected: in "AB=C" one '='
    // is counted, yet the loop still meets it at index 2. EVP_DecodeBlock trims white space at the
    // ends by itself, which would upset the length arithmetic below if it got through.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) throw CryptoError("Base64 text holds a character outside the alphabet");
    }
    // "QUI=" decodes to 3 bytes, and taking off its one '=' leaves 2.
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) Fail("Base64 decode");
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

Bytes AesCbcEncrypt(std::span<const uint8_t> plain, std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    return AesCbc(plain, key, iv, true);
}

Bytes AesCbcDecrypt(std::span<const uint8_t> cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    return AesCbc(cipher, key, iv, false);
}

Bytes RsaEncryptPkcs1(std::span<const uint8_t> plain, std::span<const uint8_t> modulus, std::span<const uint8_t> exponent) {
    if (modulus.empty() || exponent.empty()) throw CryptoError("RSA key needs a modulus and an exponent");
    // The limit of 2048 bytes is a 16384-bit modulus, and it keeps the int casts below in range.
    if (modulus.size() > 2048 || exponent.size() > 2048) throw CryptoError("RSA key too large");
    Bignum n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    Bignum e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    if (!n || !e) Fail("RSA key numbers");
    if (BN_is_zero(n.get()) || BN_is_zero(e.get())) throw CryptoError("RSA key holds a zero modulus or exponent");
    // Counted from the number, not the span, so leading zero bytes do not raise the limit: 257
    // bytes with a zero in front count as 256 and allow 245 bytes of plain text.
    const size_t modulusBytes = static_cast<size_t>(BN_num_bytes(n.get()));
    if (plain.size() + 11 > modulusBytes) throw CryptoError("RSA plain text longer than the modulus allows");

    ParamBld builder(OSSL_PARAM_BLD_new());
    // The builder only refers to the numbers until OSSL_PARAM_BLD_to_param copies them, so `n` and
    // `e` must live at least that long.
    if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        Fail("RSA key parameters");
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    if (!params) Fail("RSA key parameters");
    PkeyCtx fromData(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!fromData || EVP_PKEY_fromdata_init(fromData.get()) != 1) Fail("RSA key");
    // Must start as null so that EVP_PKEY_fromdata allocates a new key, which `key` then owns.
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_fromdata(fromData.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) Fail("RSA key");
    Pkey key(raw);

    PkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1)
        Fail("RSA encrypt init");
    size_t length = 0;
    // With a null output this call only reports the largest possible size; the second call
    // encrypts and sets the actual length. The padding contains random bytes, so equal plain texts
    // give different results.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, plain.data(), plain.size()) != 1) Fail("RSA encrypt");
    Bytes out(length);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, plain.data(), plain.size()) != 1) Fail("RSA encrypt");
    out.resize(length);
    return out;
}

}  // namespace engine
