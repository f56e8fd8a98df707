#pragma once
// The publisher SDK's application-delegate base. For now it keeps what the shell hands
// it at launch (the configuration name and the launch itself) for the SDK to pick up.

#include <string>

class CVDelegate {
public:
    virtual ~CVDelegate() = default;

    // The SDK's configuration property list name and the client credentials (may be null).
    void corvaneSettingWithAuthentication(const char* configurationName, const char* clientId,
                                          const char* clientSecret);
    // The application finished launching; always true.
    virtual bool didFinishLaunchingWithOptions(const void* launchOptions);

    const std::string& ConfigurationName() const { return m_configurationName; }
    int LaunchCount() const { return m_launchCount; }

private:
    std::string m_configurationName;
    int m_launchCount = 0;
};
