#pragma once
// A self-signed certificate (its own CA) for the test host names, made with OpenSSL when
// constructed: an EC P-256 key, valid for a day, with the names "*.publisher.test",
// "publisher.test", "localhost" and 127.0.0.1. Writes the certificate and the key as PEM
// files into a fresh folder, removed with the object.

#include <string>

namespace testsupport {

class TestCertificate {
  public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::string& CertificatePath() const { return m_certificatePath; }
    const std::string& KeyPath() const { return m_keyPath; }

  private:
    std::string m_folder;
    std::string m_certificatePath;
    std::string m_keyPath;
};

} // namespace testsupport
