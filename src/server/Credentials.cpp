#include "server/Credentials.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>
#include <vector>

namespace arc::server {

namespace {
constexpr const char* PAIRING_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";  // 31 characters
constexpr size_t PAIRING_LENGTH = 8;

std::string Hex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::vector<unsigned char> RandomBytes(size_t n) {
    std::vector<unsigned char> bytes(n);
    if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) throw std::runtime_error("no random bytes from the system");
    return bytes;
}
}  // namespace

std::string RandomHex(size_t bytes) {
    const auto random = RandomBytes(bytes);
    return Hex(random.data(), random.size());
}

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length);
}

bool SameSecret(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string NewPairingCode() {
    const std::string alphabet = PAIRING_ALPHABET;
    std::string code;
    // Rejection sampling keeps every character equally likely.
    while (code.size() < PAIRING_LENGTH)
        for (unsigned char b : RandomBytes(16))
            if (b < 248 && code.size() < PAIRING_LENGTH) code += alphabet[b % alphabet.size()];
    return code;
}

std::string NormalizePairingCode(const std::string& typed) {
    if (typed.size() > 32) return "";
    const std::string alphabet = PAIRING_ALPHABET;
    std::string code;
    for (const char c : typed) {
        if (c == '-' || c == ' ') continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (alphabet.find(upper) == std::string::npos) return "";
        code += upper;
    }
    return code.size() == PAIRING_LENGTH ? code : "";
}

}  // namespace arc::server
