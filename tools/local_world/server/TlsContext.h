#pragma once
// The TLS side of a listener: one OpenSSL context with the listener's certificate and key,
// shared by its connections, TLS 1.2 or newer.

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace localworld {

class TlsContext {
  public:
    // The context of the PEM files; null, with the reason, when they cannot be used.
    static std::unique_ptr<TlsContext> Load(const std::string& certificatePath, const std::string& keyPath,
                                            std::string* error);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    ssl_ctx_st* Native() const { return m_context; }

  private:
    explicit TlsContext(ssl_ctx_st* context) : m_context(context) {}

    ssl_ctx_st* m_context;
};

} // namespace localworld
