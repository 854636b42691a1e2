/*
 * Makes a test CA and a server certificate with OpenSSL, keeps them as PEM files and reuses them
 * while they still fit together. LoadOrCreate asks StillUsable about the folder's files and falls
 * back to Create, which generates both keys, signs the server certificate with the CA key and
 * writes the results. The helpers signal failure with a null, empty or false result, which Create
 * turns into a log line and nullopt.
 */
#include "standin/TestCertificates.h"

#include <fcntl.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace standin {
namespace {

constexpr long kValidBeforeNowSeconds = 60L * 60L;  // tolerates a clock that is a little behind
// Counted from now rather than from the backdated start, so the whole validity period is 30 days
// and one hour.
constexpr long kValidDays = 30;
constexpr long kMinimumRemainingSeconds = 24L * 60L * 60L;

// These deleters let unique_ptr release the OpenSSL objects on every early return below.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioDeleter {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;
using BioPtr = std::unique_ptr<BIO, BioDeleter>;

std::string OpenSslError() {
    std::string text;
    // Each ERR_get_error call removes the oldest entry from the thread's queue, so this loop
    // empties it and joins the messages oldest first.
    while (unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        if (!text.empty()) text += "; ";
        text += buffer;
    }
    return text.empty() ? "unknown error" : text;
}

std::optional<CertificatePaths> Fail(std::string_view what) {
    engine::Log::Error("Test certificates: " + std::string(what) + ": " + OpenSslError());
    return std::nullopt;
}

KeyPtr NewKey() {
    return KeyPtr(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // No configuration database is used; the extension values come from the string and the two
    // certificates in the context. "hash" is computed from the subject's public key, so the key
    // must be set before this is called.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding worked; -1
    // appends it at the end.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool SetRandomSerial(X509* cert) {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return false;
    // Clearing the top bit turns 0xF3 into 0x73, for example, and lets the serial fit in 16 DER
    // bytes without a leading zero byte.
    bytes[0] &= 0x7f;  // positive
    BIGNUM* number = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!number) return false;
    // Passing the certificate's own serial field makes OpenSSL fill it in place, so nothing new
    // has to be freed.
    const bool ok = BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert)) != nullptr;
    BN_free(number);
    return ok;
}

// A certificate for `key` named `commonName`, signed by issuerKey; a null issuer makes it self-signed.
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool isCa) {
    CertPtr cert(X509_new());
    if (!cert) return nullptr;
    X509* c = cert.get();
    // X.509 versions are numbered from zero: 2 means version 3, which extensions require.
    if (X509_set_version(c, 2) != 1 || !SetRandomSerial(c)) return nullptr;
    if (!X509_gmtime_adj(X509_getm_notBefore(c), -kValidBeforeNowSeconds)) return nullptr;
    if (!X509_gmtime_adj(X509_getm_notAfter(c), kValidDays * 24L * 60L * 60L)) return nullptr;
    if (X509_set_pubkey(c, key) != 1) return nullptr;
    X509_NAME* name = X509_get_subject_name(c);
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Stand-in"), -1, -1, 0) != 1 ||
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0) != 1)
        return nullptr;
    // A self-signed certificate is its own signer, so the subject name has to be complete before
    // it is copied as the issuer name.
    X509* signer = issuer ? issuer : c;
    if (X509_set_issuer_name(c, X509_get_subject_name(signer)) != 1) return nullptr;

    // The subject key identifier goes first: in the self-signed case the authority key identifier
    // is read from this same certificate, and "always" makes a missing one an error.
    bool ok = AddExtension(c, signer, NID_subject_key_identifier, "hash");
    ok = ok && AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        // A path length of 0 lets this CA sign server certificates but no further CA beneath it.
        ok = ok && AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        ok = ok && AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && AddExtension(c, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // Clients match the host they connect to against these names, and an address needs an IP
        // entry, so both ways of reaching the loopback server are listed.
        ok = ok && AddExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    if (!ok) return nullptr;
    // Signing comes last because the signature covers every field and extension set above.
    // X509_sign returns the signature's size, so zero or less means failure.
    if (X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) <= 0) return nullptr;
    return cert;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // The pointer refers to the BIO's own buffer, so the text is copied before the BIO is freed.
    // No data gives an empty string, which Create treats as an encoding failure.
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::string CertificatePem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
    return BioText(bio.get());
}

std::string KeyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher or passphrase is given, so the key is written unencrypted and the file's
    // permissions are what protect it.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return BioText(bio.get());
}

// The private key goes through a temporary file created owner-only, so it is never readable by others,
// not even for a moment, and then replaces the target in one rename.
bool WritePrivateFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    // A leftover temporary file was just removed, and O_EXCL insists on creating a new one, so
    // mode 0600 applies from the start instead of an old file's mode being kept.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        // write may accept fewer bytes than asked, so each round continues at the offset reached;
        // an error or zero ends the loop and shows up as a short count.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The contents are flushed to disk before the rename puts them in the target's place.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

CertificatePaths PathsIn(const std::string& folder) {
    // "certs" and "certs/" both give "certs/ca.pem"; an empty folder gives names relative to the
    // working directory.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    return {base + "ca.pem", base + "server.pem", base + "server-key.pem"};
}

CertPtr ReadCertificate(const std::string& path) {
    BioPtr bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return nullptr;
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

KeyPtr ReadKey(const std::string& path) {
    BioPtr bio(BIO_new_file(path.c_str(), "r"));
    if (!bio) return nullptr;
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

bool StillUsable(const CertificatePaths& paths) {
    CertPtr ca = ReadCertificate(paths.caCertificateFile);
    CertPtr server = ReadCertificate(paths.serverCertificateFile);
    KeyPtr key = ReadKey(paths.serverKeyFile);
    // A missing or unparsable file counts as unusable, which is the normal path on a first run.
    if (!ca || !server || !key) return false;
    // The key is borrowed from the CA certificate and must not be freed. X509_verify checks the
    // signature only; the dates are compared below.
    EVP_PKEY* caKey = X509_get0_pubkey(ca.get());
    if (!caKey || X509_verify(server.get(), caKey) != 1) return false;
    if (X509_check_private_key(server.get(), key.get()) != 1) return false;
    const std::time_t now = std::time(nullptr);
    std::time_t soon = now + kMinimumRemainingSeconds;
    // X509_cmp_time returns 0 on error, so the strict comparisons also reject unreadable dates. A
    // null time means now: 23 hours left fails, 25 hours passes.
    return X509_cmp_time(X509_get0_notBefore(server.get()), nullptr) < 0 &&
           X509_cmp_time(X509_get0_notAfter(server.get()), &soon) > 0;
}

}  // namespace

std::optional<CertificatePaths> TestCertificates::Create(const std::string& folder) {
    if (!engine::Files::CreateDirectories(folder)) {
        engine::Log::Error("Test certificates: cannot create the folder " + folder);
        return std::nullopt;
    }
    KeyPtr caKey = NewKey();
    if (!caKey) return Fail("CA key");
    CertPtr ca = MakeCertificate(caKey.get(), "Stand-in Test CA", nullptr, nullptr, true);
    if (!ca) return Fail("CA certificate");
    KeyPtr serverKey = NewKey();
    if (!serverKey) return Fail("server key");
    CertPtr server = MakeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), false);
    if (!server) return Fail("server certificate");

    const CertificatePaths paths = PathsIn(folder);
    const std::string caPem = CertificatePem(ca.get());
    const std::string serverPem = CertificatePem(server.get());
    const std::string keyPem = KeyPem(serverKey.get());
    if (caPem.empty() || serverPem.empty() || keyPem.empty()) return Fail("PEM encoding");
    // The first failure stops the rest. A set replaced only in part no longer matches (new key
    // with old certificate, or new certificate with old CA), so StillUsable rejects it and the
    // next LoadOrCreate starts afresh.
    if (!WritePrivateFile(paths.serverKeyFile, keyPem) ||
        !engine::Files::WriteAllTextAtomic(paths.serverCertificateFile, serverPem) ||
        !engine::Files::WriteAllTextAtomic(paths.caCertificateFile, caPem)) {
        engine::Log::Error("Test certificates: cannot write the files in " + folder);
        return std::nullopt;
    }
    return paths;
}

std::optional<CertificatePaths> TestCertificates::LoadOrCreate(const std::string& folder) {
    const CertificatePaths paths = PathsIn(folder);
    if (StillUsable(paths)) return paths;
    // Failed reads in StillUsable leave entries in OpenSSL's error queue; clearing them keeps a
    // later Fail message to errors from Create.
    ERR_clear_error();
    return Create(folder);
}

}  // namespace standin
