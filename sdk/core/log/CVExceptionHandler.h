#pragma once
// The uncaught-exception reporter. Creating it installs a terminate hook that writes the
// escaping exception and the call stack as debug lines, then hands over to the terminate
// handler that was installed before it (std::abort when there was none); the hook sends
// and stores nothing. It also keeps crash reports whose sending failed in the user
// defaults ("callStackUnreportedLog", keyed "0", "1", ...) and resends them, as game logs
// with log id 202, when the SDK starts. Main thread, except the hook.

#include <json/value.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

class CVExceptionHandler {
  public:
    using Text = std::optional<std::string>;

    // Created, and the hook installed, on first use.
    static std::shared_ptr<CVExceptionHandler> sharedExceptionHandler();

    const Text& logUrl() const { return m_logUrl; }
    void setLogUrl(const Text& logUrl) { m_logUrl = logUrl; }
    const Text& userKey() const { return m_userKey; }
    void setUserKey(const Text& userKey) { m_userKey = userKey; }
    const Text& gameCode() const { return m_gameCode; }
    void setGameCode(const Text& gameCode) { m_gameCode = gameCode; }

    // Writes the exception (null when none is in flight) and the current call stack.
    void didCatchUncaughtException(const std::exception_ptr& exception) const;
    // The record: the details (copied; empty when not a dictionary) get "Now" unless they
    // hold one, then "GameCode", "DeviceOS" 1, "TID" and "DeviceLocale".
    Json::Value makeGameLog_detailId_logDes(int logId, int detailId, const Json::Value& logDes) const;
    // Posts one report synchronously to the game-log address, its form value escaped like
    // every game log's; stores it when no response arrives.
    void sendLog(const Json::Value& content);
    // Stores one report under the smallest free key, with the current user key.
    void saveUnreporedtLog(const Json::Value& content);
    // Sends every stored report once; the store then holds those that failed again.
    void reportSavedUnreportedLog();

  private:
    CVExceptionHandler() = default;

    Text m_logUrl;
    Text m_userKey;
    Text m_gameCode;
};
