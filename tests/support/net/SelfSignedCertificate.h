#pragma once
// A self-signed certificate that is its own CA, made with OpenSSL: an EC P-256 key, valid
// from an hour ago for the given days, for the given subject alternative names
// ("DNS:localhost,IP:127.0.0.1"). Both are written as PEM files, the key readable by its
// owner only (0600).

#include <string>

namespace testsupport {

class SelfSignedCertificate {
  public:
    struct Subject {
        std::string commonName;
        std::string alternativeNames;
        int validDays = 1;
    };

    // False with the reason when OpenSSL or a write fails.
    static bool Write(const Subject& subject, const std::string& certificatePath, const std::string& keyPath,
                      std::string* error);
};

} // namespace testsupport
