/*
 * Runs whole look-ups, from the client call over a local HTTPS connection to the announced event,
 * against a TestWorld that plays the video data and photo services. The fixture starts the
 * listener, points the global look-up settings at it and stocks the service with two videos and
 * one photo. A test then starts a look-up, turns the event loop until a listener has recorded a
 * result, and compares both the result and the request that the service received. One test adds a
 * signed-on user and a recording RPC layer to see which refusals reach the server log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/mapping/Mapping.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Log.gen.h"
#include "framework/sharedVideo/events/KalvoFlickrEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataFaultEvent.h"
#include "framework/sharedVideo/events/YoutubeVideoDataSuccessEvent.h"
#include "framework/sharedVideo/model/VideoFlickrParser.h"
#include "framework/sharedVideo/model/YoutubeRestrictedCodes.h"
#include "framework/sharedVideo/model/YoutubeVideoDataClient.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "support/client/CoreTest.h"
#include "support/client/VideoRoomFakes.h"
#include "support/world/TestWorld.h"
#include "support/world/services/VideoDataService.h"

namespace kalvo::testing {
namespace {

constexpr int64_t kWait = 10000;
constexpr const char* kHost = "lookups.kalvo.test";

// A base class instead of a member: bases are built in the order listed and destroyed in reverse,
// so naming this one before CoreTest is what gives the world its longer life.
struct WorldFirst {
    TestWorld world;  // outlives the client's runtime
};

// The look-ups against the world's stand-ins of the video data and photo services, over HTTPS.
class VideoLookupsEndToEndTest : public WorldFirst, public CoreTest {
protected:
    // The loop is installed before the HTTP client is fetched, and the listener is added before
    // its port is read. The members loop and service are already built when this body runs,
    // through their initializers below.
    VideoLookupsEndToEndTest() {
        platform::EventLoop::install(runtime, loop);
        world.addHttpsListener(kHost);
        world.connect(platform::HttpClient::of(runtime));
        const std::string host = std::string(kHost) + ":" + std::to_string(world.port(kHost));
        // Mapping is a shared instance, so the settings written here stay in place after a test.
        // Each test writes them again, which undoes the key that one test replaces.
        VideoLookupSettings& lookups = Mapping::getInstance().videoLookups;
        lookups.videoDataHost = host;
        lookups.videoDataKey = "video-key";
        lookups.photoApiHost = host;
        lookups.photoApiKey = "photo-key";
        lookups.photoFileDomain = "photos.kalvo.test";
        lookups.photoServiceDomain = "flickr.com";
        service.addVideo("abc123", {.title = "Sunset", .duration = "PT3M20S"});
        service.addVideo("old", {.title = "Old", .duration = "PT1M", .ageRestricted = true});
        service.addPhoto("1234", {.secret = "ab12", .server = 65, .farm = 3, .title = "t"});
    }

    // The result of one look-up. A look-up counts as done as soon as it has either data or a fault
    // code.
    struct Outcome {
        std::shared_ptr<VideoData> data;
        Value token;
        std::string fault;
        bool done() const { return data || !fault.empty(); }
    };
    // Makes one complete look-up with a client of its own. The listeners write into a local
    // variable, so the loop has to run to the result before the function returns.
    Outcome lookUp(const char* id, Value token, bool checkDuration = false) {
        auto client = std::make_shared<YoutubeVideoDataClient>(checkDuration);
        Outcome outcome;
        auto ok =
            client->addEventListener(Text(YoutubeVideoDataSuccessEvent::VIDEO_DATA_SUCCESS), [&outcome](Event& e) {
                auto& success = static_cast<YoutubeVideoDataSuccessEvent&>(e);
                outcome.data = success.videoData;
                outcome.token = success.token;
            });
        auto refused = client->addEventListener(
            Text(YoutubeVideoDataFaultEvent::VIDEO_DATA_FAULT),
            [&outcome](Event& e) { outcome.fault = static_cast<YoutubeVideoDataFaultEvent&>(e).reasonCode.str(); });
        // This value is not part of the request: the exact query expected further down holds just
        // part, key and id.
        client->restriction = Text("DE");
        client->getVideoData(Text(id), std::move(token));
        // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
        // that returns one. After a timeout the caller gets an empty outcome.
        EXPECT_TRUE(loop->runUntil([&outcome] { return outcome.done(); }, kWait)) << id;
        return outcome;
    }

    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 5);
    VideoDataService service{world, "video-key", "photo-key"};
};

TEST_F(VideoLookupsEndToEndTest, ALookUpAnnouncesTheVideoWithTheCallersToken) {
    const Outcome found = lookUp("abc123", Value(Text("requestVideo")));
    ASSERT_TRUE(found.data) << found.fault;
    // The token comes back unchanged, which lets a caller match an answer to the request it made.
    EXPECT_EQ(found.token.asText(), "requestVideo");
    EXPECT_EQ(found.data->id, "abc123");
    EXPECT_EQ(found.data->title, "Sunset");
    EXPECT_EQ(found.data->duration, 200);
    // Comparing the whole list also proves that one look-up sends exactly one request.
    EXPECT_EQ(world.pageRequests(VideoDataService::videosPath),
              (std::vector<std::string>{"https://part=contentDetails,snippet&key=video-key&id=abc123"}));
}

TEST_F(VideoLookupsEndToEndTest, RefusalsAndFailuresAnnounceTheirCode) {
    struct Case {
        const char* id;
        const char* code;
    };
    const Case cases[] = {
        {"old", YoutubeRestrictedCodes::AGE_RESTRICTED},
        {"missing", YoutubeRestrictedCodes::NOT_FOUND},
        // A pasted id stays one query value.
        {"abc123&key=other", YoutubeRestrictedCodes::NOT_FOUND},
    };
    for (const Case& c : cases) EXPECT_EQ(lookUp(c.id, Value()).fault, c.code) << c.id;
    // The pasted "&key=other" arrives encoded inside id, and the key sent is still the configured
    // one.
    EXPECT_EQ(world.pageRequests(VideoDataService::videosPath).back(),
              "https://part=contentDetails,snippet&key=video-key&id=abc123%26key%3Dother");

    Mapping::getInstance().videoLookups.videoDataKey = "wrong";  // the service answers 400
    EXPECT_EQ(lookUp("abc123", Value()).fault, YoutubeRestrictedCodes::UNKNOWN);
    // From here on no connection can be made, so this has to be the last step. An error answer and
    // an unreachable service give the same code.
    world.stopListener(kHost);
    EXPECT_EQ(lookUp("abc123", Value()).fault, YoutubeRestrictedCodes::UNKNOWN);
}

// The signed-on user as the debug record reads it.
class LookupUser : public LambdaMediator, public IUserHost::Unbuilt {
public:
    class Data : public IUserData::Unbuilt {
    public:
        // The same number appears below in the list of debug users and in the expected log text;
        // the three must agree.
        int32_t profileId() override { return 4711; }
    };
    LookupUser() : LambdaMediator(Text("LookupUser"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return data; }
    std::shared_ptr<Data> data = std::make_shared<Data>();
};

// A record needs two things, a refused video and a user listed in productiveErrorUsers. The test
// adds them one after the other: a found video, a refusal for an unlisted user, then a refusal for
// a listed one.
TEST_F(VideoLookupsEndToEndTest, ARefusalOfADebugUsersLookUpGoesToTheServerLogWithoutTheAddress) {
    // The log call passes a typed record, and the test reads it back as a LogMessage, so the type
    // bridges are registered before the first look-up.
    registerDomainTypeBridges(TypeBridges::of(runtime));
    registerCoreTypeBridges(TypeBridges::of(runtime));
    auto rpc = std::make_shared<VideoRoomRpc>();
    facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
    facade->createContext(contexts::User, Text(), {}, {std::make_shared<LookupUser>()});
    lookUp("abc123", Value());
    EXPECT_TRUE(rpc->of("log").empty()) << "a found video is no record";
    lookUp("old", Value());
    EXPECT_TRUE(rpc->of("log").empty()) << "not a debug user";

    Mapping::getInstance().productiveErrorUsers = {4711};
    // Built by hand instead of through lookUp, which would set the restriction to "DE". An address
    // is needed here to prove that it does not get into the record.
    auto client = std::make_shared<YoutubeVideoDataClient>(false);
    client->restriction = Text("192.0.2.7");
    bool refused = false;
    auto sub = client->addEventListener(Text(YoutubeVideoDataFaultEvent::VIDEO_DATA_FAULT),
                                        [&refused](Event&) { refused = true; });
    client->getVideoData(Text("old"));
    ASSERT_TRUE(loop->runUntil([&refused] { return refused; }, kWait));
    const auto logs = rpc->of("log");
    // Exactly one entry, so the two look-ups before it have added none in the meantime either.
    ASSERT_EQ(logs.size(), 1u);
    auto record = logs[0].args.at(0).as<LogMessage>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->shortMessage(), "YoutubeVideoDataClient::VideoData.isRestricted");
    EXPECT_EQ(record->faultCode(), "Error.YoutubePlayer.VideoIsRestricted");
    EXPECT_EQ(record->logSeverity()->val(), "Warning");
    const std::string text = record->message().str();
    // The line breaks in the searched text make sure that the field stands on a line of its own
    // with exactly this value.
    EXPECT_NE(text.find("\nprofileId: 4711\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDataClient restrict: withheld\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nrestrictionCode: youtubeRestricted_ageRestricted"), std::string::npos) << text;
    EXPECT_EQ(text.find("192.0.2.7"), std::string::npos) << "the address stays out: " << text;
}

TEST_F(VideoLookupsEndToEndTest, APhotoLinkGivesThePicturesFarmAddress) {
    auto parser = std::make_shared<VideoFlickrParser>();
    std::vector<std::string> urls;
    auto sub = parser->addEventListener(Text(KalvoFlickrEvent::KALVO_FLICKR_EVENT), [&urls](Event& e) {
        auto result = static_cast<KalvoFlickrEvent&>(e).result;
        EXPECT_TRUE(result->get("success").asBool());
        // Results are collected in a list, not in a single variable, so an unexpected second event
        // would show up in the count at the end.
        urls.push_back(result->get("data").asObject()->get("url").asText().str());
    });
    parser->parseFlickrUrl(Text("https://www.flickr.com/photos/name/01234/in/album-5"));
    ASSERT_TRUE(loop->runUntil([&urls] { return !urls.empty(); }, kWait));
    // The link's "01234" is asked for as 1234. The service answers with farm 3, server 65 and
    // secret "ab12", and the domain comes from the photoFileDomain setting.
    EXPECT_EQ(urls, (std::vector<std::string>{"http://farm3.photos.kalvo.test/65/1234_ab12_d.jpg"}));
    EXPECT_EQ(
        world.pageRequests(VideoDataService::photosPath),
        (std::vector<std::string>{"https://api_key=photo-key&method=flickr.photos.getInfo&photo_id=1234&secret=&"}));

    // An unknown photo is answered with a failure, which is not announced; a link without a
    // number asks nothing.
    parser->parseFlickrUrl(Text("https://www.flickr.com/photos/name/999"));
    // This failure announces nothing, so the test waits for the second request to be recorded
    // instead of for an event.
    ASSERT_TRUE(loop->runUntil([this] { return world.pageRequests(VideoDataService::photosPath).size() == 2; }, kWait));
    parser->parseFlickrUrl(Text("https://www.flickr.com/photos/name/"));
    // The condition is never true, so the loop runs for its full limit and gives a stray event or
    // request time to appear. The return value is of no use here.
    loop->runUntil([] { return false; }, 300);
    EXPECT_EQ(urls.size(), 1u);
    EXPECT_EQ(world.pageRequests(VideoDataService::photosPath).size(), 2u);
}

}  // namespace
}  // namespace kalvo::testing
