#pragma once
// A message to a buddy as the game describes it: the receiver, a Kakao message template
// with its extra values, the address the receiving game opens, and the texts shown. Each
// text may be absent; absent differs from empty. A plain record; main thread.

#include <json/value.h>

#include <optional>
#include <string>

class CVMessage {
  public:
    using Text = std::optional<std::string>;

    const Text& to() const { return m_to; }
    void setTo(const Text& value) { m_to = value; }
    const Text& templateId() const { return m_templateId; }
    void setTemplateId(const Text& value) { m_templateId = value; }
    const Text& executeUrl() const { return m_executeUrl; }
    void setExecuteUrl(const Text& value) { m_executeUrl = value; }
    const Text& nickname() const { return m_nickname; }
    void setNickname(const Text& value) { m_nickname = value; }
    const Text& image() const { return m_image; }
    void setImage(const Text& value) { m_image = value; }
    const Text& message() const { return m_message; }
    void setMessage(const Text& value) { m_message = value; }
    const Text& title() const { return m_title; }
    void setTitle(const Text& value) { m_title = value; }
    // Extra values of a Kakao template; null when absent.
    const Json::Value& tag() const { return m_tag; }
    void setTag(const Json::Value& value) { m_tag = value; }

    // "<CVMessage : to(...), templateId(...), ..., tag(...)>"; absent values as "(null)".
    std::string description() const;

  private:
    Text m_to;
    Text m_templateId;
    Text m_executeUrl;
    Text m_nickname;
    Text m_image;
    Text m_message;
    Text m_title;
    Json::Value m_tag;
};
