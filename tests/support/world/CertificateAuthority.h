#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>

namespace kalvo::testing {

struct X509Free {
    void operator()(X509* x) const;
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const;
};
using CertificatePtr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// The test world's own certificate authority, made at run time: the client trusts it, and it
// signs each HTTPS listener's certificate for the listener's host name. Not thread-safe: the
// world calls it with its lock held.
class CertificateAuthority {
public:
    CertificateAuthority();

    // The authority's certificate (PEM), for the client to trust.
    const std::string& pem() const { return pem_; }

    // A new key and a certificate for host, valid from an hour ago for a day.
    struct Issued {
        KeyPtr key;
        CertificatePtr cert;
    };
    Issued issue(const std::string& host);

private:
    KeyPtr key_;
    CertificatePtr cert_;
    std::string pem_;
    long serial_ = 1;
};

}  // namespace kalvo::testing
