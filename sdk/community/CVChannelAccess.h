#pragma once
// Access to an outside channel for the community client; Facebook (code "1") is the only
// channel served, every other code is refused without reaching the channel. Reads the
// signed-in Facebook user and the friends with FQL queries into CVChannelUser records,
// and shows the app-request and feed dialogs, turning their outcome into a CVResult and
// the parameters Facebook returned. Made for one operation; a started dialog keeps the
// object alive until it ends. Main thread.

#include "sdk/community/CVChannelUser.h"

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CVResult;

class CVChannelAccess : public std::enable_shared_from_this<CVChannelAccess> {
  public:
    using Text = std::optional<std::string>;
    // Whether the query ran (the record may still be absent), and the record.
    using UserCompletion = std::function<void(bool success, const std::shared_ptr<CVChannelUser>& user)>;
    using BuddyListCompletion = std::function<void(bool success, const std::optional<CVChannelUserList>& users)>;
    using ResultCompletion = std::function<void(const std::shared_ptr<CVResult>& result)>;
    // The result and, for a completed dialog, the parameters it returned (null otherwise).
    using DialogCompletion = std::function<void(const std::shared_ptr<CVResult>& result, const Json::Value& params)>;

    // The execute types.
    static constexpr int kExecuteAppRequest = 0;
    static constexpr int kExecuteFeed = 1;

    static std::shared_ptr<CVChannelAccess> initWithChannelCode(const Text& channelCode);

    const Text& channelCode() const { return m_channelCode; }

    // The signed-in channel user, with the given platform key as its userKey.
    void getChannelUser_completion(const Text& userKey, UserCompletion completion);
    void getFacebookUser_completion(const Text& userKey, UserCompletion completion);
    // The channel user's friends in the channel's order.
    void getChannelBuddyList(BuddyListCompletion completion);
    void getFacebookBuddyList(BuddyListCompletion completion);

    // Type 0: the app-request dialog with the extra's "title" and "message"; type 1: the
    // feed dialog; any other type starts nothing and never completes. The channel code
    // argument is not consulted: the object's own code decides.
    void execute_parameters_extra_channelCode_completion(int type, const Json::Value& parameters,
                                                         const Json::Value& extra, const Text& channelCode,
                                                         ResultCompletion completion);
    void execute_parameters_extraInfos_channelCode_completion(int type, const Json::Value& parameters,
                                                              const Json::Value& extra, const Text& channelCode,
                                                              DialogCompletion completion);
    // The app-request dialog: (0, the "request" id) and the parameters when it completes
    // with one.
    void sendMessageFacebook_title_message_completion(const Json::Value& parameters, const Text& title,
                                                      const Text& message, DialogCompletion completion);
    // The feed dialog: (0, the "post_id") and the parameters when it completes with one.
    void shareSnsFacebook_completion(const Json::Value& parameters, DialogCompletion completion);

    // "a=1&b=%41" as {"a": "1", "b": "A"}: keys as written, values with their percent
    // escapes replaced (kept as they stand when they do not decode to UTF-8); a piece
    // without "=" is skipped, a later key wins, text after a second "=" is ignored.
    Json::Value parseURLParams(const Text& query) const;

  private:
    explicit CVChannelAccess(const Text& channelCode);

    bool IsFacebook() const;

    Text m_channelCode;
};
