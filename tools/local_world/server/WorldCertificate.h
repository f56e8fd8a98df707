#pragma once
// The local world's TLS certificate in its own folder (0700): made on the first start,
// self-signed for 127.0.0.1 and localhost, with its key readable by the owner only (0600);
// kept on later starts. Clients trust it through their CA file setting.

#include <string>

namespace localworld {

class WorldCertificate {
  public:
    explicit WorldCertificate(std::string folder);

    // Makes the folder and the certificate when either file is missing; false with the reason.
    bool Ensure(std::string* error) const;
    std::string CertificatePath() const;
    std::string KeyPath() const;

  private:
    std::string m_folder;
};

} // namespace localworld
