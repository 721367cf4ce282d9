/*
 * Checks that a remoting channel over HTTPS gets an answer when the listener's certificate is
 * trusted and a send fault when it is not, and that credentials set afterwards log in as the same
 * client. The base fixture's scripted world plays the broker and records the calls and logins that
 * reach it.
 */
#include "RemotingWorld.h"

namespace kalvo::platform::remotingtest {
namespace {

constexpr const char* kSecure = "h1.kalvo.test";

class HttpsChannelTest : public RemotingWorldTest {
protected:
    HttpsChannelTest() {
        world.addHttpsListener(kSecure);
        world.script("ProfileService", "get", 0, kalvo::testing::WorldReply::ok(Value("secure answer")));
    }
    // Routes the listener's name to loopback without trusting the world's certificates.
    void routeOnly() {
        HttpClient::of(rt).addConnectTo(kSecure, world.port(kSecure), "127.0.0.1", world.port(kSecure));
    }
};

TEST_F(HttpsChannelTest, AChannelTalksToAnHttpsListenerOnlyWhenItsCertificateIsTrusted) {
    const std::string url = world.brokerUrl(kSecure);
    ASSERT_EQ(url.substr(0, 8), "https://");
    // The name must already lead to the listener here, or the call could fail for want of an
    // address and prove nothing about the certificate.
    routeOnly();
    auto untrusted = remote("ProfileService", {{url}});
    auto refused = call(*untrusted, "get");
    EXPECT_EQ(refused->faultCode(), "Client.Error.MessageSend");
    EXPECT_EQ(world.callCount("ProfileService", "get"), 0) << "nothing reached the broker";

    // The URL stays that of the refused call, so trust is what changes between the two.
    world.connect(HttpClient::of(rt));
    auto trusted = remote("ProfileService", {{url}});
    auto answered = call(*trusted, "get");
    ASSERT_TRUE(answered->result) << answered->faultCode();
    EXPECT_EQ(answered->result->result.asText(), "secure answer");
    EXPECT_EQ(world.calls("ProfileService", "get").at(0).listener, kSecure);

    // Credentials go with a login over HTTPS.
    trusted->channelSet()->setCredentials(Text("anna"), Text("pw"), Text("UTF-8"));
    ASSERT_TRUE(call(*trusted, "get")->result);
    EXPECT_EQ(world.logins(kSecure), std::vector<std::string>{"anna"});
    const auto calls = world.calls("ProfileService", "get");
    EXPECT_EQ(calls.at(1).flexClientId, calls.at(0).flexClientId) << "the same connected client";
}

}  // namespace
}  // namespace kalvo::platform::remotingtest
