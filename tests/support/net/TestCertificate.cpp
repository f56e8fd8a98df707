/*
 * Creates a temporary folder with a self-signed certificate and its key, and deletes it again with
 * the object; the constructor throws when either step fails.
 */
#include "tests/support/net/TestCertificate.h"

#include "tests/support/net/SelfSignedCertificate.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TestCertificate::TestCertificate()
{
    // mkdtemp overwrites the X's in place, so this must be a writable array, read only after the
    // call.
    char folder[] = "/tmp/glimmerfolk-cert-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("TestCertificate: no temporary folder");
    m_folder = folder;
    m_certificatePath = m_folder + "/publisher.pem";
    m_keyPath = m_folder + "/publisher.key";
    const SelfSignedCertificate::Subject subject{
        "publisher.test", "DNS:*.publisher.test,DNS:publisher.test,DNS:localhost,IP:127.0.0.1", 1};
    std::string error;
    if (!SelfSignedCertificate::Write(subject, m_certificatePath, m_keyPath, &error))
        throw std::runtime_error("TestCertificate: " + error);
}

TestCertificate::~TestCertificate()
{
    // With an error_code, a failed removal is dropped instead of throwing out of the destructor,
    // which would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace testsupport
