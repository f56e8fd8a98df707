#pragma once
// What can be shown of a person: twelve optional texts (absent differs from empty), filled
// by the community client, the Facebook channel access and the dispatcher's conversions.
// A plain record; main thread.

#include <optional>
#include <string>

class CVProfile {
  public:
    using Text = std::optional<std::string>;

    const Text& nickname() const { return m_nickname; }
    void setNickname(const Text& value) { m_nickname = value; }
    const Text& profileImageUrl() const { return m_profileImageUrl; }
    void setProfileImageUrl(const Text& value) { m_profileImageUrl = value; }
    const Text& profileThumbnailImageUrl() const { return m_profileThumbnailImageUrl; }
    void setProfileThumbnailImageUrl(const Text& value) { m_profileThumbnailImageUrl = value; }
    const Text& aboutMe() const { return m_aboutMe; }
    void setAboutMe(const Text& value) { m_aboutMe = value; }
    const Text& phoneNumber() const { return m_phoneNumber; }
    void setPhoneNumber(const Text& value) { m_phoneNumber = value; }
    // "1" when the person plays this game, "0" when not.
    const Text& isAppUser() const { return m_isAppUser; }
    void setIsAppUser(const Text& value) { m_isAppUser = value; }
    const Text& pinId() const { return m_pinId; }
    void setPinId(const Text& value) { m_pinId = value; }
    const Text& hashedUserKey() const { return m_hashedUserKey; }
    void setHashedUserKey(const Text& value) { m_hashedUserKey = value; }
    // "true" when the person refuses game messages, "false" when not.
    const Text& messageBlocked() const { return m_messageBlocked; }
    void setMessageBlocked(const Text& value) { m_messageBlocked = value; }
    const Text& friendNickname() const { return m_friendNickname; }
    void setFriendNickname(const Text& value) { m_friendNickname = value; }
    // "true" when the friend's device runs the game, "false" when not.
    const Text& supportedDevice() const { return m_supportedDevice; }
    void setSupportedDevice(const Text& value) { m_supportedDevice = value; }
    const Text& messageUserKey() const { return m_messageUserKey; }
    void setMessageUserKey(const Text& value) { m_messageUserKey = value; }

    // "<CVProfile : nickname(...), ..., messageUserKey(...)>"; absent values as "(null)".
    std::string description() const;
    // One line per field on the platform log, only while the configuration's useLog is on.
    void print() const;

  private:
    Text m_nickname;
    Text m_profileImageUrl;
    Text m_profileThumbnailImageUrl;
    Text m_aboutMe;
    Text m_phoneNumber;
    Text m_isAppUser;
    Text m_pinId;
    Text m_hashedUserKey;
    Text m_messageBlocked;
    Text m_friendNickname;
    Text m_supportedDevice;
    Text m_messageUserKey;
};
