#pragma once
// The description of one SDK HTTP call: address (without the query of a GET), method,
// time-out of the whole call, parameters (the query of a GET, the body of any other
// call; an empty key sends its value alone), extra header fields and content type.
// A plain value; main thread.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CVRequest {
  public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    using Text = std::optional<std::string>;

    static constexpr float kDefaultTimeOut = 5.0f;

    // Null when the address is absent; an absent method means "POST".
    static std::shared_ptr<CVRequest> initWithUrl(const Text& url);
    static std::shared_ptr<CVRequest> initWithUrl_method(const Text& url, const Text& method);
    static std::shared_ptr<CVRequest> initWithUrl_method_timeOut(const Text& url, const Text& method, float timeOut);

    const Text& url() const { return m_url; }
    void setUrl(const Text& url) { m_url = url; }
    const std::string& method() const { return m_method; }
    void setMethod(const std::string& method) { m_method = method; }
    float timeOut() const { return m_timeOut; }
    void setTimeOut(float timeOut) { m_timeOut = timeOut; }
    // Empty means none.
    const Pairs& params() const { return m_params; }
    void setParams(const Pairs& params) { m_params = params; }
    const Pairs& headers() const { return m_headers; }
    void setHeaders(const Pairs& headers) { m_headers = headers; }
    const Text& contentType() const { return m_contentType; }
    void setContentType(const Text& contentType) { m_contentType = contentType; }

    // "<CVRequest : URL(...), method(...), contentType(...), timeout(5.0), params(...)>"
    std::string description() const;
    // The same with every parameter value and the address's query shown as "…", for logs.
    std::string redactedDescription() const;

  private:
    CVRequest(const std::string& url, const std::string& method, float timeOut);

    std::string Describe(const std::string& url, bool redacted) const;

    Text m_url;
    std::string m_method;
    float m_timeOut;
    Pairs m_params;
    Pairs m_headers;
    Text m_contentType;
};
