/*
 * Hashes a byte string in one pass through OpenSSL's EVP interface and spells the digest in
 * hexadecimal, throwing if a step fails.
 */
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "runtime/net/Net.h"

namespace rt {

std::string md5Hex(std::string_view bytes) {
    // The deleter frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw std::runtime_error("MD5 is not available from OpenSSL");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: 0x0a gives "0a".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace rt
