/*
 * Makes an EC key and a certificate signed with that same key, then writes both as PEM files.
 * Write fills in the certificate fields, adds the extensions, signs, and only then touches the
 * disk. The OpenSSL objects are held by smart pointers, so each early return frees them.
 */
#include "tests/support/net/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr long kHour = 3600;
constexpr long kDay = 24 * kHour;

bool AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // Position -1 appends. The certificate takes its own copy, so the extension made here must
    // still be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
    return true;
}

// Needs the public key already set, since "hash" derives the subject key identifier from it. A
// malformed name list makes the last step fail.
bool AddExtensions(X509* certificate, const std::string& alternativeNames)
{
    return AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE") &&
           AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
           AddExtension(certificate, NID_ext_key_usage, "serverAuth") &&
           AddExtension(certificate, NID_subject_key_identifier, "hash") &&
           AddExtension(certificate, NID_subject_alt_name, alternativeNames.c_str());
}

// Creates or truncates the file with the mode (also when it existed with another one).
bool WritePem(const std::string& path, mode_t mode, const std::function<int(FILE*)>& write)
{
    // The mode given here counts only for a new file and is narrowed by the umask, hence the
    // fchmod below.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (descriptor < 0)
        return false;
    // On success the stream owns the descriptor and fclose closes it; only the failure branch
    // closes it directly.
    FILE* file = ::fdopen(descriptor, "w");
    if (!file) {
        ::close(descriptor);
        return false;
    }
    // The mode is set before any content is written, so key bytes never sit in a file with wider
    // permissions left from earlier.
    const bool written = ::fchmod(descriptor, mode) == 0 && write(file) == 1;
    // fclose comes first in the test so that it runs in every case; it also flushes, so a full
    // disk may show up only here.
    return std::fclose(file) == 0 && written;
}

bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool SelfSignedCertificate::Write(const Subject& subject, const std::string& certificatePath,
                                  const std::string& keyPath, std::string* error)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        return Fail(error, "OpenSSL could not make a key");
    X509* cert = certificate.get();
    // X.509 counts versions from zero: 2 means version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour back tolerates a clock slightly behind. The end counts from now, so one
    // valid day spans 25 hours in all.
    X509_gmtime_adj(X509_getm_notBefore(cert), -kHour);
    X509_gmtime_adj(X509_getm_notAfter(cert), subject.validDays * kDay);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(subject.commonName.c_str()), -1, -1, 0);
    // Issuer equal to subject is what marks the certificate as self-signed.
    X509_set_issuer_name(cert, name);
    if (!AddExtensions(cert, subject.alternativeNames))
        return Fail(error, "bad certificate extension");
    // Signing comes last because the signature covers every field set above.
    if (X509_sign(cert, key.get(), EVP_sha256()) == 0)
        return Fail(error, "OpenSSL could not sign the certificate");

    // The key goes first; if the certificate then cannot be written, the key file stays behind.
    if (!WritePem(keyPath, 0600, [&](FILE* file) {
            return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        }))
        return Fail(error, "cannot write " + keyPath);
    if (!WritePem(certificatePath, 0644, [&](FILE* file) { return PEM_write_X509(file, cert); }))
        return Fail(error, "cannot write " + certificatePath);
    return true;
}

} // namespace testsupport
