/*
 * Builds one JSON script with the parts "session", "login", "graph" and "dialogs", and hands the
 * whole of it to the Facebook client after each change. Setters for different parts add up, while
 * setting the same path, query or dialog again replaces its earlier answer. The client's script
 * and call record are shared by the whole process, so two of these objects alive at once would
 * overwrite each other.
 */
#include "tests/support/app/standins/FacebookScript.h"

#include "port/clients/CallRecorder.h"
#include "port/clients/FacebookClient.h"

namespace testsupport {

FacebookScript::FacebookScript()
{
    // Sends the still empty script, which replaces anything set before this object existed.
    Apply();
    port::FacebookClient::Recorder().Clear();
}

FacebookScript::~FacebookScript()
{
    port::FacebookClient::SetScript(Json::Value(Json::objectValue));
    port::FacebookClient::Recorder().Clear();
}

void FacebookScript::StartOpen(const std::string& accessToken)
{
    m_script["session"]["state"] = "open";
    m_script["session"]["accessToken"] = accessToken;
    Apply();
}

void FacebookScript::LoginOpens(const std::string& accessToken)
{
    // A fresh array, so that repeated calls do not line up several states; the last of LoginOpens
    // and LoginFails decides.
    m_script["login"]["states"] = Json::Value(Json::arrayValue);
    m_script["login"]["states"].append("open");
    m_script["login"]["accessToken"] = accessToken;
    Apply();
}

void FacebookScript::LoginFails()
{
    m_script["login"]["states"] = Json::Value(Json::arrayValue);
    m_script["login"]["states"].append("closedLoginFailed");
    Apply();
}

void FacebookScript::GraphResult(const std::string& path, const Json::Value& result)
{
    // Starting from an empty object drops an earlier error for this path, so that result and error
    // do not stand side by side. GraphError does the same the other way round.
    m_script["graph"][path] = Json::Value(Json::objectValue);
    m_script["graph"][path]["result"] = result;
    Apply();
}

void FacebookScript::GraphError(const std::string& path, int code, const std::string& description)
{
    m_script["graph"][path] = Json::Value(Json::objectValue);
    Json::Value& error = m_script["graph"][path]["error"];
    error["code"] = code;
    error["description"] = description;
    Apply();
}

void FacebookScript::FqlRows(const Json::Value& rows)
{
    Json::Value result(Json::objectValue);
    result["data"] = rows;
    // Replaces the whole "/fql" entry, including answers set for single queries, so call this
    // before FqlAnswer or FqlQueryError when both are wanted.
    GraphResult("/fql", result);
}

void FacebookScript::FqlAnswer(const std::string& query, const Json::Value& rows)
{
    // Indexing creates the levels that do not exist yet and leaves the answers of other query
    // texts alone.
    Json::Value& answer = m_script["graph"]["/fql"]["queries"][query];
    answer = Json::Value(Json::objectValue);
    answer["result"]["data"] = rows;
    Apply();
}

void FacebookScript::FqlQueryError(const std::string& query, int code, const std::string& description)
{
    Json::Value& answer = m_script["graph"]["/fql"]["queries"][query];
    // Clears a result set earlier for the same text, so only the error remains.
    answer = Json::Value(Json::objectValue);
    answer["error"]["code"] = code;
    answer["error"]["description"] = description;
    Apply();
}

Json::Value FacebookScript::FriendRows(int count, int first)
{
    Json::Value rows(Json::arrayValue);
    for (int n = first; n < first + count; ++n) {
        Json::Value row(Json::objectValue);
        row["uid"] = Json::Int64(100000 + n);
        row["name"] = "Friend " + std::to_string(n);
        row["pic_square"] = "https://graph.example/pic/" + std::to_string(n) + ".jpg";
        // Depends on the friend's number, not the row: 1, 4 and 7 are app users, so rows that
        // start at friend 2 have their first one at friend 4.
        row["is_app_user"] = (n - 1) % 3 == 0;
        rows.append(row);
    }
    return rows;
}

void FacebookScript::DialogError(const std::string& dialog, int code, const std::string& description)
{
    Json::Value error(Json::objectValue);
    error["code"] = code;
    error["description"] = description;
    // Replaced as a whole, so a dialog holds just one of the endings "error", "completed" and
    // "pending".
    m_script["dialogs"][dialog] = Json::Value(Json::objectValue);
    m_script["dialogs"][dialog]["error"] = error;
    Apply();
}

void FacebookScript::DialogNotCompleted(const std::string& dialog)
{
    // An entry with none of the three keys is what stands for a dialog that was not completed.
    m_script["dialogs"][dialog] = Json::Value(Json::objectValue);
    Apply();
}

void FacebookScript::DialogCompleted(const std::string& dialog, const std::string& resultUrl)
{
    m_script["dialogs"][dialog] = Json::Value(Json::objectValue);
    m_script["dialogs"][dialog]["completed"] = resultUrl;
    Apply();
}

void FacebookScript::DialogPending(const std::string& dialog)
{
    m_script["dialogs"][dialog] = Json::Value(Json::objectValue);
    m_script["dialogs"][dialog]["pending"] = true;
    Apply();
}

std::vector<std::string> FacebookScript::Calls() const
{
    return port::FacebookClient::Recorder().Calls();
}

size_t FacebookScript::RequestsTo(const std::string& uid)
{
    // The closing quote keeps uid 1000 from matching 100001. The text has no spaces, so it matches
    // only arguments recorded as compact JSON.
    const std::string target = "\"to\":\"" + uid + "\"";
    size_t count = 0;
    // rfind from position 0 tests for a prefix, so other calls that mention the uid do not count.
    // The count covers the record since it was last cleared.
    for (const std::string& call : port::FacebookClient::Recorder().Calls())
        if (call.rfind("dialog apprequests", 0) == 0 && call.find(target) != std::string::npos)
            ++count;
    return count;
}

void FacebookScript::Apply()
{
    // Every setter must end here, directly or through GraphResult, or its change stays in
    // m_script.
    port::FacebookClient::SetScript(m_script);
}

} // namespace testsupport
