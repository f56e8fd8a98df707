#pragma once
// What the dispatcher and its areas share: the modules the start-up made, the remote
// configuration, the security key and vector, and the signed-in player's identity.

#include "sdk/core/log/CorvaneLog.h"

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVChannelAvailableAPI;
class CVCommunity;
class CVKakaoAdapter;
class CVSign;
class QCMConnector;

struct CVSessionState {
    using Text = std::optional<std::string>;

    // Writes an account event when the log exists.
    void WriteEvent(const std::function<void(CorvaneLog& log)>& write) const
    {
        if (corvaneLog)
            write(*corvaneLog);
    }

    Json::Value commonCs{Json::objectValue};
    std::shared_ptr<CVSign> sign;
    std::shared_ptr<CVCommunity> community;
    std::shared_ptr<QCMConnector> pushController;
    std::shared_ptr<CVKakaoAdapter> kakaoAdapter;
    std::shared_ptr<CorvaneLog> corvaneLog;
    std::shared_ptr<CVChannelAvailableAPI> channelAvailableAPI;
    Text cryptoKey;
    Text cryptoInitVector;
    Text deviceToken;
    Json::Value launchOptions;
    // Seconds since 1970 of the last sign-in; absent while signed out.
    std::optional<double> loginDate;
    Text userKey;
    std::string nickname;
    std::string profileImage;
    std::string thumbnailImage;
    std::string introduceText;
    std::string facebookId;
    bool isFirstLaunching = false;
};
