#include "tests/support/app/FacebookScript.h"

#include "port/clients/CallRecorder.h"
#include "port/clients/FacebookClient.h"

namespace testsupport {

FacebookScript::FacebookScript()
{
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
    // A fresh array replaces the states of an earlier login call, so LoginFails followed by
    // LoginOpens leaves just "open".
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
    // Starting the path's entry afresh removes an error set for it before; a path holds a result
    // or an error, not both.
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

std::vector<std::string> FacebookScript::Calls() const
{
    return port::FacebookClient::Recorder().Calls();
}

void FacebookScript::Apply()
{
    port::FacebookClient::SetScript(m_script);
}

} // namespace testsupport
