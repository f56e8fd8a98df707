#pragma once
// The dispatcher's conversions into its one user model: Kakao user dictionaries and
// Facebook channel users become new records; the publisher's users are completed in
// place.

#include "sdk/session/CVManager.h"

class CVSessionUserConversions {
  public:
    using Text = CVManager::Text;

    explicit CVSessionUserConversions(const CVManager& manager);

    std::shared_ptr<CVUser> getConvertedKakaoUser(const Json::Value& kakaoUser) const;
    CVUserList getConvertedKakaoUserList(const Json::Value& kakaoUsers) const;
    std::shared_ptr<CVUser> getConvertedFacebookUser(const CVChannelUser& channelUser) const;
    CVUserList getConvertedFacebookUserList(const std::optional<CVChannelUserList>& channelUsers) const;
    const std::shared_ptr<CVUser>& getConvertedCorvaneUser(const std::shared_ptr<CVUser>& user) const;
    const std::optional<CVUserList>& getConvertedCorvaneUserList(const std::optional<CVUserList>& users) const;

  private:
    const CVManager& m_manager;
};
