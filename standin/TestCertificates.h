#pragma once

#include <optional>
#include <string>

namespace standin {

// A throw-away certificate authority and a server certificate it signed, for the loopback stand-in:
// the server presents the server pair, and clients trust the CA file only.
struct CertificatePaths {
    std::string caCertificateFile;      // ca.pem
    std::string serverCertificateFile;  // server.pem
    std::string serverKeyFile;          // server-key.pem, readable by the owner only
};

class TestCertificates {
public:
    // Makes a new CA and a server certificate for IP 127.0.0.1 and DNS localhost, valid from an hour ago
    // for 30 days, and writes them as PEM into the folder (created when missing). The CA's private key is
    // used for signing and then dropped, so the CA can vouch for nothing else. Nullopt on failure (logged).
    static std::optional<CertificatePaths> Create(const std::string& folder);

    // Reuses the folder's files while the server certificate is valid for at least another day, so clients
    // that were given the CA file keep working across restarts; otherwise makes new ones.
    static std::optional<CertificatePaths> LoadOrCreate(const std::string& folder);
};

}  // namespace standin
