/*
 * Makes a self-signed root certificate at construction, then one leaf certificate per issue call,
 * all through OpenSSL. Both kinds come from makeCertificate, where a null issuer selects the root
 * form. The constructor works in a fixed order, since the certificate needs the key and the PEM
 * text needs the certificate. Serial numbers come from one counter, so the root takes 1 and the
 * first host 2.
 */
#include "support/world/CertificateAuthority.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace kalvo::testing {

void X509Free::operator()(X509* x) const {
    X509_free(x);
}

void KeyFree::operator()(EVP_PKEY* k) const {
    EVP_PKEY_free(k);
}

namespace {

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test world: ") + what);
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both certificates go into the context because the key identifier extensions are computed
    // from them: "hash" reads the subject's public key, "keyid" the issuer's identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    require(ext != nullptr, "a certificate extension could not be made");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext put a duplicate into the certificate, so this one still has to be freed here.
    X509_EXTENSION_free(ext);
}

// A certificate for name, valid from an hour ago for a day, signed by issuer (itself when null).
CertificatePtr makeCertificate(const std::string& name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    CertificatePtr cert(X509_new());
    require(cert != nullptr, "no certificate");
    X509* x = cert.get();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial);
    // Both offsets are seconds from now: made at 12:00, the certificate is valid from 11:00 until
    // 12:00 the next day.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 86400);
    // The public key must be set before the extensions, as the subject key identifier is a hash of
    // it.
    X509_set_pubkey(x, key);
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1,
                               -1, 0);
    const bool authority = issuer == nullptr;
    X509_set_issuer_name(x, authority ? subject : X509_get_subject_name(issuer));
    X509* signer = authority ? x : issuer;
    if (authority) {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(x, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(x, signer, NID_key_usage, "critical,digitalSignature");
        addExtension(x, signer, NID_ext_key_usage, "serverAuth");
        addExtension(x, signer, NID_subject_alt_name, "DNS:" + name);
        // With "always" this fails when the issuer has no subject key identifier, so the authority
        // branch has to keep adding one.
        addExtension(x, signer, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers every field and extension set above.
    // X509_sign returns the signature's size, or 0 on failure.
    require(X509_sign(x, authority ? key : issuerKey, EVP_sha256()) > 0, "a certificate could not be signed");
    return cert;
}

std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    require(bio != nullptr && PEM_write_bio_X509(bio, cert) == 1, "a certificate could not be written");
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text is copied before BIO_free releases it.
    std::string pem(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return pem;
}

}  // namespace

CertificateAuthority::CertificateAuthority() : key_(EVP_EC_gen("P-256")) {
    require(key_ != nullptr, "no key for the certificate authority");
    cert_ = makeCertificate("Kalvo test world authority", key_.get(), nullptr, nullptr, serial_++);
    pem_ = pemOf(cert_.get());
}

CertificateAuthority::Issued CertificateAuthority::issue(const std::string& host) {
    Issued issued{KeyPtr(EVP_EC_gen("P-256")), nullptr};
    require(issued.key != nullptr, "no key for an HTTPS listener");
    issued.cert = makeCertificate(host, issued.key.get(), cert_.get(), key_.get(), serial_++);
    return issued;
}

}  // namespace kalvo::testing
