#pragma once
// Thrown by a game script whose request names no account of the world, is not proven by a
// log-in of the account it names, or does not carry what the script reads; the script then
// answers with its own failure element, carrying the refusal's message key.

#include <stdexcept>
#include <string>

namespace localworld {

class ScriptRefusal : public std::runtime_error {
  public:
    // The message of a request the world turns down.
    static constexpr const char* kRequestFailed = "serv_msg_000";
    // The message of a request that carries no running log-in of the account it names: the
    // game logs in again.
    static constexpr const char* kLoginEnded = "login_ended";

    explicit ScriptRefusal(const std::string& reason, const char* message = kRequestFailed)
        : std::runtime_error(reason), m_message(message)
    {
    }

    const char* Message() const { return m_message; }

  private:
    const char* m_message;
};

} // namespace localworld
