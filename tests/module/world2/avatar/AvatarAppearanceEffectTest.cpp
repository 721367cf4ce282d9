// The appearance effect of a user avatar in a room: the effect loader (which products reach the
// repository, what completes and what cancels), and the mediator's flow: the effect after the
// placeholder, in front of and behind the avatar, the beam-in otherwise, what a cancelled load
// leaves, and the ending of an effect. Also the highest-user posts.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/adapter/ClipFiles.h"
#include "core/adapter/ClipLibrary.h"
#include "core/external/ExternalAvatarEvent.h"
#include "core/external/IExternalAppearanceEffectAdvanced.h"
#include "core/features/FeatureHost.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/DomainTypeBridges.h"
#include "domain/content/IChatMessage.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomContextNames.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/AppearanceEffectLoader.h"
#include "module/world2/avatar/ShopAppearanceEffectHost.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/WorldAppearanceAvatarProxy.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/overlay/SelfRemovingOverlay.h"
#include "module/world2/avatar/view/AvatarBeam.h"
#include "module/world2/avatar/view/BaseAvatarManipulationContainer.h"
#include "module/world2/avatar/view/World2AvatarMC.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "support/AnimationFileWriter.h"
#include "support/world/FileServer.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo {
namespace {

using kalvo::testing::AnimationFile;
using kalvo::testing::AnimationImage;
using kalvo::testing::RepositoryService;

// Length of both layers of the simple effect and of the advanced effect's foreground; the test
// that plays an effect to its end ticks the stage this many times.
constexpr int kEffectFrames = 3;

// A timeline with a single filled box and no other content: enough to be shown and to count
// frames. The effect files' roots use one frame, the effect layers kEffectFrames.
ClipData boxes(int frames, uint32_t fill) {
    ClipData data;
    data.totalFrames = frames;
    ClipItem box;
    box.box = {-20, 0, 40, 20};
    box.fill = fill;
    data.items = {box};
    return data;
}

// Builds the timeline straight into a new Clip, without a file. Being a template, it keeps the
// clip's own class, which lets a test tell a Sparkle from a Halo by a cast.
template <class Clip>
std::shared_ptr<Clip> withFrames(int frames, uint32_t fill) {
    auto clip = std::make_shared<Clip>();
    ClipLibrary::buildTimeline(*clip, boxes(frames, fill));
    return clip;
}

// The two layers of the simple effect, made by class as the effect names them.
class Sparkle : public MovieClip {
public:
    static const ClassInfo& classInfoStatic() {
        // A function-local static, built once on first use, so its address can serve as the
        // class's identity wherever the effect names it.
        static const ClassInfo info(
            {.qualifiedName = "test.effects::Sparkle", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 // Whoever holds only the ClassInfo gets a finished three-frame clip from this
                 // factory, without knowing the C++ type.
                 return std::static_pointer_cast<Object>(withFrames<Sparkle>(kEffectFrames, 0xFFFF0000));
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// Same pattern as Sparkle in another colour and class, so that a mix-up of the two layers would
// fail the casts in the tests.
class Halo : public MovieClip {
public:
    static const ClassInfo& classInfoStatic() {
        static const ClassInfo info(
            {.qualifiedName = "test.effects::Halo", .base = &MovieClip::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(withFrames<Halo>(kEffectFrames, 0xFF0000FF));
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The root behaviours that effect files name.
class SimpleEffect : public MovieClip, public virtual IExternalAppearanceEffect {
public:
    // The simple kind of effect only names classes; making the clips from them is left to the
    // caller.
    const ClassInfo* foregroundEffectClass() const override { return &Sparkle::classInfoStatic(); }
    const ClassInfo* backgroundEffectClass() const override { return &Halo::classInfoStatic(); }
};

// The advanced kind makes its layers itself and is given the avatar's proxy to work on, so both
// class getters answer null.
class AdvancedEffect : public MovieClip, public IExternalAppearanceEffectAdvanced {
public:
    // Static because the clip library creates the effect and a test has no hand on that instance.
    // The fixture's destructor resets it, so one test's proxy does not live on into the next.
    static inline AppearanceAvatarProxyPtr seen;
    const ClassInfo* foregroundEffectClass() const override { return nullptr; }
    const ClassInfo* backgroundEffectClass() const override { return nullptr; }
    MovieClipPtr createForeground(const AppearanceAvatarProxyPtr& avatar) override {
        seen = avatar;
        return withFrames<MovieClip>(kEffectFrames, 0xFFFF00FF);
    }
    // An effect may do without a layer: null here must lead to no background overlay.
    MovieClipPtr createBackground(const AppearanceAvatarProxyPtr&) override { return nullptr; }
};

// Answers every repository name from the file server after the call, as the real resolver does.
class ServerResolver : public IReferenceResolver {
public:
    ServerResolver(EventLoop& loop, const testing::FileServer& server) : loop_(loop), server_(server) {}
    bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) override {
        asked.push_back(uri.str());
        const std::string prefix(AppearanceEffectLoader::kRepositoryFolder);
        // Swaps the repository folder for the server's:
        // "resource:/Shared/AppearanceEffects/simple.swf" becomes "/repository/simple.swf". The
        // prefix is cut by length and not compared; the min keeps substr from throwing on a name
        // shorter than it.
        const std::string path = "/repository/" + uri.str().substr(std::min(uri.str().size(), prefix.size()));
        // The responder is captured by value, so it lives until the loop's later turn runs this
        // answer.
        loop_.later([responder, url = server_.url(path)] { responder->result(Value(Text(url))); });
        return false;
    }
    void invalidate(const Text&) override {}
    // Each name asked for, in order; an empty list proves that a product was refused before it got
    // as far as the repository.
    std::vector<std::string> asked;

private:
    // Loop and server are borrowed and must outlive the resolver's use.
    EventLoop& loop_;
    const testing::FileServer& server_;
};

// The world bus's chat member: the local lines handed to it.
class RecordingChat : public ControllerMediator, public Recording<IChat> {
public:
    Text getMediatorName() const override { return Text("Chat"); }
    // Interest in the IChat interface is what this member declares to the bus, so that chat calls
    // can be passed to it.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IChat::desc}; }
    void initialize() override {}
    void dispose() override {}
    void sendLocalChatMessage(std::shared_ptr<IChatMessage> message) override { lines.push_back(message); }
    std::vector<std::shared_ptr<IChatMessage>> lines;
};

// A scaleX of -1 mirrors the drawing, so "west" with -1 shows an avatar that faces east.
std::shared_ptr<ActionDisplayData> display(const char* file, const char* direction, double scaleX = 1) {
    auto data = std::make_shared<ActionDisplayData>();
    data->setFile(Text(file));
    data->setDirection(Text(direction));
    data->setScaleX(scaleX);
    return data;
}

struct ServerFirst {
    // Outlives the client's runtime, whose connections it would otherwise wait for.
    testing::FileServer server;
};

// Plays a user avatar's arrival in a room with real loading over a local server. The constructor
// sets up server, resolver and effect files, enter() brings in the avatar, settle() lets loads
// finish and tick() plays frames. ServerFirst stands first among the bases, so the server is built
// before the client and destroyed after it.
class AvatarAppearanceEffectTest : public ServerFirst, public testing::World2Test {
protected:
    AvatarAppearanceEffectTest() : World2Test(3) {
        server.start();
        resolver = std::make_shared<ServerResolver>(*loop, server);
        // Set for the class and not for an object, so every constructed fixture puts its own
        // resolver, with its own server, in place.
        ResourceRefImpl::setResolver(resolver);
        // Reads the effect files: their bytes carry nothing but a class name. Bytes without one
        // are declined with nullopt, which leaves other content, such as the avatar's look, to
        // other readers.
        ClipFiles::getInstance().addSource([](const std::vector<uint8_t>& bytes) -> std::optional<ClipFile> {
            const std::string name = RepositoryService::clipName(bytes);
            if (name.empty()) return std::nullopt;
            ClipFile file;
            file.root = boxes(1, 0xFF00FF00);
            // The root's class name is the link to the behaviours registered below: it decides
            // which effect class the loaded root becomes.
            file.root.className = Text(name);
            return file;
        });
        ClipLibrary::getInstance().registerBehaviour(Text("test.effects::Simple"),
                                                     [] { return std::make_shared<SimpleEffect>(); });
        ClipLibrary::getInstance().registerBehaviour(Text("test.effects::Advanced"),
                                                     [] { return std::make_shared<AdvancedEffect>(); });
        effect("simple", "test.effects::Simple");
        effect("advanced", "test.effects::Advanced");
        // No behaviour is registered under this name, so the file loads well but its root is no
        // effect.
        effect("plain", "test.effects::NoEffect");
        server.failWith("/repository/missing.swf", 404);
        // Switched on for each test anew, because one test below switches it off along the way.
        features::enable(features::appearanceEffects);
        room->setIsrn(Text("1-7-0"));
        stage->addChild(layer);
    }
    ~AvatarAppearanceEffectTest() override {
        // A mediator without a facade is already out of its context and is not disposed again.
        if (mediator && mediator->facade()) mediator->dispose();
        // The condition never holds, so this simply turns the loop for 50 ms, giving pending loads
        // and deferred calls time to run out while client and server still exist.
        settle([] { return false; }, 50);
        AdvancedEffect::seen.reset();
    }

    void effect(const std::string& sku, const std::string& className) {
        server.addFile("/repository/" + sku + ".swf", RepositoryService::clipBytes(className),
                       Loader::kMovieContentType);
    }
    // An avatar directory with one "idle1" file, 30 x 60 above the origin in every direction.
    std::string lookDir(const std::string& name) {
        // Five drawn directions are enough for eight: the eastern ones are western drawings
        // mirrored. The height of 60 above the origin puts the head at y = -60, where the tests
        // expect the overlays.
        AnimationFile file;
        for (const char* direction : {"south", "southwest", "west", "northwest", "north"})
            file.images.push_back(
                {direction,
                 AnimationImage{
                     .bitmap = nullptr, .color = 0xFF00FF00, .width = 30, .height = 60, .x = -15, .y = -60}});
        const auto bytes = kalvo::testing::writeAnimationFile(file);
        server.addFile("/" + name + "/swf/idle1.swf", std::string(bytes.begin(), bytes.end()),
                       Loader::kMovieContentType);
        return server.url("/" + name + "/swf");
    }
    int effectRequests() const {
        // Sums over the known effect files, leaving look files out. The server's counts keep
        // growing within a test, so callers compare with a number taken before.
        int n = 0;
        for (const char* sku : {"simple", "advanced", "plain", "missing"})
            n += server.requestCount("/repository/" + std::string(sku) + ".swf");
        return n;
    }

    // The avatar's context as the room view makes it, placed in the room's layer.
    void enter(const char* sku, bool supress = false, const char* direction = "south", double scaleX = 1) {
        // The model is completed, with profile, look and beam flag, before createContext brings it
        // together with the mediator; a flag set later could miss the first appearance.
        model = std::make_shared<World2AvatarImpl>();
        model->setProfileId(Text("12"));
        model->setType(Text("Avatar"));
        model->setParent(room);
        profile = std::make_shared<BaseProfileInfo>();
        profile->setName(Text("Mia"));
        profile->setAvatarDir(Text(lookDir("look")));
        // Without a sku the profile names no effect product, and the avatar arrives with the beam.
        if (sku) profile->setAppearanceEffectSku(Text(sku));
        model->setBaseProfileInfo(profile);
        model->setActionDisplayData(display("idle1", direction, scaleX));
        model->setSupressNextBeam(supress);
        mediator = std::make_shared<World2AvatarMediator>();
        // The "12" in the context's name matches the profile id above, and leave() must use the
        // same name to find the context again.
        client.facade().createContext(RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), "12"),
                                      Text("com.kalvo.world2::Avatar"), {model}, {mediator});
        mediator->setContainer(layer);
        // Asked for after the container is set, and kept because most checks look at the avatar's
        // clip and not at the mediator.
        clip = std::dynamic_pointer_cast<World2AvatarMC>(mediator->avatarMC());
        ASSERT_TRUE(clip);
    }
    void leave() {
        // The context goes first, then the fixture's own references. Needed before a second
        // enter() in one test, which uses the same context name.
        client.facade().deleteContext(RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), "12"));
        mediator.reset();
        clip.reset();
    }
    // Turns with the clock moving 1 ms a turn, until done or ms of real time have passed.
    bool settle(const std::function<bool()>& done, int64_t ms = 5000) {
        // The limit is in real time because the server's answers come over real connections,
        // however fast the manual clock runs.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The condition is checked before the first turn, so one that already holds costs no turn.
        // A condition that is always false makes settle a plain wait, and its false result is then
        // ignored.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            loop->advance(1);
            loop->runOnce(1);
        }
        return true;
    }
    // False also while there is no clip, as before enter() and after leave().
    bool beamShown() const { return clip && std::dynamic_pointer_cast<AvatarBeam>(clip->overlayForeground()); }
    // Plays frames by hand, apart from the clock that settle() moves, so a test can stop an
    // animation one frame before its end.
    void tick(int n) {
        for (int i = 0; i < n; ++i) stage->tick();
    }

    ManualClock* clock = &client.clock();
    EventLoop* loop = &client.loop();
    std::shared_ptr<ServerResolver> resolver;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(200, 200);
    SpritePtr layer = std::make_shared<Sprite>();
    std::shared_ptr<World2AvatarImpl> model;
    std::shared_ptr<BaseProfileInfo> profile;
    // Mediator, clip, model and profile are null until enter() makes them.
    std::shared_ptr<World2AvatarMediator> mediator;
    std::shared_ptr<World2AvatarMC> clip;
};

// Letters, digits, "_" and "-" pass. What could lead out of the folder or change the address is
// refused: slashes, dots, spaces, "%", "?" and bytes beyond ASCII, here a two-byte UTF-8 letter.
TEST(AppearanceEffectLoaderTest, OnlyAPlainProductNameMakesARepositoryName) {
    struct Case {
        const char* sku;
        const char* uri;  // null: refused
    } cases[] = {
        {"sparkle", "resource:/Shared/AppearanceEffects/sparkle.swf"},
        {"Effect_2-b", "resource:/Shared/AppearanceEffects/Effect_2-b.swf"},
        {"", nullptr},
        {"../User/1/x", nullptr},
        {"a/b", nullptr},
        {"a.b", nullptr},
        {"a b", nullptr},
        {"a%2Fb", nullptr},
        {"a?b", nullptr},
        {"\xC3\xA4", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        const Text uri = AppearanceEffectLoader::uriOf(c.sku);
        // A refusal must be a null text, which differs from an empty one.
        if (c.uri)
            EXPECT_EQ(uri.str(), c.uri);
        else
            EXPECT_TRUE(uri.isNull());
    }
}

TEST_F(AvatarAppearanceEffectTest, TheLoaderCompletesWithAnEffectAndCancelsEverythingElse) {
    // Two different failures reach the server, a file that is no effect and a 404; "../simple" is
    // cancelled with 0 requests, since its name is refused before anything is asked for.
    struct Case {
        const char* sku;
        bool completes;
        int requests;  // to the repository's files
    } cases[] = {
        {"simple", true, 1}, {"advanced", true, 1}, {"plain", false, 1}, {"missing", false, 1}, {"../simple", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        // Earlier cases have raised the counts already, so each case measures its own difference.
        const int before = effectRequests();
        bool called = false;
        auto loader = AppearanceEffectLoader::getLoader([&] { called = true; });
        std::vector<std::string> outcome;
        auto done = loader->addEventListener(Text(Event::COMPLETE), [&](Event&) { outcome.push_back("complete"); });
        auto cancel = loader->addEventListener(Text(AppearanceEffectLoader::CANCEL),
                                               [&](Event&) { outcome.push_back("cancel"); });
        loader->load(Text(c.sku), AppearanceEffectType::APPEARANCE);
        // Even the refused name, whose outcome is known at once, must report later, so that a
        // caller can finish its own set-up after load() returns.
        EXPECT_TRUE(outcome.empty()) << "never during the call";
        ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
        // Waits a little longer after the first event, so that a second one would show up in
        // outcome and fail the exact comparison.
        settle([] { return false; }, 20);
        EXPECT_EQ(outcome, std::vector<std::string>{c.completes ? "complete" : "cancel"});
        EXPECT_EQ(loader->loadedContent() != nullptr, c.completes);
        if (c.completes) {
            EXPECT_TRUE(std::dynamic_pointer_cast<IExternalAppearanceEffect>(loader->loadedContent()));
        }
        EXPECT_EQ(effectRequests() - before, c.requests);
        EXPECT_FALSE(called) << "the finish function is the effect's, not the loader's";
        // The loader merely carries the function, for whoever plays the effect to call at its end.
        ASSERT_TRUE(loader->onFinish());
    }
}

// The world's effects as the creator view sees them: loads for the shop preview over loopback,
// the proxy container that tells of each new direction, the container that follows the alpha
// events of a simple effect's clip.
TEST_F(AvatarAppearanceEffectTest, TheCreatorViewsHostLoadsEffectsAndMakesTheirContainers) {
    // Puts the world's host behind the general interface; from here on the test speaks to it as
    // installed() returns it.
    ShopAppearanceEffectHost::install();
    auto host = IAppearanceEffectHost::installed();
    ASSERT_TRUE(host);
    // One product that loads and one that answers 404, as both outcomes must reach the caller
    // through the host's own loader interface.
    for (auto [sku, completes] : {std::pair{"advanced", true}, {"missing", false}}) {
        SCOPED_TRACE(sku);
        auto loading = host->getLoader();
        std::vector<std::string> outcome;
        auto done = loading->addEventListener(Text(Event::COMPLETE), [&](Event&) { outcome.push_back("complete"); });
        auto cancel = loading->addEventListener(Text(IAppearanceEffectLoading::CANCEL),
                                                [&](Event&) { outcome.push_back("cancel"); });
        loading->load(Text(sku));
        ASSERT_TRUE(settle([&] { return !outcome.empty(); }));
        EXPECT_EQ(outcome, std::vector<std::string>{completes ? "complete" : "cancel"});
        EXPECT_EQ(std::dynamic_pointer_cast<IExternalAppearanceEffectAdvanced>(loading->loadedContent()) != nullptr,
                  completes);
    }

    auto proxyContainer = host->createProxyContainer();
    int turns = 0;
    auto turned = proxyContainer->onDirectionChanged([&] { ++turns; });
    // Setting the direction it already has is no change and must not call the listener; "west"
    // afterwards is one.
    proxyContainer->setAvatarDirection(Text("south"));
    EXPECT_EQ(turns, 0) << "it faces south from the start";
    proxyContainer->setAvatarDirection(Text("west"));
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<AvatarManipulationProxyContainer>(proxyContainer->display()));

    auto clip = std::make_shared<MovieClip>();
    // The container follows just the event names given here, on the clip given here.
    auto eventContainer = host->createEventContainer(clip, {Text(ExternalAvatarEvent::ALPHA)});
    auto alpha = std::make_shared<ExternalAvatarEvent>(Text(ExternalAvatarEvent::ALPHA));
    // 0.25 has an exact binary form, so the plain equality below holds for a double.
    alpha->alpha = 0.25;
    clip->dispatchEvent(alpha);
    EXPECT_EQ(eventContainer->display()->alpha(), 0.25);
    eventContainer->dispose();
    // The same event object is sent again with another alpha: a container still listening would go
    // to 1.
    alpha->alpha = 1;
    clip->dispatchEvent(alpha);
    EXPECT_EQ(eventContainer->display()->alpha(), 0.25) << "disposed, it follows no more";
}

TEST_F(AvatarAppearanceEffectTest, AStoppedLoaderDispatchesNothing) {
    // The server holds back the file, so the load cannot have finished by the time it is stopped.
    server.hold("/repository/simple.swf");
    auto loader = AppearanceEffectLoader::getLoader();
    int events = 0;
    auto done = loader->addEventListener(Text(Event::COMPLETE), [&](Event&) { ++events; });
    auto cancel = loader->addEventListener(Text(AppearanceEffectLoader::CANCEL), [&](Event&) { ++events; });
    loader->load(Text("simple"));
    // Lets the load get as far as asking for its name, so that stop() meets a load already under
    // way.
    settle([&] { return !resolver->asked.empty(); });
    loader->stop();
    EXPECT_FALSE(loader->isLoading());
    server.release("/repository/simple.swf");
    // An invalid name cancels only after the call; stopped before, nothing comes either.
    loader->load(Text("a/b"));
    loader->stop();
    // Gives both the released file and the cancel deferred by the refused name time to arrive;
    // either one would raise events.
    settle([] { return false; }, 200);
    EXPECT_EQ(events, 0);
}

// A simple effect: after the placeholder the avatar's figure moves into an event container,
// the foreground stands in front of it and the background behind, both at the head; the
// effect's alpha events fade the figure; at the foreground's last frame the effect ends and
// everything is as before.
TEST_F(AvatarAppearanceEffectTest, ASimpleEffectPlaysInFrontAndBehindAfterTheShadowAndEndsItself) {
    enter("simple");
    // Until its look has loaded the avatar is a placeholder; the effect must not start on that.
    EXPECT_TRUE(clip->isShadow());
    ASSERT_TRUE(settle([&] { return mediator->foreground() != nullptr; }));
    EXPECT_FALSE(clip->isShadow()) << "the effect waited for the avatar's look";
    ASSERT_TRUE(clip->mc());
    EXPECT_TRUE(std::dynamic_pointer_cast<Sparkle>(mediator->foreground()));
    EXPECT_TRUE(std::dynamic_pointer_cast<Halo>(mediator->background()));

    auto front = std::dynamic_pointer_cast<SelfRemovingOverlay>(clip->overlayForeground());
    auto back = std::dynamic_pointer_cast<SelfRemovingOverlay>(clip->overlayBackground());
    ASSERT_TRUE(front && back);
    // Each layer sits in an overlay of its own, and the overlay's content is the very clip the
    // mediator reports.
    EXPECT_EQ(front->viewContent(), mediator->foreground());
    EXPECT_EQ(back->viewContent(), mediator->background());
    // Child order is depth: the last child is drawn in front, index 0 behind everything else.
    EXPECT_EQ(clip->getChildIndex(front), clip->numChildren() - 1) << "in front of the avatar";
    EXPECT_EQ(clip->getChildIndex(back), 0) << "behind the avatar";
    // The look is 60 high above the origin, so y = -60 is the top of the head.
    EXPECT_EQ(front->y(), -60);
    EXPECT_EQ(back->y(), -60);

    // The effect fades the container around the figure and not the figure itself, so taking the
    // container away undoes it.
    auto container = dynamic_cast<AvatarManipulationEventContainer*>(clip->mc()->parentRaw());
    ASSERT_TRUE(container) << "the figure is in the effect's container";
    auto fade = std::make_shared<ExternalAvatarEvent>(Text(ExternalAvatarEvent::ALPHA));
    fade->alpha = 0.25;
    mediator->foreground()->dispatchEvent(fade);
    EXPECT_DOUBLE_EQ(container->alpha(), 0.25);
    // The event is made without setting alpha, and the 0.25 from before has to stay.
    mediator->foreground()->dispatchEvent(std::make_shared<ExternalAvatarEvent>(Text(ExternalAvatarEvent::ALPHA)));
    EXPECT_DOUBLE_EQ(container->alpha(), 0.25) << "an event without an alpha changes nothing";

    // The foreground has three frames, so three ticks take it to its end, which clears the effect
    // without further calls.
    tick(kEffectFrames);
    EXPECT_FALSE(mediator->foreground());
    EXPECT_FALSE(mediator->background());
    EXPECT_FALSE(mediator->appearanceEffectLoader());
    EXPECT_FALSE(clip->overlayForeground());
    EXPECT_FALSE(clip->overlayBackground());
    EXPECT_EQ(clip->mc()->parentRaw(), clip.get()) << "the container is gone";
    // One child is left, the figure: neither overlays nor container stay behind.
    EXPECT_EQ(clip->numChildren(), 1);
}

// An advanced effect sees the avatar's size and facing, and what it sets reaches the avatar.
TEST_F(AvatarAppearanceEffectTest, AnAdvancedEffectSeesTheAvatarAndTurnsIt) {
    // Starts mirrored on purpose, so that the facing the effect reads differs from the name of the
    // drawing.
    enter("advanced", false, "west", -1);
    ASSERT_TRUE(settle([&] { return mediator->foreground() != nullptr; }));
    // createForeground stored the proxy, so it is there once the mediator has a foreground.
    auto proxy = std::dynamic_pointer_cast<WorldAppearanceAvatarProxy>(AdvancedEffect::seen);
    ASSERT_TRUE(proxy);
    // The size is that of the look's image, 30 x 60.
    EXPECT_EQ(proxy->height(), 60);
    EXPECT_EQ(proxy->width(), 30);
    EXPECT_EQ(proxy->avatarDirection(), "east") << "a west drawing mirrored faces east";
    EXPECT_EQ(clip->actionDisplayData()->direction(), "west") << "installing the container turned nothing";
    // The figure has moved into the proxy's container, which is why alpha and y below act on the
    // container.
    EXPECT_EQ(clip->mc()->parentRaw(), proxy->container().get());
    EXPECT_FALSE(clip->overlayBackground()) << "the effect made no background";

    proxy->setAlpha(0.5);
    proxy->setY(-8);
    EXPECT_DOUBLE_EQ(proxy->container()->alpha(), 0.5);
    EXPECT_EQ(proxy->container()->y(), -8);
    proxy->setAvatarDirection(Value(Text("northwest")));
    EXPECT_EQ(clip->actionDisplayData()->direction(), "northwest");
    // "northwest" is a drawn direction, so the mirroring of -1 from the start has to go back to 1.
    EXPECT_EQ(clip->mc()->scaleX(), 1);
    proxy->setAvatarDirection(Value(Text("up")));
    EXPECT_EQ(clip->actionDisplayData()->direction(), "south") << "an unknown name counts as south";
}

// Which avatars beam in: those present before the user entered do not (once), those without
// an effect product, with the switch off or with a product that is no plain name get the beam.
TEST_F(AvatarAppearanceEffectTest, TheBeamInStandsInForTheEffectWhereverNoneMayLoad) {
    // Three reasons for the beam: no product, the feature off, and names that are refused. In none
    // of them may the repository be asked.
    struct Case {
        const char* name;
        const char* sku;
        bool featureOn;
    } cases[] = {
        {"no product", nullptr, true},
        {"switched off", "simple", false},
        {"not a plain name", "../simple", true},
        {"a path", "Shared/x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.featureOn)
            features::enable(features::appearanceEffects);
        else
            features::disable(features::appearanceEffects);
        // Takes out the avatar of the case before; in the first round there is none yet.
        if (mediator) leave();
        const int before = effectRequests();
        enter(c.sku);
        ASSERT_TRUE(settle([&] { return beamShown(); }));
        EXPECT_EQ(effectRequests(), before);
        // The list gathers over the whole test, so it must still be empty after the last case.
        EXPECT_TRUE(resolver->asked.empty());
        // The beam has loaded nothing, yet the loader stays, because it carries the function to
        // call when the beam ends.
        EXPECT_TRUE(mediator->appearanceEffectLoader()) << "held for the finish function";
    }
}

TEST_F(AvatarAppearanceEffectTest, ThePresentAvatarsSwallowExactlyOneEffect) {
    enter(nullptr, true);
    // Waits for the look itself, since a beam would come after the placeholder; the further 20 ms
    // give it the chance to appear.
    settle([&] { return clip->mc() != nullptr; });
    settle([] { return false; }, 20);
    EXPECT_FALSE(clip->overlayForeground()) << "present on entry: no beam";
    // The first appearance uses the flag up, which is why the second look beams.
    EXPECT_FALSE(model->supressNextBeam());

    // A new look later beams in.
    profile->setAvatarDir(Text(lookDir("later")));
    // Another directory means another look to load, and with it a new appearance, this time
    // without the flag.
    ASSERT_TRUE(settle([&] { return beamShown(); }));
}

// A product that cannot be loaded: the avatar is shown, no effect, no finish call.
TEST_F(AvatarAppearanceEffectTest, ACancelledLoadShowsTheAvatarAndCallsNoFinish) {
    // Covers both ways to fail: nothing to load, and a loaded file that is no effect.
    for (const char* sku : {"missing", "plain"}) {
        SCOPED_TRACE(sku);
        if (mediator) leave();
        enter(sku);
        clip->setVisible(false);  // as the own avatar hides itself until its effect
        int finished = 0;
        // Replaces the effect that entering started for the same product, this time with a finish
        // function that can be counted.
        mediator->showAppearanceEffect(Text(sku), AppearanceEffectType::APPEARANCE, [&] { ++finished; });
        // Becoming visible again is the sign that the cancel has been handled.
        ASSERT_TRUE(settle([&] { return clip->visible(); }));
        settle([] { return false; }, 50);
        // More frames than a beam has, so a beam started by mistake would have ended and called
        // finish by now.
        tick(AvatarBeam::kFrames + 2);
        EXPECT_EQ(finished, 0);
        EXPECT_FALSE(mediator->foreground());
        EXPECT_FALSE(clip->overlayForeground());
    }
}

// The beam calls the finish function given with the effect once, at its end; a finish function
// that fails is reported and goes no further.
TEST_F(AvatarAppearanceEffectTest, TheBeamCallsTheGivenFinishOnceAndSwallowsItsFailure) {
    // Entering with the beam suppressed leaves the clip free, so the beam seen below is the one
    // the test asks for.
    enter(nullptr, true);
    settle([&] { return clip->mc() != nullptr; });
    int finished = 0;
    // A null product needs no load: the beam stands as soon as the call returns, so no settle is
    // needed.
    mediator->showAppearanceEffect(Text(), AppearanceEffectType::APPEARANCE, [&] { ++finished; });
    ASSERT_TRUE(beamShown());
    // Shown from its first frame, it ends on reaching its last.
    tick(AvatarBeam::kFrames - 2);
    // From frame 1, kFrames - 2 ticks lead to frame kFrames - 1, one short of the last; the next
    // single tick ends it.
    EXPECT_EQ(finished, 0);
    tick(1);
    EXPECT_EQ(finished, 1);
    tick(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(clip->overlayForeground());

    mediator->showAppearanceEffect(Text(), AppearanceEffectType::APPEARANCE, [] { throw Error("walk-in failed"); });
    // The error is thrown out of the finish function during a tick; it must neither leave the
    // stage's frame nor keep the overlay from being removed.
    EXPECT_NO_THROW(tick(AvatarBeam::kFrames + 1));
    EXPECT_FALSE(clip->overlayForeground());

    // A new effect replaces a running one: its loader and layers go first.
    mediator->showAppearanceEffect(Text("simple"), AppearanceEffectType::APPEARANCE, [&] { ++finished; });
    ASSERT_TRUE(settle([&] { return mediator->foreground() != nullptr; }));
    // Called while the simple effect is still playing, so the checks below show what replacing
    // does at once, before any tick.
    mediator->showAppearanceEffect(Text(), AppearanceEffectType::APPEARANCE, [&] { ++finished; });
    EXPECT_FALSE(mediator->foreground());
    EXPECT_EQ(clip->mc()->parentRaw(), clip.get());
    EXPECT_TRUE(beamShown());
    // Still 1: an effect that is replaced does not call its finish function, and the new beam has
    // not reached its end.
    EXPECT_EQ(finished, 1);
}

// The highest-user posts.
class AvatarPostTest : public AvatarAppearanceEffectTest {
protected:
    // Makes 15 texts, five variants for each kind, such as "mostFamousPost1" with "mostFamous 1
    // {0}". Kind and number in the text show which key was chosen, and {0} takes the user's name.
    AvatarPostTest() {
        auto bundle = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        for (const char* kind : {"mostFamous", "highestHomeValue", "mostSocial"})
            for (int n = 1; n <= 5; ++n)
                bundle->set(Text(std::string(kind) + "Post" + std::to_string(n)),
                            Value(Text(std::string(kind) + " " + std::to_string(n) + " {0}")));
        platform::ResourceManager::getInstance().addResourceBundle(bundle);
        // Wednesday 2026-12-30, noon UTC: a Wednesday in every zone within eleven hours.
        clock->setWallTime(1798632000000.0);
    }
    // Not part of the constructor, so that a test can post with the bus missing or add it later.
    void withBus() { client.facade().createContext(Text(World2AvatarMediator::WORLD_BUS), Text(), {}, {chat}); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : chat->lines) out.push_back(line->message().str());
        return out;
    }
    // Exists from the start, but nothing reaches it before withBus() has put it in a context.
    std::shared_ptr<RecordingChat> chat = std::make_shared<RecordingChat>();
};

TEST(AvatarPostVariantTest, TheVariantFollowsTheProfileIdAndTheWeekday) {
    // The variant is (id + weekday) mod 5 + 1: 1 and 6 give 7, so 2 + 1 = 3. The largest id plus 6
    // exceeds 32 bits and must not overflow. For -3 the remainder has to be taken as 2, giving 3,
    // where a bare C++ % would give -3 and a variant below 1.
    struct Case {
        int32_t id;
        int weekday;
        int32_t variant;
    } cases[] = {{12, 3, 1}, {0, 0, 1}, {4, 0, 5}, {1, 6, 3}, {2147483647, 6, 4}, {-3, 0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(World2AvatarMediator::postVariant(c.id, c.weekday), c.variant) << c.id << " " << c.weekday;
}

TEST_F(AvatarPostTest, AMarkOfThisUserIsPostedToTheLocalChatInItsWeekdayVariant) {
    // The variant uses the local weekday, so the day is checked in the zone the test runs in
    // before a variant is expected.
    std::time_t seconds = static_cast<std::time_t>(clock->wallTimeMs() / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    ASSERT_EQ(local.tm_wday, 3) << "the test clock stands on a Wednesday";
    withBus();
    enter(nullptr, true);
    model->setIsMostFamousUser(true);
    // Checked without a settle: setting the mark posts within the call.
    ASSERT_EQ(chat->lines.size(), 1u);
    const auto& line = chat->lines[0];
    EXPECT_EQ(line->message(), "[mostFamous 1 Mia]") << "(12 + 3) mod 5 + 1 = 1";
    EXPECT_TRUE(line->isLink());
    EXPECT_EQ(line->chatColor(), 0);
    EXPECT_EQ(line->sender(), "Mia");
    EXPECT_EQ(line->senderId(), 12);

    model->setIsMostFamousUser(false);
    model->setHasHighestHomeValueUser(true);
    model->setIsMostSocialUser(true);
    // Each kind has its own text, but the same variant 1, as id and weekday are the same for all
    // three.
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"[mostFamous 1 Mia]", "[highestHomeValue 1 Mia]", "[mostSocial 1 Mia]"}))
        << "a cleared mark posts nothing";
}

TEST_F(AvatarPostTest, OnlyTheLatestKindWaitsForTheProfile) {
    withBus();
    enter(nullptr, true);
    // Without a profile there is no name for the text, so a post has to wait.
    model->setBaseProfileInfo(nullptr);
    model->setIsMostSocialUser(true);
    model->setIsMostFamousUser(true);
    EXPECT_TRUE(chat->lines.empty());
    // The later mark takes the waiting place from the earlier one, so just one of the two flags is
    // set.
    EXPECT_TRUE(mediator->sendMostFamousPost());
    EXPECT_FALSE(mediator->sendMostSocialPost());
    model->setBaseProfileInfo(profile);
    // Giving the profile back sends the waiting post within the call, and the flag is cleared with
    // it, so a further profile change would not post again.
    EXPECT_EQ(lines(), std::vector<std::string>{"[mostFamous 1 Mia]"});
    EXPECT_FALSE(mediator->sendMostFamousPost());
}

TEST_F(AvatarPostTest, WithoutTheWorldBusNothingIsPostedNorKeptWaiting) {
    // The profile is there, so the bus is the one thing lacking: that case drops the post, where a
    // lacking profile keeps it.
    enter(nullptr, true);
    model->setIsMostFamousUser(true);
    EXPECT_FALSE(mediator->sendMostFamousPost()) << "nothing waits without the bus";
    withBus();
    // The mark is already true; setting it again still counts as news and posts. The single line
    // afterwards shows that the first attempt was not kept.
    model->setIsMostFamousUser(true);
    EXPECT_EQ(lines(), std::vector<std::string>{"[mostFamous 1 Mia]"});
}

}  // namespace
}  // namespace kalvo
