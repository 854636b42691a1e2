/*
 * Wraps an OpenSSL digest context for SHA-256. The constructor creates and starts the context,
 * Update feeds it, and Finish reads the digest and restarts it so that the object can hash again.
 * The static Hash functions run that sequence on a temporary object. OpenSSL failures become
 * std::runtime_error.
 */
#include "engine/crypto/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {
namespace {

EVP_MD_CTX* Context(void* context) {
    return static_cast<EVP_MD_CTX*>(context);
}

}  // namespace

Sha256::Sha256() {
    context_ = EVP_MD_CTX_new();
    if (!context_) throw std::runtime_error("SHA-256: cannot create a digest context");
    // The destructor does not run for an object whose constructor throws, so the context has to be
    // freed here.
    try {
        Start();
    } catch (...) {
        EVP_MD_CTX_free(Context(context_));
        throw;
    }
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(Context(context_));
}

void Sha256::Start() {
    if (EVP_DigestInit_ex(Context(context_), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256: cannot start the digest");
}

void Sha256::Update(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    if (EVP_DigestUpdate(Context(context_), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("SHA-256: digest update failed");
}

void Sha256::Update(std::string_view bytes) {
    Update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Sha256::Digest Sha256::Finish() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(Context(context_), digest.data(), &length) != 1 || length != DigestSize)
        throw std::runtime_error("SHA-256: digest final failed");
    // A finalized context takes no more data until it is initialized again. If this throws, the
    // finished digest is lost to the caller.
    Start();
    return digest;
}

Sha256::Digest Sha256::Hash(std::span<const std::uint8_t> bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.Finish();
}

Sha256::Digest Sha256::Hash(std::string_view bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.Finish();
}

std::string Sha256::ToHex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(DigestSize * 2);
    for (std::uint8_t b : digest) {
        // High half first, so 0x0f becomes "0f" and every byte gives two digits.
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0f];
    }
    return text;
}

std::string Sha256::HashHex(std::string_view bytes) {
    return ToHex(Hash(bytes));
}

}  // namespace engine
