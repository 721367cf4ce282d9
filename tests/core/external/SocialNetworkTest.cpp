/*
 * Checks which social network is the active one, what each network controller says of itself, and
 * how a wall post travels. The first controller started with its feature on stays active, and the
 * static getters of SocialNetworkUtils answer from it. A post strategy builds a map of parameters,
 * hands it to the hosting page or, without a page, as JSON to the web view's bridge, and then
 * reports to analytics whether or not anything was posted. Page calls and analytics share one log
 * in the fixture, so their relative order can be checked as a single list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/external/PostStrategy.h"
#include "core/external/SocialNetworkControllers.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "support/RecordingFirebaseBridge.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

using testing::RecordingFirebaseBridge;
using testing::RecordingPageHost;

// What reached "com.google::Analytics", in order, into the same log as the page calls.
class RecordingAnalytics : public ControllerMediator, public IAnalytics {
public:
    explicit RecordingAnalytics(std::vector<std::string>& log) : log_(log) {}
    Text getMediatorName() const override { return Text("Analytics"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAnalytics::desc}; }
    void initialize() override {}
    void dispose() override {}
    void trackPage(Text path) override { log_.push_back("trackPage " + path.str()); }
    void trackGenlog(std::shared_ptr<TrackUserActionType> kind, Text object, Text funnel) override {
        // The kind must not be null here; a post without an action is expected to skip this call
        // entirely.
        log_.push_back("trackGenlog " + kind->val().str() + " " + object.str() + " " + funnel.str());
    }
    Text toString() override { return Text("recording analytics"); }

private:
    // Refers to the fixture's own log, which is what interleaves tracking with the page calls.
    std::vector<std::string>& log_;
};

// A client in a hosting page (the recording page host) with a recording analytics context.
class SocialNetworkTest : public testing::CoreTest {
protected:
    SocialNetworkTest() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto app = std::make_shared<Application>(std::make_shared<Stage>(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
        // The answer is read at the time of the call, so a test can change pageAnswer between two
        // questions and see which getters ask again. A test may also replace this function, and
        // then nothing is logged.
        page->onCall = [this](const RecordingPageHost::Call& c) {
            log.push_back(c.function);
            return pageAnswer;
        };
        // The recorder takes the name the strategies look analytics up by, so their tracking lands
        // in the log without any further wiring.
        facade->createContext(contexts::Analytics, Text(), {}, {std::make_shared<RecordingAnalytics>(log)});
    }

    // Starts the controller in a context of its own, as the declaration file would.
    template <class C>
    std::shared_ptr<C> start(const std::string& context) {
        // Creating the context is what initializes the controller and lets it register as the
        // active network, so the order of these calls matters in the tests. The controller is also
        // returned, for calls that do not go through the context.
        auto controller = std::make_shared<C>();
        facade->createContext(Text(context), Text(), {}, {controller});
        return controller;
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    Value pageAnswer;
    std::vector<std::string> log;
};

TEST_F(SocialNetworkTest, WithoutAnActiveNetworkEveryGetterGivesNone) {
    // The feature has to be off before the controller starts, since it is looked at during
    // registration.
    features::disable(features::kimbelIntegration);
    start<KimbelController>("com.kalvo::Kimbel");
    EXPECT_EQ(SocialNetworkUtils::activeController(), nullptr);
    EXPECT_FALSE(SocialNetworkUtils::isSomeSocialNetworkConnected());
    EXPECT_FALSE(SocialNetworkUtils::canPostToSocialNetwork());
    // None takes a different form by return type: a null pointer for objects and classes, a null
    // text for the names, a nullish value for the icon.
    EXPECT_TRUE(SocialNetworkUtils::socialNetworkInternalIdentifier().isNull());
    EXPECT_TRUE(SocialNetworkUtils::socialNetworkInternalAbbr().isNull());
    EXPECT_EQ(SocialNetworkUtils::socialNetworkIconClass(), nullptr);
    EXPECT_EQ(SocialNetworkUtils::socialNetworkIconLargeClass(), nullptr);
    EXPECT_TRUE(SocialNetworkUtils::socialNetworkIcon().isNullish());
    EXPECT_EQ(SocialNetworkUtils::getPostStrategy(WallPostType::LEVEL_UP, Text("3")), nullptr);
}

TEST_F(SocialNetworkTest, TheFirstRegistrationWhoseFeatureIsOnWinsForGood) {
    // Kimbel starts with its feature off and is passed over, so Hanvolt is the first to qualify
    // and Sorvat comes too late. Nothing after that unseats Hanvolt: not another Kimbel with its
    // feature on, not switching off Hanvolt's own feature, not deleting its context.
    features::disable(features::kimbelIntegration);
    start<KimbelController>("com.kalvo::Kimbel");
    auto hanvolt = start<HanvoltController>("com.kalvo::Hanvolt");
    start<SorvatController>("com.kalvo::Sorvat");
    features::enable(features::kimbelIntegration);
    start<KimbelController>("com.kalvo::Kimbel2");
    features::disable(features::hanvoltIntegration);
    facade->getContextManager().deleteContext(Text("com.kalvo::Hanvolt"));

    EXPECT_EQ(SocialNetworkUtils::activeController(), std::dynamic_pointer_cast<ISocialNetworkController>(hanvolt));
    EXPECT_EQ(SocialNetworkUtils::socialNetworkInternalIdentifier(), "hanvolt");
    EXPECT_EQ(SocialNetworkUtils::socialNetworkInternalAbbr(), "HVLT");
    // A partner network is connected whatever the page offers.
    page->pageAvailable = false;
    EXPECT_TRUE(SocialNetworkUtils::isSomeSocialNetworkConnected());
    EXPECT_TRUE(SocialNetworkUtils::canPostToSocialNetwork());
    // Posting has a feature switch of its own on top of the connection, so the network stays
    // active while posting is turned off.
    features::disable(features::postToSocialNetwork);
    EXPECT_FALSE(SocialNetworkUtils::canPostToSocialNetwork());
    auto icon = SocialNetworkUtils::socialNetworkIcon().as<Bitmap>();
    ASSERT_NE(icon, nullptr);
    // The small icon is 16 pixels wide and the large one 32, which tells the two getters apart.
    EXPECT_EQ(icon->bitmapData()->width(), 16);
    EXPECT_EQ(SocialNetworkUtils::socialNetworkIconLarge().as<Bitmap>()->bitmapData()->width(), 32);
    // The one that lost still answers its own context.
    auto sorvat = Contexts::get("com.kalvo::Sorvat")->as<ISocialNetworkController>();
    EXPECT_EQ(sorvat.identifier(), "sorvat");
    // A post strategy crosses the call proxy as itself.
    auto strategy = sorvat.getPostStrategy(WallPostType::LEVEL_UP, Text("4"));
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->wallPostId(), "LEVEL_UP_4");
}

TEST_F(SocialNetworkTest, ThePartnerNetworksAsTheirTableSaysOfThem) {
    struct Row {
        std::shared_ptr<ISocialNetworkController> controller;
        const char* member;
        const char* identifier;
        const char* abbr;
        bool icons;
        std::string_view strategy;
        bool photoMedia;
    };
    const std::string ns = "com.kalvo.utils.socialnetwork::";
    // A braced list is evaluated from left to right, so Kimbel is started first and becomes the
    // active network. Reordering the rows would change the checks at the end of this test.
    const std::vector<Row> rows{
        {start<KimbelController>("a"), "KimbelController", "kimbel", "KIMBEL", false, "PostStrategy", false},
        {start<UlmaroskController>("b"), "UlmaroskController", "ulmarosk", "Ulmarosk", true, "PostStrategy", false},
        {start<PeltorisController>("c"), "PeltorisController", "peltoris", "PELTORIS", true, "NoPhotoPostStrategy",
         false},
        {start<HanvoltController>("d"), "HanvoltController", "hanvolt", "HVLT", true, "NoPostStrategy", false},
        {start<WexaController>("e"), "WexaController", "wexa", "WEXA", true, "PhotoMediaPostStrategy", true},
        {start<SorvatController>("f"), "SorvatController", "sorvat", "SORVAT", true, "PostStrategy", false},
        {start<JaspController>("g"), "JaspController", "jasp", "JASP", true, "NoPhotoPostStrategy", false},
        {start<FacebookController>("h"), "FacebookController", "facebook", "FB", true, "PostStrategy", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.member);
        auto member = std::dynamic_pointer_cast<ControllerMediator>(row.controller);
        EXPECT_EQ(member->getMediatorName(), row.member);
        EXPECT_EQ(row.controller->identifier(), row.identifier);
        EXPECT_EQ(row.controller->internalAbbr(), row.abbr);
        // Both icon sizes are present or absent together, so one column covers the two getters.
        EXPECT_EQ(row.controller->iconClass() != nullptr, row.icons);
        EXPECT_EQ(row.controller->iconLargeClass() != nullptr, row.icons);
        auto strategy = row.controller->getPostStrategy(WallPostType::BADGE, Text("2"));
        // Compares the qualified class name instead of casting, since a cast to PostStrategy would
        // also accept the more special strategies.
        EXPECT_EQ(strategy->classInfo().qualifiedName(), ns + std::string(row.strategy));
        EXPECT_EQ(strategy->wallPostId(), "BADGE_2");
        const auto interests = member->listNotificationInterests();
        // Interfaces are matched by the address of their descriptor. Of the networks in the table,
        // Wexa alone is expected to offer photo media.
        const bool listsPhotoMedia =
            std::find(interests.begin(), interests.end(), &ISocialNetworkPhotoMediaController::desc) != interests.end();
        EXPECT_EQ(listsPhotoMedia, row.photoMedia);
    }
    // Start-up makes each nameable: made by name, it is the member named after its class.
    for (const ClassInfo* cls : SocialNetworkUtils::memberClasses()) {
        auto made = std::dynamic_pointer_cast<IControllerMediator>(cls->create());
        ASSERT_NE(made, nullptr) << cls->qualifiedName();
        const std::string_view name = cls->qualifiedName();
        // Drops everything up to and including "::", so
        // "com.kalvo.utils.socialnetwork::WexaController" is compared as "WexaController".
        EXPECT_EQ(made->getMediatorName().view(), name.substr(name.find("::") + 2));
    }
    // The first of them (Kimbel) is active: no icons.
    EXPECT_EQ(SocialNetworkUtils::socialNetworkInternalIdentifier(), "kimbel");
    EXPECT_TRUE(SocialNetworkUtils::socialNetworkIcon().isNullish());
}

TEST_F(SocialNetworkTest, FacebookConnectMeansThePageCouldBeAskedAndIsAskedOnce) {
    parameters->values["fcp"] = "true";
    auto fb = start<FacebookController>(std::string(contexts::FacebookController));
    // The page says no, and connecting is still available: what counts is that the page could be
    // asked at all. The log holds one question after two calls because the first outcome is
    // remembered.
    pageAnswer = Value(false);
    EXPECT_TRUE(fb->isConnectAvailable());
    EXPECT_TRUE(fb->isConnectAvailable());
    EXPECT_EQ(log, (std::vector<std::string>{"fb_connectStatus"}));
    EXPECT_FALSE(fb->isFacebookConnected());
    // The parameter "fcp" is already "true" here, yet this is no canvas, because the page does not
    // report a connection.
    EXPECT_FALSE(fb->isFacebookCanvas());
    EXPECT_TRUE(SocialNetworkUtils::isSomeSocialNetworkConnected());

    // The connection itself is not remembered: the new answer takes effect at once, unlike the
    // availability above.
    pageAnswer = Value(true);
    EXPECT_TRUE(fb->isFacebookConnected());
    // The parameter must be exactly "true"; other case, a number or a trailing space does not
    // count.
    for (const char* fcp : {"TRUE", "1", "true "}) {
        parameters->values["fcp"] = fcp;
        EXPECT_FALSE(fb->isFacebookCanvas()) << fcp;
    }
    parameters->values["fcp"] = "true";
    EXPECT_TRUE(fb->isFacebookCanvas());

    log.clear();
    // The status questions above are recorded too, and the indexes into the calls below have to
    // start at the first post.
    page->calls.clear();
    fb->postToOwnFeed(Text("1"), Text("2"), Text("3"), Text("4"), Text("5"), Text("6"), Text("7"), Text("8"));
    fb->postToOwnFeedDirect(Text("a"), Text(), Text(), Text(), Text(), Text(), Text(), Text("h"));
    fb->giftUsers();
    EXPECT_EQ(log, (std::vector<std::string>{"postToOwnFeed", "postToOwnFeedDirect", "fb_giftUsers"}));
    ASSERT_EQ(page->calls.size(), 3u);
    // Joining the eight arguments shows in one comparison that none is lost, doubled or out of
    // order.
    std::string texts;
    for (const Value& v : page->calls[0].args) texts += v.asText().str();
    EXPECT_EQ(texts, "12345678");
    // Null texts still take their places, so the page receives eight arguments even when six of
    // them are null.
    EXPECT_EQ(page->calls[1].args.size(), 8u);
    EXPECT_TRUE(page->calls[2].args.empty());
}

TEST_F(SocialNetworkTest, FacebookWithoutAUsablePageIsNeverAvailable) {
    struct Row {
        const char* name;
        bool pageThere;
        bool pageFails;
        bool featureOn;
    };
    // Makes each context name unique, because the controllers of earlier rows remain in theirs.
    int n = 0;
    for (const Row& row : {Row{"no page", false, false, true}, Row{"failing page", true, true, true},
                           Row{"feature off", true, false, false}}) {
        SCOPED_TRACE(row.name);
        page->pageAvailable = row.pageThere;
        page->calls.clear();
        // Throws the error a page blocked by its sandbox would raise. In the "feature off" row the
        // page would gladly answer true, so the refusal there can come only from the feature.
        page->onCall = [&](const RecordingPageHost::Call&) -> Value {
            if (row.pageFails) throw SecurityError(Text("sandbox says no"));
            return Value(true);
        };
        if (row.featureOn)
            features::host().enable(features::facebookIntegration);
        else
            features::host().disable(features::facebookIntegration);
        parameters->values["fcp"] = "true";
        auto fb = start<FacebookController>(std::string(contexts::FacebookController) + std::to_string(n++));

        EXPECT_FALSE(fb->isConnectAvailable());
        EXPECT_FALSE(fb->isFacebookConnected());
        EXPECT_FALSE(fb->isFacebookCanvas());
        // The page recovers: the answer stays, and nothing is posted.
        page->pageAvailable = true;
        page->onCall = nullptr;
        // The first outcome holds for the life of the controller, bad ones included, even though
        // the page now works.
        EXPECT_FALSE(fb->isConnectAvailable());
        page->calls.clear();
        // The posting calls depend on the remembered availability too, so they stay silent where
        // the recovered page would have taken them.
        fb->postToOwnFeed(Text("1"), Text("2"), Text("3"), Text("4"), Text("5"), Text("6"), Text("7"), Text("8"));
        fb->postToOwnFeedDirect(Text("1"), Text("2"), Text("3"), Text("4"), Text("5"), Text("6"), Text("7"), Text("8"));
        fb->giftUsers();
        EXPECT_TRUE(page->calls.empty());
    }
    // Only the feature decides the registration, not the page.
    EXPECT_EQ(SocialNetworkUtils::socialNetworkInternalIdentifier(), "facebook");
}

TEST_F(SocialNetworkTest, PhotoMediaIdsArePerPlatformAndPostType) {
    struct Row {
        const char* mainDomain;
        const char* key;
    };
    // The key is the main domain up to its first dot: "wexa-games.example" gives "wexa-games",
    // while "plain" has no dot and is used whole. A null or an empty domain falls back to "kalvo".
    for (const Row& row :
         {Row{nullptr, "kalvo"}, Row{"", "kalvo"}, Row{"wexa-games.example", "wexa-games"}, Row{"plain", "plain"}}) {
        SCOPED_TRACE(row.key);
        Mapping::getInstance().mainDomain = row.mainDomain ? Text(row.mainDomain) : Text();
        // The null and the empty domain share the key "kalvo", so a suffix of n or d keeps their
        // context names apart.
        auto wexa = start<WexaController>(std::string("com.kalvo::Wexa") + row.key + (row.mainDomain ? "d" : "n"));
        EXPECT_EQ(wexa->platformKey(), row.key);
        EXPECT_TRUE(wexa->generatePhotoMediaId(WallPostType::LEVEL_UP).isNull());
        // Ids are filed under the platform as well as the post type, so one added for another
        // platform must not show up here.
        wexa->addPhotoMediaId(Text("elsewhere"), Text("LEVEL_UP"), Text("x"));
        EXPECT_TRUE(wexa->generatePhotoMediaId(WallPostType::LEVEL_UP).isNull());
        wexa->addPhotoMediaId(Text(row.key), Text("LEVEL_UP"), Text("photo-1"));
        // Adding a second id for the same platform and type replaces the first.
        wexa->addPhotoMediaId(Text(row.key), Text("LEVEL_UP"), Text("photo-2"));
        EXPECT_EQ(wexa->generatePhotoMediaId(WallPostType::LEVEL_UP), "photo-2");
        EXPECT_TRUE(wexa->generatePhotoMediaId(WallPostType::BADGE).isNull());

        // A photo id known for the post type takes the place of the strategy's own image. Nothing
        // was added for BADGE, so that post keeps "own.png".
        auto strategy = wexa->getPostStrategy(WallPostType::LEVEL_UP, Text());
        strategy->imageId = Text("own.png");
        EXPECT_EQ(strategy->generatePostParameters(nullptr)->get("picture").asText(), "photo-2");
        auto badge = wexa->getPostStrategy(WallPostType::BADGE, Text());
        badge->imageId = Text("own.png");
        EXPECT_EQ(badge->generatePostParameters(nullptr)->get("picture").asText(), "own.png");
    }
}

// The post for a reached level, as the callers fill it.
std::shared_ptr<PostStrategy> levelPost(const std::shared_ptr<PostStrategy>& post, bool withAction = true) {
    // Fills the strategy it is given and returns the same object, so callers can create, fill and
    // post in one expression. The action is the one optional part: without it the page view is
    // tracked but no genlog entry is written.
    post->imageId = Text("https://img.test/level12.png");
    post->analyticsTrackPage = Text("/Client/FB/POST/LevelUp");
    post->analyticsTrackingPath = Text("/js/FB/Post/levelup_FB");
    if (withAction) post->analyticsTrackGenlogAction = TrackUserActionType::VIRAL_HOOK_CLICK;
    post->analyticsTrackGenlogObject = Text("levelUp");
    post->analyticsTrackGenlogFunnelMeta = Text("levelUp");
    return post;
}

std::shared_ptr<Object> parametersOf(const std::string& name) {
    // Holds one number and one text on purpose, since quoting changes texts and leaves numbers
    // alone.
    auto map = makeObject();
    map->set(Text("level"), Value(12));
    map->set(Text("name"), Value(Text(name)));
    return map;
}

TEST_F(SocialNetworkTest, WallPostIdsJoinTypeAndIndex) {
    struct Row {
        std::shared_ptr<WallPostType> type;
        Text index;
        const char* id;
    };
    // The underscore belongs to the index and is dropped with it: an empty index and a null one
    // both give the bare type name.
    for (const Row& row : {Row{WallPostType::LEVEL_UP, Text("12"), "LEVEL_UP_12"},
                           Row{WallPostType::ROOM_UPDATED, Text(""), "ROOM_UPDATED"},
                           Row{WallPostType::ROOM_UPDATED, Text(), "ROOM_UPDATED"}})
        EXPECT_EQ(PostStrategy(row.type, row.index).wallPostId(), row.id);
}

TEST_F(SocialNetworkTest, InAPageThePostGoesToThePageWithTheCallersMapUntouchedThenIsTracked) {
    auto post = levelPost(std::make_shared<PostStrategy>(WallPostType::LEVEL_UP, Text("12")));
    auto params = parametersOf("Mia");
    post->startPosting(params);
    // The page is called before analytics, and the page view is tracked before the genlog entry.
    EXPECT_EQ(log, (std::vector<std::string>{"Kalvo.Virality.postToOwnWall", "trackPage /Client/FB/POST/LevelUp",
                                             "trackGenlog VIRAL_HOOK_CLICK levelUp levelUp"}));
    ASSERT_EQ(page->calls.at(0).args.size(), 1u);
    auto map = page->calls[0].args[0].asObject();
    EXPECT_EQ(map->get("wallPostId").asText(), "LEVEL_UP_12");
    EXPECT_EQ(map->get("picture").asText(), "https://img.test/level12.png");
    EXPECT_EQ(map->get("analyticsTrackingPath").asText(), "/js/FB/Post/levelup_FB");
    // The page gets the caller's own object, not a copy, so any change made on the way would show
    // in params. The name is therefore still unquoted.
    EXPECT_EQ(map->get("parameters").asObject(), params);
    EXPECT_EQ(params->get("name").asText(), "Mia");

    // Without parameters an empty map; without an action only the page view.
    log.clear();
    levelPost(std::make_shared<PostStrategy>(WallPostType::ROOM_UPDATED), false)->startPosting();
    EXPECT_EQ(log, (std::vector<std::string>{"Kalvo.Virality.postToOwnWall", "trackPage /Client/FB/POST/LevelUp"}));
    auto empty = page->calls.back().args[0].asObject()->get("parameters").asObject();
    // The page can rely on a parameters object being there, since leaving them out does not
    // produce null.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->members().empty());

    // A network without wall posts hands nothing on, but the attempt is tracked.
    log.clear();
    // This strategy makes no page call at all, which is why the log begins with the page view.
    levelPost(std::make_shared<NoPostStrategy>(WallPostType::BADGE))->startPosting(parametersOf("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"trackPage /Client/FB/POST/LevelUp",
                                             "trackGenlog VIRAL_HOOK_CLICK levelUp levelUp"}));
    levelPost(std::make_shared<NoPhotoPostStrategy>(WallPostType::BADGE))->startPosting();
    // An image was set by levelPost, yet this strategy sends an empty text in its place instead of
    // leaving the member out.
    EXPECT_EQ(page->calls.back().args[0].asObject()->get("picture").asText(), "");
}

TEST_F(SocialNetworkTest, QuotingChangesTheCallersTextsInPlace) {
    PostStrategy post(WallPostType::LEVEL_UP, Text("12"));
    post.imageId = Text("p.png");
    auto params = parametersOf("Mia");
    // The quote mark goes around each text, including the type and index once joined. The tracking
    // path was never set and comes out as an empty pair of quotes.
    auto map = post.generatePostParameters(params, "'");
    EXPECT_EQ(map->get("wallPostId").asText(), "'LEVEL_UP_12'");
    EXPECT_EQ(map->get("picture").asText(), "'p.png'");
    EXPECT_EQ(map->get("analyticsTrackingPath").asText(), "''");
    // The same object is returned inside the map, so the quoting reaches the caller: running it
    // twice on one map would quote the name twice.
    EXPECT_EQ(map->get("parameters").asObject(), params);
    EXPECT_EQ(params->get("name").asText(), "'Mia'");
    EXPECT_EQ(params->get("level").asNumber(), 12);
}

TEST_F(SocialNetworkTest, OnTheDesktopTheWebViewGetsJsonThatNoNameCanBreakOutOf) {
    page->pageAvailable = false;
    // Being constructed makes it the runtime's current bridge. It must exist before the post
    // starts, or the post would go nowhere.
    auto bridge = std::make_shared<RecordingFirebaseBridge>();
    auto post = levelPost(std::make_shared<PostStrategy>(WallPostType::LEVEL_UP, Text("12")));
    // Mixes quotes, brackets, a backslash and non-ASCII bytes, the characters that could end a
    // script string early or be altered on the way.
    const std::string name = "Mi\"a\"); alert(1); (\"\\ \xE2\x80\xA8 Zo\xC3\xAB";
    auto params = parametersOf(name);
    auto nested = makeObject();
    // The object contains itself, so writing it out naively would never end. The JSON is expected
    // to carry null at that point and to keep the tags beside it.
    nested->set(Text("self"), Value(nested));
    nested->set(Text("tags"), Value(makeArray({Value(Text("a")), Value(1.5), Value(true)})));
    params->set(Text("more"), Value(nested));
    post->startPosting(params);

    ASSERT_EQ(bridge->calls.size(), 1u);
    const auto& call = bridge->calls[0];
    EXPECT_EQ(call.operation, "openVirality");
    EXPECT_EQ(call.page, "postToOwnWall");
    EXPECT_EQ(call.dimensions, FixedFirebaseWebDimensions::VIRALITY());
    ASSERT_EQ(call.values.size(), 1u);
    const std::string text = call.values[0].asText().str();
    // Non-ASCII characters must arrive as escapes, so each byte of the text is checked to be below
    // 0x80.
    for (unsigned char c : text) EXPECT_LT(c, 0x80) << text;
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json.at("wallPostId"), "LEVEL_UP_12");
    EXPECT_EQ(json.at("picture"), "https://img.test/level12.png");
    EXPECT_EQ(json.at("analyticsTrackingPath"), "/js/FB/Post/levelup_FB");
    // Parsing gives back exactly the original name, without the quotes that were added to the
    // caller's map: escaping, not quoting, shapes the JSON.
    EXPECT_EQ(json.at("parameters").at("name"), name);
    EXPECT_EQ(json.at("parameters").at("level"), 12);
    EXPECT_TRUE(json.at("parameters").at("more").at("self").is_null());
    EXPECT_EQ(json.at("parameters").at("more").at("tags"), nlohmann::json::parse(R"(["a", 1.5, true])"));
    // The caller's own map: texts quoted, numbers not.
    EXPECT_EQ(params->get("name").asText().str(), "\"" + name + "\"");
    EXPECT_EQ(params->get("level").asNumber(), 12);
    EXPECT_EQ(log, (std::vector<std::string>{"trackPage /Client/FB/POST/LevelUp",
                                             "trackGenlog VIRAL_HOOK_CLICK levelUp levelUp"}));
    // The object holds a reference to itself and would not be freed by letting go of it, so the
    // cycle is cut by hand at the end.
    platform::unlinkGraph(Value(nested));
}

TEST_F(SocialNetworkTest, WithNeitherPageNorWebViewNothingIsPostedButTheAttemptIsTracked) {
    // No bridge is created in this test, so both ways out are closed. The post must finish without
    // an error and still leave its two tracking entries, in the usual order.
    page->pageAvailable = false;
    levelPost(std::make_shared<PostStrategy>(WallPostType::LEVEL_UP, Text("3")))->startPosting(parametersOf("a"));
    EXPECT_TRUE(page->calls.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"trackPage /Client/FB/POST/LevelUp",
                                             "trackGenlog VIRAL_HOOK_CLICK levelUp levelUp"}));
}

}  // namespace
}  // namespace kalvo
