#pragma once
// One user of the publisher platform: the platform key and a profile, both optional.
// A plain record; main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVProfile;

class CVUser {
  public:
    using Text = std::optional<std::string>;

    // A user with both fields absent.
    static std::shared_ptr<CVUser> init();

    const Text& userKey() const { return m_userKey; }
    void setUserKey(const Text& value) { m_userKey = value; }
    const std::shared_ptr<CVProfile>& profile() const { return m_profile; }
    void setProfile(const std::shared_ptr<CVProfile>& value) { m_profile = value; }

    // "<CVUser : userKey(...), profile(<the profile's description>)>".
    std::string description() const;
    // "UserKey: ..." and then the profile's lines, only while useLog is on.
    void print() const;

  private:
    Text m_userKey;
    std::shared_ptr<CVProfile> m_profile;
};

using CVUserList = std::vector<std::shared_ptr<CVUser>>;
