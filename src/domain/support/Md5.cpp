/*
 * Hashes bytes with OpenSSL's one-shot EVP_Digest and spells the digest as text, the high half of
 * each byte first, so 0x0A becomes "0a".
 */
#include "domain/support/Md5.h"

#include <openssl/evp.h>

#include "platform/value/Error.h"

namespace kalvo {

std::string md5Hex(std::span<const uint8_t> bytes) {
    // Room for the largest EVP digest; length receives the size really written, 16 for MD5.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw Error("MD5 digest failed");
    static constexpr char kDigits[] = "0123456789abcdef";  // lower case, as the server writes it
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += kDigits[digest[i] >> 4];
        out += kDigits[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace kalvo
