/*
 * Builds an OpenSSL server context from a certificate chain and its key, and frees it with the
 * object that owns it. Load writes `error` without a check, so it must not be null.
 */
#include "tools/local_world/server/TlsContext.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

namespace localworld {

std::unique_ptr<TlsContext> TlsContext::Load(const std::string& certificatePath, const std::string& keyPath,
                                             std::string* error)
{
    ERR_clear_error();
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context) {
        *error = "no TLS context can be made";
        return nullptr;
    }
    // Owns the context from here on, so the failing return below frees it too.
    std::unique_ptr<TlsContext> loaded(new TlsContext(context));
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_options(context, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(context, certificatePath.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, keyPath.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context) != 1) {
        // OpenSSL's error queue belongs to the thread; entries left in it could confuse a later
        // SSL_get_error.
        ERR_clear_error();
        *error = "the certificate " + certificatePath + " or its key cannot be used";
        return nullptr;
    }
    return loaded;
}

TlsContext::~TlsContext()
{
    SSL_CTX_free(m_context);
}

} // namespace localworld
