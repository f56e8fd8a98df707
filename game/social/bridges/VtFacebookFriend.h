#pragma once
// One Facebook user as the Facebook bridge reports it: display name, user id as decimal
// text and the small square picture's address. A null text leaves a field unchanged.

#include <string>

class VtFacebookFriend {
  public:
    void SetName(const char* name);
    void SetUid(const char* uid);
    void SetPictureUrl(const char* url);

    // "" while unset.
    const char* GetName() const { return m_name.c_str(); }
    const char* GetUid() const { return m_uid.c_str(); }
    const char* GetPictureUrl() const { return m_pictureUrl.c_str(); }

  private:
    std::string m_name;
    std::string m_uid;
    std::string m_pictureUrl;
};
