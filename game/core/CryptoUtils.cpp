/*
 * Turns text into Base64 cipher text, AES text back into plain text, and bytes into hexadecimal
 * and back, on top of the engine's cipher functions. Text passes through GetBytesUtf8 before a
 * cipher and through GetStringUtf8 after decryption, so malformed UTF-8 is replaced in both
 * directions. Both RSA entry points end in RsaEncryptBytes, which parses the XML key anew at each
 * call. The login key setting is also defined here.
 */
#include "game/core/CryptoUtils.h"

#include <stdexcept>

#include "engine/core/ProcessReset.h"
#include "engine/text/Utf.h"
#include "game/core/ByteBuffer.h"
#include "game/core/CryptoConfig.h"
#include "game/core/TimeUtils.h"

namespace game {

std::string CryptoConfig::passPubKey{CryptoConfig::DEFAULT_PASS_PUB_KEY};

namespace {

// Puts the default back at a process reset, so a key set by a host does not carry over into the
// next run.
[[maybe_unused]] const int resetId =
    engine::RegisterProcessReset([] { CryptoConfig::passPubKey = std::string(CryptoConfig::DEFAULT_PASS_PUB_KEY); });

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The text between <name> and </name>, trimmed.
std::string_view ElementText(std::string_view xml, std::string_view name) {
    // Looks for the literal tags instead of parsing XML, so an opening tag with attributes or
    // inner spaces is not found. The first match wins. The returned view points into xml, whose
    // characters must outlive it.
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const auto start = xml.find(open);
    if (start == std::string_view::npos) throw engine::CryptoError("RSA key text has no " + std::string(name));
    const auto end = xml.find(close, start + open.size());
    if (end == std::string_view::npos) throw engine::CryptoError("RSA key text has no end of " + std::string(name));
    return Trim(xml.substr(start + open.size(), end - start - open.size()));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string RsaEncryptBytes(std::span<const uint8_t> plain, std::string_view publicKey) {
    const RsaPublicKey key = RsaPublicKey::FromXml(publicKey);
    return engine::Base64Encode(engine::RsaEncryptPkcs1(plain, key.modulus, key.exponent));
}

}  // namespace

RsaPublicKey RsaPublicKey::FromXml(std::string_view xml) {
    // The numbers are searched for inside the RSAKeyValue body only; a missing element throws from
    // ElementText, and an element that decodes to nothing throws below.
    const std::string_view body = ElementText(xml, "RSAKeyValue");
    RsaPublicKey key;
    key.modulus = engine::Base64Decode(ElementText(body, "Modulus"));
    key.exponent = engine::Base64Decode(ElementText(body, "Exponent"));
    if (key.modulus.empty() || key.exponent.empty()) throw engine::CryptoError("RSA key text has an empty number");
    return key;
}

engine::Bytes CryptoUtils::GetBytesUtf8(std::string_view value) {
    const std::string text = engine::SanitizeUtf8(value);
    return engine::Bytes(text.begin(), text.end());
}

std::string CryptoUtils::GetStringUtf8(std::span<const uint8_t> value) {
    return engine::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
}

std::string CryptoUtils::BytesToHexStr(std::span<const uint8_t> bArray) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bArray.size() * 2);
    for (uint8_t b : bArray) {
        // High four bits first: 0xAF gives A, then F.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

engine::Bytes CryptoUtils::HexStrToBytes(std::string_view hex) {
    engine::Bytes out;
    out.reserve(hex.size() / 2);
    // The bound i + 1 leaves out an unpaired last character without checking it: ABC gives the
    // single byte 0xAB.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexValue(hex[i]);
        const int low = HexValue(hex[i + 1]);
        if (high < 0 || low < 0) throw std::invalid_argument("not a hexadecimal pair at position " + std::to_string(i));
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return out;
}

std::string CryptoUtils::AESEntry(std::string_view input, std::string_view key, std::string_view iv) {
    return engine::Base64Encode(engine::AesCbcEncrypt(GetBytesUtf8(input), GetBytesUtf8(key), GetBytesUtf8(iv)));
}

std::string CryptoUtils::AESDecry(std::string_view input, std::string_view key, std::string_view iv) {
    // The exact reverse of AESEntry: Base64 off first, then the cipher, then bytes to text.
    return GetStringUtf8(engine::AesCbcDecrypt(engine::Base64Decode(input), GetBytesUtf8(key), GetBytesUtf8(iv)));
}

std::string CryptoUtils::RSAEncrypt(std::string_view input, std::string_view publicKey) {
    return RsaEncryptBytes(GetBytesUtf8(input), publicKey);
}

std::string CryptoUtils::RSAEncryptWithTimestamp(std::string_view input, std::string_view publicKey) {
    ByteBuffer buffer;
    // The timestamp must come first, and it takes 8 bytes of the room for the text. PKCS#1 v1.5
    // padding needs at least 11 bytes, so a 1024-bit key (128 bytes) holds 117 plain bytes, of
    // which 109 are left for input.
    buffer.WriteLong(TimeUtils::GetTimeStamp());
    buffer.WriteBytes(GetBytesUtf8(input));
    return RsaEncryptBytes(buffer.ToBytes(), publicKey);
}

}  // namespace game
