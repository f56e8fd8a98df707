#pragma once
// The publisher SDK's public interface. For now: the game-log call, which keeps each
// record it is given and sends nothing; the start-up, which succeeds; and the sign-in
// calls, which fail, as no publisher account service exists yet. Main thread only;
// completions run on a later turn of the main loop.

#include <functional>

class CVResult;

namespace Json {
class Value;
}

class MobilePlatform {
  public:
    using Completion = std::function<void(const CVResult& result)>;
    // The user key is null after a failure.
    using SignInCompletion = std::function<void(const CVResult& result, const char* userKey)>;
    using TokenCompletion = std::function<void(const CVResult& result, const char* userToken)>;

    // The record: {"I_LogDes": object, "I_LogId", "I_LogDetailId", "I_PCSeq": decimal texts}.
    static void sendGameLog(const Json::Value& record);

    static int GameLogCount();
    // The n-th record received, oldest first.
    static const Json::Value& GameLog(int n);

    // Starts the SDK with its configuration file name and the push registration id (may be
    // null). A missing completion is allowed, as for every call here.
    static void initialize_pushRegistrationId_completion(const char* configurationName,
                                                         const char* pushRegistrationId, Completion completion);
    // Signs in again with the saved session.
    static void persistedSignIn(SignInCompletion completion);
    // Signs in through the publisher's own sign-in.
    static void signIn(SignInCompletion completion);
    // Signs in through a channel ("facebook", ...).
    static void signIn_completion(const char* channel, SignInCompletion completion);
    static void getUserToken(TokenCompletion completion);
};
