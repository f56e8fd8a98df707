/*
 * Keeps a certificate and its key as two files in a private folder, writing them when needed.
 * Ensure prepares the folder first, then looks for the files; the paths are plain joins and
 * promise nothing about the files until Ensure has returned true.
 */
#include "tools/local_world/server/WorldCertificate.h"

#include "tests/support/net/SelfSignedCertificate.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr int kValidDays = 3650;

bool MakePrivateFolder(const std::string& folder, std::string* error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The mode is set on a folder that already existed as well, since create_directories reports
    // no failure for one.
    if (failure || ::chmod(folder.c_str(), 0700) != 0) {
        if (error)
            *error = "cannot make the private folder " + folder;
        return false;
    }
    return true;
}

} // namespace

namespace localworld {

WorldCertificate::WorldCertificate(std::string folder) : m_folder(std::move(folder)) {}

bool WorldCertificate::Ensure(std::string* error) const
{
    if (!MakePrivateFolder(m_folder, error))
        return false;
    std::error_code failure;
    // Both must be there, as a certificate fits only its own key: if one is missing, both are
    // written anew. Their content is not looked at, and a lookup that fails counts as missing.
    if (std::filesystem::is_regular_file(CertificatePath(), failure) &&
        std::filesystem::is_regular_file(KeyPath(), failure))
        return true;
    const testsupport::SelfSignedCertificate::Subject subject{"local_world", "IP:127.0.0.1,DNS:localhost", kValidDays};
    return testsupport::SelfSignedCertificate::Write(subject, CertificatePath(), KeyPath(), error);
}

std::string WorldCertificate::CertificatePath() const
{
    return m_folder + "/certificate.pem";
}

std::string WorldCertificate::KeyPath() const
{
    return m_folder + "/key.pem";
}

} // namespace localworld
