#pragma once
// One account on an outside channel (Facebook): the channel's id for the person, the
// publisher-platform key behind it and the profile the channel reports. A new one has
// empty keys and an empty profile. A plain record; main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVProfile;

class CVChannelUser {
  public:
    using Text = std::optional<std::string>;

    static std::shared_ptr<CVChannelUser> init();
    CVChannelUser();

    const Text& userKey() const { return m_userKey; }
    void setUserKey(const Text& value) { m_userKey = value; }
    const Text& channelUserKey() const { return m_channelUserKey; }
    void setChannelUserKey(const Text& value) { m_channelUserKey = value; }
    const std::shared_ptr<CVProfile>& profile() const { return m_profile; }
    void setProfile(const std::shared_ptr<CVProfile>& value) { m_profile = value; }

    // "<CVChannelUser : userKey(...), channelUserKey(...), profile(...)>".
    std::string description() const;
    // "UserKey: ...", "ChannelUserKey: ..." and the profile's lines, only while useLog is on.
    void print() const;

  private:
    Text m_userKey;
    Text m_channelUserKey;
    std::shared_ptr<CVProfile> m_profile;
};

using CVChannelUserList = std::vector<std::shared_ptr<CVChannelUser>>;
