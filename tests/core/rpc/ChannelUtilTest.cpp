/*
 * Covers how server descriptions become channels, and some of the rules for addresses around them.
 * Each server gives a channel from its first endpoint, then receives a fail-over list drawn from
 * all the servers; removing or adding a server by id later edits those lists and can move a
 * channel to another endpoint. The remaining tests check the naming of channel classes, policy
 * file requests, the server id read from a broker URL, and the shuffle, which is replayed with an
 * equal random generator.
 */
#include <gtest/gtest.h>

#include "core/rpc/ChannelUtil.h"
#include "core/rpc/KalvoSecurityUtil.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/rpc/channels/AMFChannelBase.h"
#include "domain/Core.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Gives the server one channel info per URI, in the order passed in, all with the same client
// type. The first becomes the server's channel and the rest serve as fail-over endpoints.
std::shared_ptr<ServiceInfo> server(const char* id, std::vector<std::string> uris,
                                    const char* clientType = "mx.messaging.channels.AMFChannel") {
    auto info = std::make_shared<ServiceInfo>();
    info->setServerUuid(Text(id));
    auto list = std::make_shared<ArrayCollection>();
    for (auto& uri : uris) {
        auto ci = std::make_shared<ChannelInfo>();
        ci->setUri(Text(uri));
        ci->setClientType(Text(clientType));
        list->addItem(Value(ci));
    }
    info->setChannelInfos(list);
    return info;
}

// Returns the object held in the server's own list, not a copy, so a change made while creating a
// channel can be seen here afterwards. The list must not be empty.
ChannelInfo& firstChannelInfo(const ServiceInfo& s) {
    return *s.channelInfos()->items()[0].as<ChannelInfo>();
}

std::vector<std::string> strings(const std::vector<Text>& list) {
    std::vector<std::string> out;
    for (auto& t : list) out.push_back(t.str());
    return out;
}

class ChannelUtilTest : public ::testing::Test {
protected:
    ChannelUtilTest() { EventLoop::install(rt, std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3)); }
    // One channel per server in list order, each with its fail-over list, as a lookup makes them.
    std::vector<std::shared_ptr<platform::Channel>> channelsFor(const std::vector<std::shared_ptr<ServiceInfo>>& infos,
                                                                bool isMessaging = false) {
        std::vector<std::shared_ptr<platform::Channel>> out;
        for (std::size_t i = 0; i < infos.size(); ++i) {
            // The last argument asks for the base channel classes.
            auto ch = ChannelUtil::addChannelFromChannelInfo(infos[i]->serverUuid(), firstChannelInfo(*infos[i]), *set,
                                                             isMessaging, Text("ProfileService"), true);
            // No channel may come back, in which case there is nothing to give a list to. The null
            // is still stored, so that out[i] keeps matching infos[i]. The index tells the call
            // which server is the channel's own.
            if (ch) ChannelUtil::addFailOversFromServiceInfos(*ch, infos, i, isMessaging, Text("ProfileService"));
            out.push_back(ch);
        }
        return out;
    }
    Runtime rt;
    std::shared_ptr<platform::ChannelSet> set = std::make_shared<platform::ChannelSet>();
};

TEST_F(ChannelUtilTest, OneChannelPerServerWithEveryOtherEndpointAsFailOver) {
    auto a = server("a", {"http://a1.kalvo.test/amf", "http://a2.kalvo.test/amf"});
    auto b = server("b", {"http://b1.kalvo.test/amf"});
    auto c = server("c", {"http://c1.kalvo.test/amf"});
    // Deliberately not in alphabetical order: channel numbers and fail-over lists follow the order
    // of this list.
    auto channels = channelsFor({b, a, c});
    ASSERT_EQ(set->channels().size(), 3u);
    EXPECT_EQ(set->channels()[0], channels[0]);
    // The id combines a running channel number with the service name.
    EXPECT_EQ(channels[0]->id(), "remoteObject_1_ProfileService");
    EXPECT_EQ(channels[1]->id(), "remoteObject_2_ProfileService");
    EXPECT_EQ(channels[1]->uri(), "http://a1.kalvo.test/amf");
    EXPECT_TRUE(std::dynamic_pointer_cast<AMFChannelBase>(channels[0])) << "base classes were asked for";
    // A list starts with the other endpoints of the same server, goes on with the other servers in
    // order, and ends with the channel's own URI. For a that gives a2, b1, c1 and then a1.
    EXPECT_EQ(strings(channels[1]->failoverURIs()),
              (std::vector<std::string>{"http://a2.kalvo.test/amf", "http://b1.kalvo.test/amf",
                                        "http://c1.kalvo.test/amf", "http://a1.kalvo.test/amf"}));
    // b has no second endpoint, so its list starts directly with both of a's, then c1, and b1
    // closes it.
    EXPECT_EQ(strings(channels[0]->failoverURIs()),
              (std::vector<std::string>{"http://a1.kalvo.test/amf", "http://a2.kalvo.test/amf",
                                        "http://c1.kalvo.test/amf", "http://b1.kalvo.test/amf"}));
}

TEST_F(ChannelUtilTest, PortsStrippedAtCreationAndRtmpDroppedUnderForcePoll) {
    auto s = server("s", {"http://s.kalvo.test:80/kalvo-services/messagebroker/amf"});
    auto t = server("t", {"https://t.kalvo.test:443/kalvo-services/messagebroker/amf"});
    auto channels = channelsFor({s, t});
    EXPECT_EQ(channels[0]->uri(), "http://s.kalvo.test/kalvo-services/messagebroker/amf");
    // The port is removed from the channel info as well as from the channel, so later readers of
    // the info see the same URI.
    EXPECT_EQ(firstChannelInfo(*s).uri(), "http://s.kalvo.test/kalvo-services/messagebroker/amf");
    EXPECT_EQ(channels[1]->uri(), "https://t.kalvo.test/kalvo-services/messagebroker/amf");

    ChannelUtil::setForcePoll(true);
    auto rtmp = server("r", {"rtmp://r.kalvo.test/kalvo"}, "com.kalvo.core.rpc.channels.KalvoRTMPChannel");
    // Taken as a baseline because the channels made above have already used numbers.
    const int before = ChannelUtil::count();
    EXPECT_EQ(ChannelUtil::addChannelFromChannelInfo(Text("r"), firstChannelInfo(*rtmp), *set, true, Text("x")),
              nullptr);
    EXPECT_EQ(ChannelUtil::count(), before + 1) << "the dropped channel still took its number";
    // The refused channel was not added to the set, which still holds the two made above.
    EXPECT_EQ(set->channels().size(), 2u);
}

TEST_F(ChannelUtilTest, ClientTypesNameTheClientsChannelClasses) {
    // The base flag changes the plain and the secure AMF type, where "SecureAMFChannel" also
    // becomes "AMFSecureChannelBase" with its words swapped. The admin channel keeps its name even
    // when base classes are asked for.
    struct Case {
        const char* clientType;
        bool base;
        const char* expected;
    } cases[] = {
        {"mx.messaging.channels.AMFChannel", false, "com.kalvo.core.rpc.channels.AMFChannel"},
        {"mx.messaging.channels.AMFChannel", true, "com.kalvo.core.rpc.channels.AMFChannelBase"},
        {"mx.messaging.channels.SecureAMFChannel", true, "com.kalvo.core.rpc.channels.AMFSecureChannelBase"},
        {"com.kalvo.core.rpc.channels.SecureAdminAMFChannel", true,
         "com.kalvo.core.rpc.channels.SecureAdminAMFChannel"},
        {"com.kalvo.core.rpc.channels.KalvoRTMPChannel", false, "com.kalvo.core.rpc.channels.KalvoRTMPChannel"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelUtil::channelClassName(c.clientType, c.base), c.expected);
}

TEST_F(ChannelUtilTest, ServersLeaveAndReturnToTheFailOverLists) {
    auto a = server("a", {"http://a1.kalvo.test/amf"});
    auto b = server("b", {"http://b1.kalvo.test/amf"});
    auto channels = channelsFor({a, b});
    auto& onA = *channels[0];
    ASSERT_EQ(onA.endpoint(), "http://a1.kalvo.test/amf");

    // a's URI is in use on the first channel: it leaves the lists and that channel fails over.
    ChannelUtil::removeServer(Text("a"));
    // The list was b1, a1 before the removal. Its own URI goes too, which leaves b1 as the place
    // to move to.
    EXPECT_EQ(strings(onA.failoverURIs()), std::vector<std::string>{"http://b1.kalvo.test/amf"});
    EXPECT_EQ(onA.endpoint(), "http://b1.kalvo.test/amf");
    EXPECT_EQ(strings(channels[1]->failoverURIs()), std::vector<std::string>{"http://b1.kalvo.test/amf"});
    EXPECT_EQ(channels[1]->endpoint(), "http://b1.kalvo.test/amf") << "a channel only listing a stays";

    ChannelUtil::addServer(Text("a"));
    // A returning server is appended at the end. The second channel's list, once a1, b1, therefore
    // comes back as b1, a1.
    EXPECT_EQ(strings(onA.failoverURIs()),
              (std::vector<std::string>{"http://b1.kalvo.test/amf", "http://a1.kalvo.test/amf"}));
    EXPECT_EQ(strings(channels[1]->failoverURIs()),
              (std::vector<std::string>{"http://b1.kalvo.test/amf", "http://a1.kalvo.test/amf"}));

    const auto before = strings(onA.failoverURIs());
    // An id that was never registered must leave the lists as they are.
    ChannelUtil::removeServer(Text("never-seen"));
    EXPECT_EQ(strings(onA.failoverURIs()), before);

    // Messaging channels are not recorded: server changes leave them alone.
    auto messaging = channelsFor({server("m", {"http://m1.kalvo.test/amf"}), b}, true);
    // b's endpoint is available to this channel, yet it stays on m, since the removal does not
    // reach it.
    ChannelUtil::removeServer(Text("m"));
    EXPECT_EQ(messaging[0]->endpoint(), "http://m1.kalvo.test/amf");
}

TEST_F(ChannelUtilTest, PolicyFileRequestedOncePerHostAndPort) {
    auto& security = KalvoSecurityUtil::getInstance();
    for (const char* url : {"http://p.kalvo.test:8080/a", "http://p.kalvo.test:8080/b", "http://p.kalvo.test:8081/a",
                            "https://p.kalvo.test:8080/a", "rtmp://p.kalvo.test/a"})
        security.checkURLPolicy(url);
    // Scheme, host and port together decide whether a file has been requested. The path does not
    // count, so /b adds nothing to /a, while another port or https gives a new entry. The rtmp URL
    // causes no request.
    EXPECT_EQ(security.requestedPolicyFiles(), (std::vector<std::string>{"http://p.kalvo.test:8080/crossdomain.xml",
                                                                         "http://p.kalvo.test:8081/crossdomain.xml",
                                                                         "https://p.kalvo.test:8080/crossdomain.xml"}));
}

TEST(RPCManagerRulesTest, ServerIdOfABrokerUrl) {
    struct Case {
        const char* url;
        const char* id;
    } cases[] = {
        {"http://s1.kalvo.test:8080/kalvo-services/messagebroker/amf", "s1"},
        {"https://www12.kalvo.com/kalvo-services/messagebroker/amf", "www12"},
        {"//s-2.kalvo.com/x", "s-2"},
        {"http://s3.dev.kalvo.com/x", "s3"},
        {"http://lb.s4.kalvo.com/x", "s4"},
        {"http://l-b.s4.kalvo.com/x", ""},  // a first label with a hyphen does not pass on to the second
        {"http://s5.kalvoo.com/x", ""},
        {"http://s6.other.com/x", ""},
        {"ftp://s7.kalvo.com/x", ""},
    };
    // The id is a host label ending in digits, taken from the first label or, as with "lb.s4",
    // from the second. The scheme may be left out but ftp is refused, and the domain name has to
    // match in full, so "kalvoo" gives an empty id.
    for (const auto& c : cases) EXPECT_EQ(RPCManagerBase::serverIdOfUrl(c.url, "kalvo"), c.id) << c.url;
}

TEST(RPCManagerRulesTest, RandomizeArrayTakesEachAtFloorOfRandomTimesRemaining) {
    ValueList list{Value(1), Value(2), Value(3), Value(4), Value(5)};
    // Equal seeds give equal draws, so the second generator can repeat by hand what the shuffle
    // did with the first.
    platform::Random random(42), replay(42);
    ValueList shuffled = RPCManagerBase::randomizeArray(list, random);
    std::vector<int> expected{1, 2, 3, 4, 5}, got;
    for (auto& v : shuffled) got.push_back(v.asInt());
    std::vector<int> order;
    while (!expected.empty()) {
        // The cast cuts off the fraction: a draw of 0.5 with five values left gives 2.5 and takes
        // index 2.
        auto at = static_cast<std::size_t>(replay.next() * static_cast<double>(expected.size()));
        order.push_back(expected[at]);
        // The taken value is removed and the rest keep their order, so the next draw is scaled to
        // the shorter list. Swapping in the last value instead would give a different sequence.
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    }
    EXPECT_EQ(got, order);
    EXPECT_EQ(list.size(), 5u) << "the list itself is left alone";
}

}  // namespace
}  // namespace kalvo
