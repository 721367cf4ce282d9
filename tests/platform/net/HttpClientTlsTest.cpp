/*
 * Checks that the HTTP client accepts a TLS server only if its certificate is trusted and issued
 * for the requested host. A certificate is generated in memory, given to a loopback HTTPS server,
 * and handed to the client as a trusted root in the test that needs it. Two host names are
 * directed to that one server, so trust and name checking can be tested apart.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>
#include <string>

#include "LoopbackHttpServer.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"

namespace kalvo::platform {
namespace {

using testing::LoopbackHttpServer;

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// A self-signed certificate for one host name, made fresh for the test.
struct TestCertificate {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, X509Free> cert;
    std::string pem;

    // Builds the certificate field by field and signs it last, because the signature covers
    // everything set before it. The steps after signing only export it as PEM text for the client.
    explicit TestCertificate(const std::string& host) {
        key.reset(EVP_EC_gen("P-256"));
        cert.reset(X509_new());
        X509* x = cert.get();
        // Version numbers count from zero, so 2 means version 3, the one that allows extensions.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago until a day ahead, so a small clock difference does no harm.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 86400);
        X509_set_pubkey(x, key.get());
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1,
                                   -1, 0);
        // Issuer and subject are the same name, as a self-signed certificate requires.
        X509_set_issuer_name(x, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // The host goes into the alternative names as well, which is where host name checks look
        // first.
        const std::string san = "DNS:" + host;
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.c_str());
        X509_add_ext(x, ext, -1);
        // Adding the extension stored a copy, so this one is still ours to free.
        X509_EXTENSION_free(ext);
        X509_sign(x, key.get(), EVP_sha256());
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, x);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        // The data belongs to the BIO and has no terminating zero, so it is copied by length
        // before the BIO is freed.
        pem.assign(data, static_cast<std::size_t>(n));
        BIO_free(bio);
    }
};

struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
};

class HttpClientTlsTest : public ::testing::Test {
protected:
    // Comes before the server, whose constructor takes the raw certificate and key pointers.
    TestCertificate certificate{"secure.kalvo.example"};
    LoopbackHttpServer https{std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get())};
    EventLoop loop{std::make_shared<ManualClock>(), 3};
    HttpClient client{loop};

    void SetUp() override {
        https.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secure hello", "text/plain");
        });
        https.start();
        client.addConnectTo("secure.kalvo.example", 443, "127.0.0.1", https.port());
        client.addConnectTo("other.kalvo.example", 443, "127.0.0.1", https.port());
    }

    // The callbacks write into a local variable, so the loop is turned here until one of them has
    // run.
    Outcome fetch(const std::string& url) {
        Outcome out;
        HttpCallbacks cb;
        cb.onComplete = [&](HttpResponse r) { out.response = std::move(r); };
        cb.onError = [&](const HttpError& e) { out.error = e; };
        HttpRequest req;
        req.url = url;
        client.start(req, std::move(cb));
        // A fatal assertion cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_TRUE(loop.runUntil([&] { return out.response || out.error; }, 10000));
        return out;
    }
};

TEST_F(HttpClientTlsTest, UntrustedCertificateIsRefused) {
    const Outcome out = fetch("https://secure.kalvo.example/hello");
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, HttpErrorKind::Tls) << out.error->message;
}

TEST_F(HttpClientTlsTest, TrustedCertificateWorksOnlyForItsOwnHostName) {
    // A self-signed certificate is its own root, so its PEM text is all the client needs to trust
    // it.
    client.setCaCertificates(certificate.pem);
    const Outcome ok = fetch("https://secure.kalvo.example/hello");
    ASSERT_TRUE(ok.response) << ok.error->message;
    EXPECT_EQ(ok.response->body, "secure hello");

    // Same server and still the same trusted certificate; the host name alone makes this request
    // fail.
    const Outcome wrongName = fetch("https://other.kalvo.example/hello");
    ASSERT_TRUE(wrongName.error);
    EXPECT_EQ(wrongName.error->kind, HttpErrorKind::Tls) << wrongName.error->message;
}

}  // namespace
}  // namespace kalvo::platform
