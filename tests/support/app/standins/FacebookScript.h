#pragma once
// Scripts the Facebook stand-in for a test: the session the test starts with, the states
// a login plays (one per main-loop turn), Graph results and errors by path, FQL rows, how
// the two dialogs end, and the calls the SDK made. Starts from an empty script and an
// empty record; leaves them so.

#include <json/value.h>

#include <string>
#include <vector>

namespace testsupport {

class FacebookScript {
  public:
    FacebookScript();
    ~FacebookScript();
    FacebookScript(const FacebookScript&) = delete;
    FacebookScript& operator=(const FacebookScript&) = delete;

    // The active session is already open with the token.
    void StartOpen(const std::string& accessToken);
    // A login opens the session with the token.
    void LoginOpens(const std::string& accessToken);
    // A login fails (or is cancelled): the session closes after a failed login.
    void LoginFails();
    void GraphResult(const std::string& path, const Json::Value& result);
    void GraphError(const std::string& path, int code, const std::string& description);
    // Every "/fql" query answers {"data": rows}.
    void FqlRows(const Json::Value& rows);
    // The "/fql" query of exactly this text answers {"data": rows}, or the error; from the
    // first such call on, an unlisted query text answers an error.
    void FqlAnswer(const std::string& query, const Json::Value& rows);
    void FqlQueryError(const std::string& query, int code, const std::string& description);
    // `count` friend rows from friend `first` on: "uid" 100000 + n as numbers, "name"
    // "Friend <n>", "pic_square" "https://graph.example/pic/<n>.jpg", "is_app_user" true
    // for every third friend (the first included).
    static Json::Value FriendRows(int count, int first = 1);

    // How the dialog of that name ("apprequests" or "feed") ends.
    void DialogError(const std::string& dialog, int code, const std::string& description);
    void DialogNotCompleted(const std::string& dialog);
    void DialogCompleted(const std::string& dialog, const std::string& resultUrl);
    // The dialog stays open: its handler is never called.
    void DialogPending(const std::string& dialog);

    // The stand-in's record: "call" or "call arguments", oldest first.
    std::vector<std::string> Calls() const;
    // App-request dialogs shown for the Facebook user of that uid.
    static size_t RequestsTo(const std::string& uid);

  private:
    void Apply();

    Json::Value m_script{Json::objectValue};
};

} // namespace testsupport
