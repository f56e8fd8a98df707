#pragma once
// The public operations a game may call for one sign-in channel: the publisher's own
// accounts, Facebook or Kakao. Filled once at creation and never changed; names compare
// exactly, letter case included. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CVChannelAvailableAPI {
  public:
    using Text = std::optional<std::string>;

    // "kakao" gets the Kakao list, "facebook" the Facebook list, anything else (also "")
    // the publisher's; null (with a debug line) when the type is absent.
    static std::shared_ptr<CVChannelAvailableAPI> initWithAuthType(const Text& authType);

    bool isAvailable(const Text& name) const;
    const std::vector<std::string>& availableAPI() const { return m_availableAPI; }

  private:
    CVChannelAvailableAPI() = default;

    void makeAPIList(const std::string& authType);
    void addCorvaneAPI();
    void addFacebookAPI();
    void addKakaoAPI();

    std::vector<std::string> m_availableAPI;
};
