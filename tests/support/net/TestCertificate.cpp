#include "tests/support/net/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

constexpr const char* kNames = "DNS:*.publisher.test,DNS:publisher.test,DNS:localhost,IP:127.0.0.1";

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        throw std::runtime_error("TestCertificate: bad extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

void WritePem(const std::string& path, const std::function<int(FILE*)>& write)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file || write(file) != 1)
        throw std::runtime_error("TestCertificate: cannot write " + path);
    std::fclose(file);
}

} // namespace

TestCertificate::TestCertificate()
{
    char folder[] = "/tmp/glimmerfolk-cert-XXXXXX";
    if (!mkdtemp(folder))
        throw std::runtime_error("TestCertificate: no temporary folder");
    m_folder = folder;
    m_certificatePath = m_folder + "/publisher.pem";
    m_keyPath = m_folder + "/publisher.key";

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    if (!key || !certificate)
        throw std::runtime_error("TestCertificate: OpenSSL failed");
    X509* cert = certificate.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("publisher.test"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_ext_key_usage, "serverAuth");
    AddExtension(cert, NID_subject_key_identifier, "hash");
    AddExtension(cert, NID_subject_alt_name, kNames);
    if (X509_sign(cert, key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("TestCertificate: signing failed");

    WritePem(m_certificatePath, [&](FILE* file) { return PEM_write_X509(file, cert); });
    WritePem(m_keyPath, [&](FILE* file) {
        return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

TestCertificate::~TestCertificate()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

} // namespace testsupport
