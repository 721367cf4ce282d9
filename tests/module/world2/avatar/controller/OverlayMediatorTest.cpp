// The overlay member of a user avatar's context on a manual clock: the badges a placed avatar
// shows and their order, the decoration marks 500 ms later and who sees mark group 4, the VIP,
// roulette and phone badges by state, the roll-over brightening and info panel, the click that
// first shows the panel and then opens the profile, the zoom compensation and the dress change,
// emotes, the winner sign, visibility, position and a clean dispose.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/or/IReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/UserProfileData.h"
#include "core/user/ViewPort.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/EventInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/RoomContextNames.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/avatar/controller/BaseAvatarMediator.h"
#include "module/world2/avatar/controller/OverlayMediator.h"
#include "module/world2/avatar/controller/OwnOverlayMediator.h"
#include "module/world2/avatar/controller/PetOverlayMediator.h"
#include "module/world2/avatar/events/AvatarMouseEvent.h"
#include "module/world2/avatar/events/World2ActionEvent.h"
#include "module/world2/avatar/events/World2PetActionEvent.h"
#include "module/world2/avatar/overlay/AvatarInfoPanel.h"
#include "module/world2/avatar/overlay/BadgeIcons.h"
#include "module/world2/avatar/overlay/FirstTimeYouAreHere.h"
#include "module/world2/avatar/overlay/OverlayAnimationManager.h"
#include "module/world2/avatar/overlay/OverlayCanvas.h"
#include "module/world2/avatar/overlay/PetAnimationViews.h"
#include "module/world2/avatar/overlay/PetContextMenu.h"
#include "module/world2/avatar/overlay/PetInfoPanel.h"
#include "module/world2/avatar/overlay/World2EmoteOverlay.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/avatar/view/OverlayUI.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/loop/PendingTimers.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/value/ClassObject.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/Named.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/view/images/AvatarShadow.h"
#include "uikit/view/images/LazyVIPImage.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo {
namespace {

using platform::ResourceBundle;
using platform::ResourceManager;

// The ids come back as text in the expectations: 1001 is the signed-in user and decides which room
// counts as the user's own, 2002 is Bob, whose avatar is placed by default, and 3003 is Cleo,
// whose name is cached for the game badge.
constexpr int32_t kViewerId = 1001;
constexpr int32_t kAvatarId = 2002;
constexpr int32_t kOpponentId = 3003;

// The signed-in user: privileges and the room view's view port.
class Viewer : public Recording<IUserData> {
public:
    int32_t profileId() override { return id; }
    bool hasPrivilege(Text name) override { return privileges.count(name.str()) > 0; }
    std::shared_ptr<ViewPort> viewport() override { return port; }
    // Dispatches the event even when the same port is set again. The zoom test relies on this: it
    // changes the scales of the port in place and then sets it once more so that the overlay reads
    // them.
    void setViewport(std::shared_ptr<ViewPort> value) override {
        port = std::move(value);
        dispatchEvent(std::make_shared<Event>(Text("viewportChanged")));
    }
    Text currentRoom() override { return Text(room); }
    std::shared_ptr<IMyProfileInfo> profile() override { return me; }
    int32_t id = kViewerId;
    std::set<std::string> privileges;
    std::shared_ptr<ViewPort> port;
    std::string room = "1-3100-0";
    std::shared_ptr<MyProfileInfo> me = std::make_shared<MyProfileInfo>();
};

class ViewerHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    ViewerHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return viewer; }
    std::shared_ptr<Viewer> viewer = std::make_shared<Viewer>();
};

// The profile cache: the compact profiles it holds, or pending for any other.
class Profiles : public testing::LambdaMediator, public Recording<IProfileHost> {
public:
    Profiles() : LambdaMediator(Text("ProfileHost"), {&IProfileHost::desc}) {}
    // A hit is returned at once. A miss throws, and the caller hangs a responder on the state
    // inside the error, which is how arrive reaches it later. A second miss for the same id
    // replaces the stored state, so arrive answers the responders of the latest request.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        for (const auto& p : known)
            if (static_cast<int32_t>(p->profileId()) == id) return p;
        auto state = std::make_shared<PendingState>();
        waiting[id] = state;
        throw ItemPendingError(state);
    }
    std::shared_ptr<BaseProfileInfo> add(int32_t id, const char* name) {
        auto p = std::make_shared<BaseProfileInfo>();
        p->setProfileId(static_cast<uint32_t>(id));
        p->setName(Text(name));
        known.push_back(p);
        return p;
    }
    // Adds the profile before calling the responders, so one that asks the cache again finds it
    // instead of going pending a second time. The id must have been asked for before, because the
    // state in waiting is used without a null check.
    void arrive(int32_t id, const char* name) {
        auto p = add(id, name);
        for (const auto& r : waiting[id]->responders) r->result(Value(std::static_pointer_cast<Object>(p)));
    }
    std::vector<std::shared_ptr<BaseProfileInfo>> known;
    std::map<int32_t, std::shared_ptr<PendingState>> waiting;
};

// The world bus: the profiles it was asked to open.
class Bus : public testing::LambdaMediator, public Recording<IProfile2Controller> {
public:
    Bus() : LambdaMediator(Text("Bus"), {&IProfile2Controller::desc}) {}
    // Writes one line per call, for example 2002 Bob 200,250. Coordinates are cut to whole
    // numbers, a null position becomes a dash, and a null or empty option adds nothing, so an
    // unexpected option would show as an extra word.
    void showProfile(int32_t id, Text name, std::shared_ptr<P2D> at, Text option, Value) override {
        opened.push_back(std::to_string(id) + " " + name.str() + " " +
                         (at ? std::to_string(int(at->x())) + "," + std::to_string(int(at->y())) : "-") +
                         (option.isNull() || option.empty() ? "" : " " + option.str()));
    }
    std::vector<std::string> opened;
};

// The repository's addresses: each name answered in a later turn under a test host.
class LaterResolver : public IReferenceResolver {
public:
    explicit LaterResolver(EventLoop& loop) : loop_(loop) {}
    bool resolve(const Text& uri, std::shared_ptr<IResponder> responder) override {
        asked.push_back(uri.str());
        // The lambda takes copies of the responder and the uri, since it runs after resolve has
        // returned and the reference parameter may be gone by then.
        loop_.later([responder, uri] { responder->result(Value(Text("https://pictures.kalvo.test/" + uri.str()))); });
        return false;
    }
    void invalidate(const Text&) override {}
    std::vector<std::string> asked;

private:
    EventLoop& loop_;
};

// The avatar's view member with a plain clip of a known height.
class AvatarView : public BaseAvatarMediator {
public:
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {
        setAvatar(std::dynamic_pointer_cast<WorldBaseAvatar>(facade()->retrieveProxy(Text("Model"))));
    }
    void dispose() override {
        BaseAvatarMediator::dispose();
        setAvatarMC(nullptr);
    }

protected:
    void createMC() override {
        auto clip = std::make_shared<BaseAvatarMC>(std::dynamic_pointer_cast<IDepthSortable>(avatar()), nullptr);
        // The height is fixed because the expected offsets follow from it: 80 plus 15 gives 95 for
        // a pet, and the same 95 is raised to 115 for a user's avatar.
        clip->setMcHeight(80);
        setAvatarMC(std::move(clip));
    }
};

// Null stands for three cases: no badge, a badge without a picture, and a picture source that is
// not a class, such as an address. A test that expects null therefore has to check separately that
// the badge is there.
const ClassInfo* pictureOf(const std::shared_ptr<OverlayCanvas>& badge) {
    auto cls = badge ? std::dynamic_pointer_cast<platform::ClassObject>(badge->imageSource().asObject()) : nullptr;
    return cls ? &cls->describedClass() : nullptr;
}

// Fixture for the overlay tests. enter builds the avatar's context and places it, the helpers then
// feed it events and time, and leave deletes the context again; placed records which of the two
// came last. The fixtures for the own avatar and for pets derive from it and use the same stage,
// profiles and text bundle.
class OverlayMediatorTest : public testing::World2Test {
protected:
    OverlayMediatorTest() {
        ticks = loop->onFrame([this] { stage->tick(); });
        (void)platform::LayoutManager::of(client.runtime());
        stage->addChild(content);
        stage->addChild(background);
        stage->addChild(overlays);
        client.context(contexts::User, users);
        client.context(contexts::ProfileManager, profiles);
        client.context(contexts::WorldBus, bus);
        // The keys listed here answer with their own name in angle brackets, so an expected
        // tooltip shows which key was looked up and not merely that some text came back.
        auto bundle = std::make_shared<ResourceBundle>(Text("en_US"), Text("world"));
        for (const char* key :
             {"lookAtMeImVIP", "lookAtMeImGoldVIP", "rouletteBet1", "rouletteBet2", "rouletteBet3", "PhoneLabel",
              "webCamLabel", "PhoneCamLabel", "markgroup1_slot1_label", "markgroup2_slot2_label",
              "markgroup2_slot3_label", "markgroup2_slot5_label", "markgroup3_slot3_label", "markgroup4_slot4_label",
              "markgroup1_slot255_label", "chess_overlay"})
            bundle->set(Text(key), Value(Text(std::string("<") + key + ">")));
        bundle->set(Text("gameToolTip"), Value(Text("{0} against {1}")));
        bundle->set(Text("sbgamesTooltip"), Value(Text("{0} plays {1}")));
        bundle->set(Text("markgroup1_slot1_image"), classValue(EventPicture::classInfoStatic()));
        ResourceManager::getInstance().addResourceBundle(bundle);
        profile = profiles->add(kAvatarId, "Bob");
        profiles->add(kOpponentId, "Cleo");
        profile->setPictureVersion(0);
    }
    ~OverlayMediatorTest() override {
        // An ASSERT that fails returns from the test body before its own leave, so the context is
        // deleted here if it is still there, and before the stage is emptied.
        if (placed) leave();
        stage->removeChildren();
    }

    // The avatar's context as the room view makes and places it.
    void enter(std::function<void(World2AvatarImpl&)> prepare = nullptr, int32_t id = kAvatarId) {
        model = std::make_shared<World2AvatarImpl>();
        // The id may differ from the one in the base profile, which stays Bob's 2002. With 1001
        // the model is the user's own avatar although it carries Bob's profile.
        model->setProfileId(Text(std::to_string(id)));
        model->setType(Text("Avatar"));
        model->setParent(room);
        auto at = std::make_shared<P2D>();
        at->setX(200);
        at->setY(250);
        model->setScreenPosition(at);
        model->setBaseProfileInfo(profile);
        // Runs before the context exists, so the mediator finds this state when it starts instead
        // of hearing of it as a change.
        if (prepare) prepare(*model);
        view = std::make_shared<AvatarView>();
        mediator = makeMediator();
        contextName = RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), std::to_string(id));
        // The model goes in as a proxy, the view and the overlay mediator as members. The
        // containers follow only after this call, so the mediator has to cope with a time in which
        // it has a model but no place on the stage.
        avatarFacade =
            client.facade().createContext(contextName, Text("com.kalvo.world2::Avatar"), {model}, {view, mediator});
        view->setContainer(content);
        mediator->setContainer(overlays);
        mediator->setRoomBackground(background);
        placed = true;
    }
    void leave() {
        // Deleting the context disposes its members, but the fixture still holds them through its
        // own pointers, so a test can look at them after the avatar has left.
        client.facade().deleteContext(contextName);
        placed = false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop->runFrames(1);
    }
    // Frames until every fade and move has ended and what waited is committed.
    void settle() {
        // A round starts with one frame for work that waits for a frame, then runs until no tween
        // is active. It is repeated because committed work can start new tweens. The cap of 200
        // keeps an endless tween from hanging the test, so settle runs at most 3 * 201 = 603
        // frames.
        for (int round = 0; round < 3; ++round) {
            frames(1);
            for (int i = 0; i < 200 && Tweens::of(client.runtime()).activeCount() > 0; ++i) frames(1);
        }
    }
    // Exactly ms later: timers and frames fire in time order on the way.
    void wait(int ms) { loop->advance(ms); }
    OverlayUI& ui() { return *mediator->overlay(); }
    // The stack the badges stand in.
    std::shared_ptr<platform::UIComponent> badges() {
        return testing::named<platform::UIComponent>(ui(), "badgesContainer");
    }
    // Probes a fixed list of keys in a fixed order. The result tells which of these badges are
    // present, not where they stand, and a badge whose key is missing from the list would go
    // unseen.
    std::vector<std::string> keysShown() {
        std::vector<std::string> keys;
        for (const char* key : {"vip", "eventSign", "gamer", "highestOverlay", "roulette", "phone", "markgroup1_slot",
                                "markgroup2_slot", "markgroup3_slot", "markgroup4_slot", "winner", "changeDress"})
            if (ui().containsOverlay(key)) keys.emplace_back(key);
        return keys;
    }
    void mouse(const char* type) { view->avatarMC()->dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(type))); }
    // Gives each of the six badges of a placed avatar a state that shows it. The event ends a
    // minute ahead, the opponent is already cached so the game badge needs no wait, and the webcam
    // is on without a voice connection, which selects the plain webcam picture.
    void everyBadgeState(World2AvatarImpl& m) {
        profile->setVipStatus(std::make_shared<VipStatus>(Text("GOLD_VIP")));
        auto event = std::make_shared<EventInfo>();
        event->setName(Text("Party"));
        event->setEndTime(clock->wallTimeMs() + 60'000);
        m.setEventInfo(event);
        auto game = std::make_shared<GameInfo>();
        game->setTitle(Text("chess"));
        game->setOpponent(kOpponentId);
        m.setGameInfo(game);
        m.setIsMostFamousUser(true);
        m.setBetLevel(std::make_shared<BetLevel>(Text("TWO")));
        m.setHasWebcam(true);
    }

    ManualClock* clock = &client.clock();
    EventLoop* loop = &client.loop();
    Subscription ticks;
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(400, 300);
    SpritePtr content = std::make_shared<Sprite>();
    SpritePtr background = std::make_shared<Sprite>();
    SpritePtr overlays = std::make_shared<Sprite>();
    std::shared_ptr<ViewerHost> users = std::make_shared<ViewerHost>();
    std::shared_ptr<Profiles> profiles = std::make_shared<Profiles>();
    std::shared_ptr<Bus> bus = std::make_shared<Bus>();
    std::shared_ptr<BaseProfileInfo> profile;
    std::shared_ptr<World2AvatarImpl> model;
    std::shared_ptr<AvatarView> view;
    std::shared_ptr<OverlayMediator> mediator;
    // Called by enter and not by the constructor, so a derived fixture can swap the mediator class
    // in its own constructor.
    std::function<std::shared_ptr<OverlayMediator>()> makeMediator = [] { return std::make_shared<OverlayMediator>(); };
    std::shared_ptr<IContextFacade> avatarFacade;
    Text contextName;
    bool placed = false;
};

TEST_F(OverlayMediatorTest, APlacedAvatarShowsItsSixBadgesFromTheHeadUpAndItsMarksHalfASecondLater) {
    // One byte per mark group, the highest for group 1: 0x01020304 asks for slot 1 in group 1,
    // slot 2 in group 2, slot 3 in group 3 and slot 4 in group 4. A zero byte means no mark.
    profile->setDecoration(0x01020304);
    enter([this](World2AvatarImpl& m) { everyBadgeState(m); });
    EXPECT_EQ(ui().offset(), 115) << "the clip's 80 plus 15, raised to the bound";
    const std::vector<std::string> six = {"vip", "eventSign", "gamer", "highestOverlay", "roulette", "phone"};
    EXPECT_EQ(keysShown(), six);
    // One millisecond short of the delay nothing may be added, and the next one brings the marks.
    // The two waits together pin the delay at exactly 500 ms.
    wait(499);
    EXPECT_EQ(keysShown(), six);
    wait(1);
    const std::vector<std::string> marked = {
        "vip",   "eventSign",       "gamer",           "highestOverlay", "roulette",
        "phone", "markgroup1_slot", "markgroup2_slot", "markgroup3_slot"};
    EXPECT_EQ(keysShown(), marked) << "group 4 is for admins only";
    settle();
    // From the head up: the marks (a later frame, so below), then the six in request order.
    double below = 1e9;
    // The y axis points down, so a badge that stands higher has the smaller y, and each key must
    // come out below the value of the key before it. The start value of 1e9 lets the first key
    // pass.
    for (const char* key : {"markgroup1_slot", "markgroup2_slot", "markgroup3_slot", "vip", "eventSign", "gamer",
                            "highestOverlay", "roulette", "phone"}) {
        auto view = ui().overlayByKey(key);
        ASSERT_EQ(view->parent(), badges()) << key;
        EXPECT_LT(view->y(), below) << key;
        below = view->y();
    }
    EXPECT_EQ(ui().overlayByKey("markgroup1_slot")->y(), OverlayMediator::OVERLAY_OFFSET_Y)
        << "the first mark requested stands at the base";
    EXPECT_EQ(ui().overlayByKey("vip")->x(), OverlayMediator::OVERLAY_OFFSET_X);
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("vip")), &GoldVipSmall::classInfoStatic());
    EXPECT_EQ(ui().getOverlayByKey("vip")->overInfo().str(), "<lookAtMeImGoldVIP>");
    EXPECT_EQ(ui().getOverlayByKey("eventSign")->overInfo().str(), "Party");
    EXPECT_EQ(ui().getOverlayByKey("gamer")->overInfo().str(), "<chess_overlay> against Cleo");
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("roulette")), &RouletteChipsStapel2::classInfoStatic());
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("phone")), &Webcam::classInfoStatic());
    EXPECT_EQ(ui().overlayByKey("highestOverlay")->x(), -24);
    EXPECT_EQ(ui().getOverlayByKey("markgroup2_slot")->overInfo().str(), "<markgroup2_slot2_label>");
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("markgroup1_slot")), &EventPicture::classInfoStatic())
        << "group 1's picture comes from the locale bundle";
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("markgroup3_slot")),
              MarkgroupAssets::instance().getImageByID("markgroup3_slot3_image"));
}

// Either of two privileges is enough and EDIT_ROOMS is not. The mark stays hidden on the own
// avatar even for an admin.
TEST_F(OverlayMediatorTest, MarkGroupFourShowsOnlyToAdminsLookingAtAnotherUser) {
    struct Case {
        const char* privilege;
        bool ownAvatar;
        bool shown;
    } cases[] = {
        {"", false, false},     {"ADMIN", false, true},       {"SET_ADMIN_DECORATION", false, true},
        {"ADMIN", true, false}, {"EDIT_ROOMS", false, false},
    };
    profile->setDecoration(0x01020304);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.privilege) + (c.ownAvatar ? " own" : " other"));
        users->viewer->privileges = {c.privilege};
        // The own case changes the model's id to 1001 while the base profile is still Bob's, so
        // whose avatar it is must be told by the avatar's id and not by the id inside the profile.
        enter(nullptr, c.ownAvatar ? kViewerId : kAvatarId);
        wait(500);
        EXPECT_EQ(ui().containsOverlay("markgroup4_slot"), c.shown);
        if (c.shown) {
            EXPECT_EQ(ui().getOverlayByKey("markgroup4_slot")->overInfo().str(), "<markgroup4_slot4_label>");
        }
        leave();
    }
}

TEST_F(OverlayMediatorTest, ADecorationChangeReusesTheGroupBadgeAndANegativeValueReadsItsTopByte) {
    // Only the second highest byte is set, so group 2 shows slot 3 and the other groups show
    // nothing. The later 0x00050000 moves the same group to slot 5.
    profile->setDecoration(0x00030000);
    enter();
    wait(500);
    const auto group2 = ui().getOverlayByKey("markgroup2_slot");
    ASSERT_TRUE(group2);
    profile->setDecoration(0x00050000);
    wait(499);
    EXPECT_EQ(group2->overInfo().str(), "<markgroup2_slot3_label>") << "not before 500 ms";
    wait(1);
    // Compares the pointer taken before the change, so taking the badge away and making a new one
    // would fail here even with the right text and picture.
    EXPECT_EQ(ui().getOverlayByKey("markgroup2_slot"), group2);
    EXPECT_EQ(group2->overInfo().str(), "<markgroup2_slot5_label>");
    EXPECT_EQ(pictureOf(group2), MarkgroupAssets::instance().getImageByID("markgroup2_slot5_image"));

    // As a signed value this is -16777216. Shifting it right by 24 with its sign would give -1,
    // but the slot has to be read as 255. The byte of group 2 is now zero, so its badge must go as
    // well.
    profile->setDecoration(static_cast<int32_t>(0xFF000000u));
    wait(500);
    EXPECT_EQ(keysShown(), std::vector<std::string>{"markgroup1_slot"});
    EXPECT_EQ(ui().getOverlayByKey("markgroup1_slot")->overInfo().str(), "<markgroup1_slot255_label>");
    // The bundle has a label for slot 255 but no picture is found for it, so the badge still
    // shows, with its tooltip and an empty picture.
    EXPECT_EQ(pictureOf(ui().getOverlayByKey("markgroup1_slot")), nullptr) << "a key without a picture";
}

TEST_F(OverlayMediatorTest, TheVipRouletteAndPhoneBadgesFollowTheirState) {
    enter();
    settle();
    // The rows run in turn on one avatar, and NONE is last so that it has a badge to take away.
    // Both hidden states share one picture and the plain VIP's text, so HIDDEN_GOLD gives no hint
    // of gold.
    struct Vip {
        const char* status;
        const ClassInfo* picture;  // null: no badge
        const char* tooltip;
    } vips[] = {
        {"VIP", &VipSmall::classInfoStatic(), "<lookAtMeImVIP>"},
        {"HIDDEN_GOLD", &HiddenVipSmall::classInfoStatic(), "<lookAtMeImVIP>"},
        {"HIDDEN", &HiddenVipSmall::classInfoStatic(), "<lookAtMeImVIP>"},
        {"GOLD_VIP", &GoldVipSmall::classInfoStatic(), "<lookAtMeImGoldVIP>"},
        {"NONE", nullptr, ""},
    };
    std::shared_ptr<OverlayCanvas> vipBadge;
    for (const auto& c : vips) {
        SCOPED_TRACE(c.status);
        profile->setVipStatus(std::make_shared<VipStatus>(Text(c.status)));
        settle();
        ASSERT_EQ(ui().containsOverlay("vip"), c.picture != nullptr);
        if (!c.picture) continue;
        if (!vipBadge) vipBadge = ui().getOverlayByKey("vip");
        EXPECT_EQ(ui().getOverlayByKey("vip"), vipBadge) << "made once, changed in place";
        EXPECT_EQ(pictureOf(vipBadge), c.picture);
        EXPECT_EQ(vipBadge->overInfo().str(), c.tooltip);
    }
    // A level above three keeps the third stack of chips, so FOUR looks like THREE. ZERO takes the
    // badge away.
    struct Bet {
        const char* level;
        const ClassInfo* picture;
        const char* tooltip;
    } bets[] = {
        {"ONE", &RouletteChipsStapel1::classInfoStatic(), "<rouletteBet1>"},
        {"TWO", &RouletteChipsStapel2::classInfoStatic(), "<rouletteBet2>"},
        {"THREE", &RouletteChipsStapel3::classInfoStatic(), "<rouletteBet3>"},
        {"FOUR", &RouletteChipsStapel3::classInfoStatic(), "<rouletteBet3>"},
        {"ZERO", nullptr, ""},
    };
    for (const auto& c : bets) {
        SCOPED_TRACE(c.level);
        model->setBetLevel(std::make_shared<BetLevel>(Text(c.level)));
        settle();
        ASSERT_EQ(ui().containsOverlay("roulette"), c.picture != nullptr);
        if (!c.picture) continue;
        EXPECT_EQ(pictureOf(ui().getOverlayByKey("roulette")), c.picture);
        EXPECT_EQ(ui().getOverlayByKey("roulette")->overInfo().str(), c.tooltip);
    }
    struct Phone {
        bool voice, webcam;
        const ClassInfo* picture;
        const char* tooltip;
    } phones[] = {
        {true, false, &Telefon::classInfoStatic(), "<PhoneLabel>"},
        {false, true, &Webcam::classInfoStatic(), "<webCamLabel>"},
        {true, true, &WebcamTele::classInfoStatic(), "<PhoneCamLabel>"},
        {false, false, nullptr, ""},
    };
    for (const auto& c : phones) {
        SCOPED_TRACE(std::string("voice ") + (c.voice ? "on" : "off") + ", webcam " + (c.webcam ? "on" : "off"));
        // The flags are set one after the other, so between the first row and the second the
        // avatar briefly has neither. The checks come after settle and judge the final pair.
        model->setHasVoiceConnection(c.voice);
        model->setHasWebcam(c.webcam);
        settle();
        ASSERT_EQ(ui().containsOverlay("phone"), c.picture != nullptr);
        if (!c.picture) continue;
        EXPECT_EQ(pictureOf(ui().getOverlayByKey("phone")), c.picture);
        EXPECT_EQ(ui().getOverlayByKey("phone")->overInfo().str(), c.tooltip);
    }
}

// The end time counts when the event is set and not later: an event that ended 1 ms ago gets no
// badge, while one with 1000 ms left still has its badge 5000 ms on. Clearing the event is what
// removes it.
TEST_F(OverlayMediatorTest, AnEndedEventShowsNothingAndARunningOneStaysPastItsEnd) {
    enter();
    auto event = std::make_shared<EventInfo>();
    event->setName(Text("Over"));
    event->setEndTime(clock->wallTimeMs() - 1);
    model->setEventInfo(event);
    settle();
    EXPECT_FALSE(ui().containsOverlay("eventSign"));
    auto running = std::make_shared<EventInfo>();
    running->setName(Text("Soon over"));
    running->setEndTime(clock->wallTimeMs() + 1000);
    model->setEventInfo(running);
    wait(5000);
    settle();
    EXPECT_TRUE(ui().containsOverlay("eventSign")) << "no timer watches the end";
    model->setEventInfo(nullptr);
    settle();
    EXPECT_FALSE(ui().containsOverlay("eventSign"));
}

TEST_F(OverlayMediatorTest, AGameAgainstAnUncachedOpponentWaitsForTheNameOfThatOpponentOnly) {
    enter();
    auto game = std::make_shared<GameInfo>();
    game->setTitle(Text("chess"));
    game->setOpponent(4004);
    model->setGameInfo(game);
    settle();
    EXPECT_FALSE(ui().containsOverlay("gamer"));
    profiles->arrive(4004, "Dora");
    settle();
    ASSERT_TRUE(ui().containsOverlay("gamer"));
    EXPECT_EQ(ui().getOverlayByKey("gamer")->overInfo().str(), "<chess_overlay> against Dora");

    // A name that arrives for an opponent no longer played is dropped.
    auto next = std::make_shared<GameInfo>();
    next->setTitle(Text("chess"));
    next->setOpponent(5005);
    model->setGameInfo(next);
    // Cleared before any frame runs. The arrive below needs a recorded request for 5005, so the
    // lookup has to happen inside the first setGameInfo call and not in a later frame.
    model->setGameInfo(nullptr);
    settle();
    profiles->arrive(5005, "Emil");
    settle();
    EXPECT_FALSE(ui().containsOverlay("gamer"));
}

TEST_F(OverlayMediatorTest, RollOverBrightensTheClipAndShowsTheInfoPanelRollOutUndoesBoth) {
    profile->setLevel(7);
    enter();
    settle();
    mouse(AvatarMouseEvent::OVER);
    // Copied before the pointer leaves. The offsets add 25 to red, green and blue while the red
    // multiplier is checked to stay at 1, so the clip is lightened by a fixed amount; alpha is
    // left alone and its transparency does not change.
    const auto tint = view->avatarMC()->colorTransform();
    EXPECT_EQ(tint.redOffset, 25);
    EXPECT_EQ(tint.greenOffset, 25);
    EXPECT_EQ(tint.blueOffset, 25);
    EXPECT_EQ(tint.alphaOffset, 0);
    EXPECT_EQ(tint.redMultiplier, 1);
    auto panel = std::dynamic_pointer_cast<AvatarInfoPanel>(mediator->info());
    ASSERT_TRUE(panel);
    EXPECT_EQ(ui().avatarInfoOverlay(), panel);
    EXPECT_EQ(panel->getInfoText().str(), "Bob");
    EXPECT_EQ(panel->level(), 7);
    settle();
    // The stack of badges makes room for the panel: it moves up by the panel's height, hence the
    // negative y, and the move has ended by the time settle returns.
    EXPECT_EQ(badges()->y(), -AvatarInfoPanel::HEIGHT);
    mouse(AvatarMouseEvent::OUT);
    EXPECT_EQ(view->avatarMC()->colorTransform().redOffset, 0);
    EXPECT_EQ(ui().avatarInfoOverlay(), nullptr);
    EXPECT_FALSE(mediator->showOverlayDelayed());
}

TEST_F(OverlayMediatorTest, ThePanelShowsTheBuiltInPictureOrTheResolvedAddressOfTheProfilePicture) {
    auto resolver = std::make_shared<LaterResolver>(*loop);
    ResourceRefImpl::setResolver(resolver);
    enter();
    const auto& panel = mediator->info();
    // Picture version 0: the built-in broken picture, nothing resolved.
    mouse(AvatarMouseEvent::OVER);
    auto shown = std::dynamic_pointer_cast<platform::ClassObject>(panel->imageSource().asObject());
    ASSERT_TRUE(shown);
    EXPECT_EQ(&shown->describedClass(), &BrokenProfileImage::classInfoStatic());
    EXPECT_TRUE(resolver->asked.empty());
    mouse(AvatarMouseEvent::OUT);
    // A stored picture: its address once resolved.
    profile->setPictureVersion(3);
    mouse(AvatarMouseEvent::OVER);
    ASSERT_EQ(resolver->asked.size(), 1u);
    EXPECT_NE(resolver->asked[0].find("small.jpg"), std::string::npos) << resolver->asked[0];
    loop->runOnce(0);
    EXPECT_EQ(panel->imageSource().asText().str(), "https://pictures.kalvo.test/" + resolver->asked[0]);
    // The resolver is set on the class and not on an instance, and this one holds a reference to
    // the fixture's loop, so it is taken out before the loop goes.
    ResourceRefImpl::setResolver(nullptr);
}

TEST_F(OverlayMediatorTest, AClickWithoutRollOverShowsThePanelAndTheNextOpensTheProfile) {
    enter();
    settle();
    mouse(AvatarMouseEvent::CLICK);
    EXPECT_EQ(ui().avatarInfoOverlay(), mediator->info());
    EXPECT_TRUE(bus->opened.empty());
    settle();
    mouse(AvatarMouseEvent::CLICK);
    // The name is the profile's, the point is the avatar's screen position as enter set it, and no
    // option word follows.
    EXPECT_EQ(bus->opened, std::vector<std::string>{"2002 Bob 200,250"});
    EXPECT_EQ(ui().avatarInfoOverlay(), nullptr) << "rolled out";
    // Without the world bus the click only rolls out.
    client.facade().deleteContext(Text(contexts::WorldBus));
    // This click brings the panel back, and the second one is the click that would open the
    // profile. The count stays at 1 from before, and the panel still goes away.
    mouse(AvatarMouseEvent::CLICK);
    settle();
    mouse(AvatarMouseEvent::CLICK);
    EXPECT_EQ(bus->opened.size(), 1u);
    EXPECT_EQ(ui().avatarInfoOverlay(), nullptr);
}

TEST_F(OverlayMediatorTest, AtZoomTwoTheOverlayIsHalvedAndTheDressChangeSitsScaledAtMinus140) {
    enter();
    auto port = std::make_shared<ViewPort>();
    port->setScaleX(2);
    port->setScaleY(2);
    // Setting the port dispatches viewportChanged, and the overlay takes the inverse of the zoom,
    // 1 / 2 = 0.5, which keeps the badges at the same size on the screen.
    users->viewer->setViewport(port);
    EXPECT_EQ(ui().scaleX(), 0.5);
    EXPECT_EQ(ui().scaleY(), 0.5);
    model->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("changingAvatarDress"), Value(true)));
    const auto dress = mediator->changeDressComponent();
    ASSERT_TRUE(dress);
    // The component sits in an overlay scaled to 0.5, so its own scale of 2 cancels that out. Its
    // usual x of -70 is doubled for the same reason: -140 * 0.5 = -70.
    EXPECT_EQ(dress->x(), -140);
    EXPECT_EQ(dress->y(), 0);
    EXPECT_EQ(dress->scaleX(), 2);
    EXPECT_EQ(dress->scaleY(), 2);
    EXPECT_TRUE(ui().containsOverlay("changeDress"));
    model->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("changingAvatarDress"), Value(false)));
    EXPECT_FALSE(ui().containsOverlay("changeDress"));
    // Zoom 1 afterwards: back to its own size.
    port->setScaleX(1);
    port->setScaleY(1);
    users->viewer->setViewport(port);
    EXPECT_EQ(ui().scaleX(), 1);
    // The component was taken off the overlay above but still follows the zoom, so a later dress
    // change finds it at the right place.
    EXPECT_EQ(dress->x(), -70);
}

TEST_F(OverlayMediatorTest, ASecondEmoteWhileOneShowsIsDroppedAndTheWinnerSignLastsFiveSecondsFromTheFirstWin) {
    enter();
    settle();
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("emote"), Text("wave")));
    auto emote = std::dynamic_pointer_cast<World2EmoteOverlay>(ui().getChildAt(ui().numChildren() - 1));
    ASSERT_TRUE(emote);
    EXPECT_EQ(emote->x(), -10);
    EXPECT_EQ(emote->y(), -15);
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("emote"), Text("dance")));
    int emotes = 0;
    for (int i = 0; i < ui().numChildren(); ++i)
        emotes += std::dynamic_pointer_cast<World2EmoteOverlay>(ui().getChildAt(i)) ? 1 : 0;
    EXPECT_EQ(emotes, 1);

    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("action"), Text("winner")));
    ASSERT_TRUE(ui().containsOverlay("winner"));
    EXPECT_EQ(ui().overlayByKey("winner")->x(), -11);
    // The sign started at 0 ms and the second win comes at 3000 ms. At 3000 + 1999 = 4999 ms the
    // sign still shows, and at 5000 ms it goes. A timer restarted by the second win would hold it
    // until 8000 ms, which the last wait, up to 10000 ms, also covers.
    wait(3000);
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("action"), Text("winner")));
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("action"), Text("kiss")));
    wait(1999);
    EXPECT_TRUE(ui().containsOverlay("winner"));
    wait(1);
    EXPECT_FALSE(ui().containsOverlay("winner")) << "gone 5 s after the first win";
    wait(5000);
    EXPECT_FALSE(ui().containsOverlay("winner")) << "the second win neither prolongs nor repeats it";
}

TEST_F(OverlayMediatorTest, VisibilityPositionAndShadowFollowTheAvatar) {
    enter();
    const auto shadow = mediator->avatarShadow();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->parent(), background);
    mediator->setVisible(false);
    EXPECT_FALSE(ui().visible());
    EXPECT_FALSE(mediator->info()->visible());
    EXPECT_FALSE(shadow->visible());
    mediator->setVisible(true);
    auto at = std::make_shared<P2D>();
    at->setX(120);
    at->setY(260);
    model->setScreenPosition(at);
    EXPECT_EQ(ui().x(), 120);
    EXPECT_EQ(ui().y(), 260 - 115);
    EXPECT_EQ(shadow->screenPosition(), at);
    // The clip grows: the overlay follows its height.
    std::static_pointer_cast<BaseAvatarMC>(view->avatarMC())->setMcHeight(120);
    // 120 + 15 = 135 lies above the bound of 115, so here the height of the clip decides; at a
    // height of 80 the bound does.
    EXPECT_EQ(ui().offset(), 135);
}

TEST_F(OverlayMediatorTest, AMediatorLeavesCleanlyWhateverItWasDoing) {
    // Never placed.
    {
        // Built outside a context, so it has no model, container or background. Setting the
        // shadow's visibility must not create a shadow, and dispose has to work on members that
        // were never set.
        auto unplaced = std::make_shared<OverlayMediator>();
        unplaced->setShadowVisible(false);
        EXPECT_EQ(unplaced->avatarShadow(), nullptr) << "no room background yet";
        unplaced->dispose();
    }
    profile->setDecoration(0x01000000);
    enter([this](World2AvatarImpl& m) { everyBadgeState(m); });
    // The marks are still waiting for their 500 ms here. With the panel, the winner sign and its
    // 5000 ms timer, and an emote added, the avatar leaves while views and timers of several kinds
    // are alive.
    mouse(AvatarMouseEvent::OVER);
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("action"), Text("winner")));
    avatarFacade->dispatchEvent(std::make_shared<World2ActionEvent>(Text("emote"), Text("wave")));
    const auto overlay = mediator->overlay();
    const auto shadow = mediator->avatarShadow();
    leave();
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_TRUE(overlay->isDisposed());
    EXPECT_EQ(shadow->parent(), nullptr);
    EXPECT_EQ(mediator->overlayUI(), nullptr);
    // The parse and the winner timer come due after the end: nothing happens.
    wait(6000);
    // The 6000 ms cover both the 500 ms parse and the 5000 ms winner timer, so a callback that
    // still ran would have had its chance to put something back.
    EXPECT_EQ(overlays->numChildren(), 0);
}

// --- the own avatar's overlay

class OwnOverlayMediatorTest : public OverlayMediatorTest {
protected:
    OwnOverlayMediatorTest() {
        makeMediator = [] { return std::make_shared<OwnOverlayMediator>(); };
    }
    OwnOverlayMediator& own() { return static_cast<OwnOverlayMediator&>(*mediator); }
    void enterOwn() { enter(nullptr, kViewerId); }
    // A move of the user's, as the own avatar's context hears it.
    void move(bool initialMove) {
        auto to = std::make_shared<P2D>();
        to->setX(10);
        to->setY(20);
        // Called through the context's proxy and the interface, so the mediator hears the move as
        // a member of the context and not by a direct call. initialMove marks the walk-in after
        // entering.
        avatarFacade->callProxy()->as<IOwnAvatarController>().makeAvatarMove(to, nullptr, initialMove, false);
    }
    double redOffset() { return view->avatarMC()->colorTransform().redOffset; }
    double greenOffset() { return view->avatarMC()->colorTransform().greenOffset; }
};

// The panel comes 1500 ms after placing, in every room but the user's own ("0-", the own profile
// id, "-", the slot), and the avatar flashes meanwhile: seven half-second passes toward a red and
// green offset, then back to its own colours.
TEST_F(OwnOverlayMediatorTest, YouAreHereComesAfterPlacingOutsideTheUsersOwnRooms) {
    // The third room is another user's: its owner part 10011 merely begins with the digits of
    // 1001. A comparison with the start of the room name has to include the dash after the id to
    // tell the two apart.
    const struct {
        const char* room;
        bool shown;
    } cases[] = {{"1-3100-0", true}, {"0-2002-1", true}, {"0-10011-1", true}, {"0-1001-3", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        users->viewer->room = c.room;
        enterOwn();
        EXPECT_EQ(mediator->avatarShadow()->ring() != nullptr, true) << "the own shadow carries the marker";
        wait(OwnOverlayMediator::YOU_ARE_HERE_DELAY_MS - 1);
        EXPECT_FALSE(own().youAreHere());
        wait(1);
        ASSERT_EQ(own().youAreHere() != nullptr, c.shown);
        EXPECT_EQ(ui().youAreHereOverlay(), own().youAreHere());
        // Half of the first 500 ms pass, so the red offset is on its way: above 0 and still short
        // of FLASH_RED.
        wait(250);
        if (c.shown) {
            EXPECT_GT(redOffset(), 0);
            EXPECT_LT(redOffset(), OwnOverlayMediator::FLASH_RED);
            EXPECT_NEAR(greenOffset(), redOffset() * 0.7, 0.5);
        } else {
            EXPECT_EQ(redOffset(), 0);
        }
        // Waits for the full length of the passes from a point already 250 ms into the first, so
        // the last one has ended by then.
        wait(OwnOverlayMediator::FLASH_PASSES * 500);
        settle();
        EXPECT_EQ(redOffset(), 0) << "back to the identity after the last pass";
        EXPECT_EQ(greenOffset(), 0);
        EXPECT_EQ(own().youAreHere() != nullptr, c.shown) << "the panel stays without a move";
        leave();
    }
}

// What takes the panel away: the user's own move (2000 ms later in the account's first session),
// a click on the own avatar; never the walk-in after entering, nor a move before the panel came.
TEST_F(OwnOverlayMediatorTest, TheUsersFirstMoveOrClickTakesThePanelAway) {
    // goneAfterMs of 0 means the panel goes at once, and a positive value that it goes at that
    // millisecond and not one earlier. The actions are lambdas because they need the mediator that
    // enterOwn makes later, inside the loop.
    const struct {
        const char* what;
        int sessions;
        bool beforePanel;
        std::function<void()> act;
        int goneAfterMs;  // -1: it stays
    } cases[] = {
        {"a move", 5, false, [this] { move(false); }, 0},
        {"a move in the first session", 1, false, [this] { move(false); }, OwnOverlayMediator::FIRST_SESSION_STAY_MS},
        {"the walk-in", 5, false, [this] { move(true); }, -1},
        {"a move before the panel", 5, true, [this] { move(false); }, -1},
        {"a click on the own avatar", 5, false, [this] { mouse(AvatarMouseEvent::CLICK); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        users->viewer->me->setSessionCount(c.sessions);
        enterOwn();
        // A move while the panel is still pending must neither cancel it nor count as the move
        // that takes it away: the panel comes and stays.
        if (c.beforePanel) c.act();
        wait(OwnOverlayMediator::YOU_ARE_HERE_DELAY_MS);
        const auto panel = own().youAreHere();
        ASSERT_TRUE(panel);
        if (!c.beforePanel) c.act();
        if (c.goneAfterMs > 0) {
            wait(c.goneAfterMs - 1);
            EXPECT_TRUE(own().youAreHere());
            wait(1);
        }
        // The mediator lets go of the panel at once while the overlay may still be fading it out,
        // so the overlay is asked only after settle.
        EXPECT_EQ(own().youAreHere() == nullptr, c.goneAfterMs >= 0);
        settle();
        EXPECT_EQ(ui().youAreHereOverlay() == nullptr, c.goneAfterMs >= 0) << "faded out and let go";
        EXPECT_EQ(panel->parent() == nullptr, c.goneAfterMs >= 0);
        leave();
    }
}

TEST_F(OwnOverlayMediatorTest, DisposeTakesAShownPanelAwayAndStopsThePendingOne) {
    enterOwn();
    wait(OwnOverlayMediator::YOU_ARE_HERE_DELAY_MS);
    ASSERT_TRUE(own().youAreHere());
    // Kept here because the view gives up its clip in dispose.
    auto clip = view->avatarMC();
    wait(250);
    leave();
    EXPECT_FALSE(own().youAreHere());
    // Read after leaving. No certain colour is asked for, just that the offset no longer changes
    // during the next second.
    const double flashed = clip->colorTransform().redOffset;
    wait(1000);
    EXPECT_EQ(clip->colorTransform().redOffset, flashed) << "the flashing stops with the overlay";
    enterOwn();
    // Leaves before the delay has passed, with the panel's timer still pending.
    leave();
    wait(OwnOverlayMediator::YOU_ARE_HERE_DELAY_MS);
    EXPECT_FALSE(own().youAreHere()) << "no panel for an avatar that left";
}

// --- pets

// A bubble the recording bubble manager shows on the stage for its time.
class StageBubble : public platform::Sprite, public IBubble {
public:
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return closeable_; }
    void setCloseable(bool v) override { closeable_ = v; }
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}

private:
    bool closeable_ = false;
    Value content_;
};

class Bubbles : public testing::LambdaMediator, public Recording<IBubbleManager> {
public:
    explicit Bubbles(std::shared_ptr<platform::Stage> stage)
        : LambdaMediator(Text("BubbleManager"), {&IBubbleManager::desc}), stage_(std::move(stage)) {}
    // Records the call as one line and puts a real display object on the stage. A picture,
    // closeable and visible add a word when set, and so does a missing owner, so an expected line
    // also states what was not passed.
    std::shared_ptr<IBubble> createTimoutBubble(int32_t seconds, DisplayObjectContainerPtr owner, Text position,
                                                Value content, Value image, bool closeable, std::shared_ptr<Array>,
                                                bool onlyVisible) override {
        auto bubble = std::make_shared<StageBubble>();
        bubble->setBubbleContent(content);
        stage_->addChild(bubble);
        shown.push_back(std::to_string(seconds) + " " + position.str() + " " + content.asText().str() +
                        (image.isNull() ? "" : " picture") + (closeable ? " closeable" : "") +
                        (onlyVisible ? " visible" : "") + (owner ? "" : " no owner"));
        // The timer holds the bubble weakly and checks for a parent, so a bubble that was removed
        // or destroyed earlier is left alone. The stage keeps it alive while it shows.
        std::weak_ptr<StageBubble> weak = bubble;
        timeouts_.add(EventLoop::current().setTimeout(seconds * 1000, [weak] {
            if (auto b = weak.lock(); b && b->parent()) b->parent()->removeChild(b);
        }));
        return bubble;
    }
    std::vector<std::string> shown;

private:
    std::shared_ptr<platform::Stage> stage_;
    PendingTimers timeouts_;
};

// The pet's view member: the tricks it was asked for.
class PetActions : public testing::LambdaMediator, public Recording<IPetActionProvider> {
public:
    PetActions() : LambdaMediator(Text("PetActions"), {&IPetActionProvider::desc}) {}
    void sit() override { asked.emplace_back("sit"); }
    void sleep() override { asked.emplace_back("sleep"); }
    void beg() override { asked.emplace_back("beg"); }
    void dance() override { asked.emplace_back("dance"); }
    void eat() override { asked.emplace_back("eat"); }
    void jump() override { asked.emplace_back("jump"); }
    void playDead() override { asked.emplace_back("playDead"); }
    std::vector<std::string> asked;
};

// The pet profile window.
class PetProfiles : public testing::LambdaMediator, public Recording<IPetProfileController> {
public:
    PetProfiles() : LambdaMediator(Text("PetProfileController"), {&IPetProfileController::desc}) {}
    void showPetProfile(Text petId, std::shared_ptr<P2D>) override { opened.push_back(petId.str()); }
    std::vector<std::string> opened;
};

// Fixture for pets. It keeps a context, view and mediator of its own next to the avatar's in the
// base, whose enter the pet tests do not call. Stage, containers, loop and profile cache are
// shared.
class PetOverlayMediatorTest : public OverlayMediatorTest {
protected:
    static constexpr const char* kPetId = "2002-7";

    PetOverlayMediatorTest() {
        client.context(contexts::BubbleManager, bubbles);
        client.context(contexts::PetProfileController, petProfiles);
        // The base constructor has already registered this bundle, so one more text is added to
        // it. With owner set to of, the panel reads Rex of Bob.
        auto world = ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("world"));
        world->set(Text("owner"), Value(Text("of")));
        auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        toolbar->set(Text("RoomEditorHelp"), Value(Text("Leave the editor first")));
        ResourceManager::getInstance().addResourceBundle(toolbar);
        petProfile->setProfileId(Text(kPetId));
        petProfile->setName(Text("Rex"));
        petProfile->setOwner(kAvatarId);
    }
    ~PetOverlayMediatorTest() override {
        if (petPlaced) leavePet();
    }
    void enterPet(bool following = false) {
        pet = std::make_shared<World2PetAvatarImplImpl>();
        pet->setProfileId(Text(kPetId));
        pet->setType(Text("Pet"));
        pet->setParent(room);
        auto at = std::make_shared<P2D>();
        at->setX(120);
        at->setY(200);
        pet->setScreenPosition(at);
        pet->setBaseProfile(petProfile);
        pet->setIsFollowing(following);
        petView = std::make_shared<AvatarView>();
        petMediator = std::make_shared<PetOverlayMediator>();
        actions = std::make_shared<PetActions>();
        petContext = RoomContextNames::avatarContextName(roomFacade->getContextUri().view(), kPetId);
        // Three members share the context: the view with the clip, the overlay under test, and the
        // recorder that provides the tricks, which the overlay reaches through the context and not
        // by a pointer.
        petFacade = client.facade().createContext(petContext, Text("com.kalvo.world2::PetDog"), {pet},
                                                  {petView, petMediator, actions});
        petView->setContainer(content);
        petMediator->setContainer(overlays);
        petMediator->setRoomBackground(background);
        petPlaced = true;
    }
    void leavePet() {
        client.facade().deleteContext(petContext);
        petPlaced = false;
    }
    void petMouse(const char* type) {
        petView->avatarMC()->dispatchEvent(std::make_shared<AvatarMouseEvent>(Text(type)));
    }
    OverlayUI& petUi() { return *petMediator->overlay(); }
    PetInfoPanel& panel() { return static_cast<PetInfoPanel&>(*petMediator->info()); }
    // Looks at the parent, since the mediator hands out its panel whether or not it is on show.
    bool panelShown() { return petMediator->info()->parent() == petMediator->overlay(); }
    // Edit mode is a state of the room and not of the pet, so it is switched on the room's facade;
    // an empty state ends it.
    void editing(bool on) { roomFacade->setCurrentState(Text(on ? "editing" : "")); }

    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>(stage);
    std::shared_ptr<PetProfiles> petProfiles = std::make_shared<PetProfiles>();
    std::shared_ptr<BasePetProfile> petProfile = std::make_shared<BasePetProfile>();
    std::shared_ptr<World2PetAvatarImplImpl> pet;
    std::shared_ptr<AvatarView> petView;
    std::shared_ptr<PetOverlayMediator> petMediator;
    std::shared_ptr<PetActions> actions;
    std::shared_ptr<IContextFacade> petFacade;
    Text petContext;
    bool petPlaced = false;
};

// Placed like an avatar's overlay but without the bound: the clip's 80 plus 15; it follows the
// pet's position with its shadow and writes nothing to any profile data.
TEST_F(PetOverlayMediatorTest, APlacedPetsOverlayFollowsThePetWithoutTheAvatarsBound) {
    enterPet();
    EXPECT_EQ(petUi().offset(), 95);
    EXPECT_EQ(petUi().x(), 120);
    EXPECT_EQ(petUi().y(), 200 - 95);
    auto to = std::make_shared<P2D>();
    to->setX(300);
    to->setY(260);
    pet->setScreenPosition(to);
    EXPECT_EQ(petUi().x(), 300);
    EXPECT_EQ(petUi().y(), 260 - 95);
    EXPECT_EQ(petMediator->avatarShadow()->screenPosition(), to);
    EXPECT_FALSE(petMediator->avatarShadow()->ring());
    // The dress change stands the offset minus 130 high.
    pet->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("changingAvatarDress"), Value(true)));
    // 95 - 130 = -35, which places it above the overlay's own origin.
    EXPECT_EQ(petUi().overlayByKey("changeDress")->y(), 95 - 130);
    EXPECT_EQ(petUi().overlayByKey("changeDress")->x(), -70);
}

// Outside edit mode the roll-over shows the panel with the name, and the owner's for a pet that
// follows them (built again when a pending owner arrives while the pointer is still there); the
// next click opens the pet's profile.
TEST_F(PetOverlayMediatorTest, TheInfoPanelNamesThePetAndTheOwnerItFollows) {
    enterPet();
    petMouse(AvatarMouseEvent::OVER);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panel().getInfoText().str(), "Rex");
    EXPECT_EQ(petView->avatarMC()->colorTransform().redOffset, BaseOverlayMediator::ROLL_OVER_BRIGHTENING);
    petMouse(AvatarMouseEvent::CLICK);
    EXPECT_EQ(petProfiles->opened, std::vector<std::string>{kPetId});
    settle();
    EXPECT_FALSE(panelShown());
    leavePet();

    pet.reset();
    enterPet(/*following=*/true);
    petMouse(AvatarMouseEvent::OVER);
    EXPECT_EQ(panel().getInfoText().str(), "Rex of Bob");

    const int32_t stranger = 4004;
    petProfile->setOwner(stranger);
    petMouse(AvatarMouseEvent::OUT);
    petMouse(AvatarMouseEvent::OVER);
    EXPECT_EQ(panel().getInfoText().str(), "Rex") << "the owner is on the way";
    profiles->arrive(stranger, "Dora");
    // Checked without a frame in between: the text is built again as soon as the profile arrives.
    EXPECT_EQ(panel().getInfoText().str(), "Rex of Dora");
    // Arriving after the pointer has left changes nothing.
    const int32_t late = 5005;
    petProfile->setOwner(late);
    petMouse(AvatarMouseEvent::OUT);
    petMouse(AvatarMouseEvent::OVER);
    petMouse(AvatarMouseEvent::OUT);
    // The panel was built while the owner was pending and keeps that text, because the answer
    // finds the pointer gone.
    profiles->arrive(late, "Eve");
    EXPECT_EQ(panel().getInfoText().str(), "Rex");
}

// Each trick button asks the pet's view member for its trick once, and the request goes no
// further; a request of another kind asks for nothing.
TEST_F(PetOverlayMediatorTest, TrickButtonsAskThePetForTheirTrick) {
    enterPet();
    petMouse(AvatarMouseEvent::OVER);
    frames(2);
    bool heardAbove = false;
    // Listens on the container above the overlay. The request bubbles, so it would be heard here
    // if it were not stopped on the way. The returned subscription is held for the rest of the
    // test.
    auto above = overlays->addEventListener(Text(World2PetActionEvent::DO_ACTION), [&](Event&) { heardAbove = true; });
    const std::pair<const char*, const char*> tricks[] = {{"SIT", "sit"},          {"SLEEP", "sleep"}, {"BEG", "beg"},
                                                          {"DANCE", "dance"},      {"EAT", "eat"},     {"JUMP", "jump"},
                                                          {"PLAYDEAD", "playDead"}};
    for (const auto& [trick, call] : tricks) {
        SCOPED_TRACE(trick);
        actions->asked.clear();
        auto button = panel().trickButton(trick);
        ASSERT_TRUE(button);
        // The click bubbles, so it would open the pet's profile if the overlay took it for a click
        // on the pet.
        button->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true));
        EXPECT_EQ(actions->asked, std::vector<std::string>{call});
    }
    EXPECT_TRUE(petProfiles->opened.empty()) << "a trick button's click is not a click on the pet";
    actions->asked.clear();
    // Sent from the panel directly, with a trick name the overlay does not know. It is stopped on
    // the way up like the others but starts no trick.
    panel().dispatchEvent(
        std::make_shared<World2PetActionEvent>(Text(World2PetActionEvent::DO_ACTION), Text("FETCH"), true));
    EXPECT_TRUE(actions->asked.empty());
    EXPECT_FALSE(heardAbove);
}

// In edit mode a roll-over (or a click with no panel shown) brings the context menu 250 ms later
// and no panel; leaving hides it 250 ms later unless the pointer is on the menu. A click on a
// pet whose panel was shown before edit mode shows one warning bubble for 5 s.
TEST_F(PetOverlayMediatorTest, InEditModeThePetHasAMenuAndAClickWarns) {
    enterPet();
    editing(true);
    petMouse(AvatarMouseEvent::OVER);
    EXPECT_FALSE(panelShown());
    wait(PetOverlayMediator::MENU_DELAY_MS - 1);
    EXPECT_FALSE(petUi().containsOverlay("PetContext"));
    wait(1);
    ASSERT_TRUE(petUi().containsOverlay("PetContext"));
    EXPECT_EQ(petMediator->contextMenu()->pet(), pet);
    petMouse(AvatarMouseEvent::OUT);
    // 100 ms is inside the 250 ms before hiding, so the pointer reaches the menu in time. The 1000
    // ms that follow go well past the moment at which the menu would have been hidden.
    wait(100);
    petMediator->contextMenu()->dispatchEvent(
        std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER)));
    wait(1000);
    EXPECT_TRUE(petUi().containsOverlay("PetContext")) << "the pointer is on the menu";
    petMediator->contextMenu()->dispatchEvent(
        std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT)));
    wait(PetOverlayMediator::MENU_DELAY_MS);
    EXPECT_FALSE(petUi().containsOverlay("PetContext"));

    // A click with no panel shown acts as a roll-over.
    petMouse(AvatarMouseEvent::CLICK);
    wait(PetOverlayMediator::MENU_DELAY_MS);
    EXPECT_TRUE(petUi().containsOverlay("PetContext"));
    EXPECT_TRUE(bubbles->shown.empty());
    petMouse(AvatarMouseEvent::OUT);
    wait(PetOverlayMediator::MENU_DELAY_MS);

    // The panel opened before edit mode: the click warns, once while the bubble shows.
    editing(false);
    petMouse(AvatarMouseEvent::OVER);
    ASSERT_TRUE(panelShown());
    // Edit mode starts while the panel is open. The click then finds a panel and would open the
    // profile outside this mode, but here it warns instead.
    editing(true);
    petMouse(AvatarMouseEvent::CLICK);
    // Read as 5 seconds, position auto, the toolbar's text, then the two flags that were set.
    // Neither the word for a picture nor the one for a missing owner appears, so no image was
    // passed and an owner was.
    EXPECT_EQ(bubbles->shown, std::vector<std::string>{"5 auto Leave the editor first closeable visible"});
    EXPECT_TRUE(petProfiles->opened.empty());
    // A roll-over inside edit mode shows no panel, so this click leads to the menu and adds no
    // warning. The panel is then opened outside edit mode once more to reach the warning again.
    petMouse(AvatarMouseEvent::OVER);
    petMouse(AvatarMouseEvent::CLICK);
    wait(PetOverlayMediator::MENU_DELAY_MS);
    editing(false);
    petMouse(AvatarMouseEvent::OVER);
    editing(true);
    petMouse(AvatarMouseEvent::CLICK);
    EXPECT_EQ(bubbles->shown.size(), 1u) << "no second bubble while the first is displayed";
    // Lets the bubble's time run out. The bubble manager's timer takes it off the stage, and after
    // that a click may warn again.
    wait(PetOverlayMediator::WARNING_SECONDS * 1000);
    editing(false);
    petMouse(AvatarMouseEvent::OVER);
    editing(true);
    petMouse(AvatarMouseEvent::CLICK);
    EXPECT_EQ(bubbles->shown.size(), 2u) << "the first bubble is gone";
}

// The animations go through the context: the controller's events and the interface's calls
// queue their views, shown one after another for their times.
TEST_F(PetOverlayMediatorTest, AnimationsShowOneAfterAnotherForTheirTimes) {
    enterPet();
    auto animations = petMediator->animations();
    ASSERT_TRUE(animations);
    // Of four requests in a row the first is shown and the others wait in order. They come in by
    // two ways, context events and the interface, and end in the same queue.
    petFacade->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("fameChanged"), Value(30)));
    petFacade->callProxy()->as<IPetOverlayMediator>().showFeed();
    petFacade->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("levelChanged"), Value(4)));
    petFacade->dispatchEvent(std::make_shared<Event>(Text("showStroke")));
    struct Shown {
        const char* text;
        int ms;
    } shown[] = {{"+30", PetOverlayMediator::FAME_MS},
                 {"Yum!", PetOverlayMediator::FEED_MS},
                 {"Level 4", PetOverlayMediator::LEVEL_UP_MS},
                 {"<3", PetOverlayMediator::STROKE_MS}};
    // No time passes between the end of one round and the start of the next, so the following view
    // must become current in the very millisecond the one before it ends.
    for (const auto& s : shown) {
        SCOPED_TRACE(s.text);
        auto view = std::dynamic_pointer_cast<PetAnimationView>(animations->current());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->text(), s.text);
        EXPECT_EQ(view->parent(), petMediator->overlay());
        wait(s.ms - 1);
        EXPECT_EQ(animations->current(), view);
        wait(1);
        EXPECT_FALSE(view->parent());
    }
    EXPECT_FALSE(animations->current());
    EXPECT_EQ(animations->waiting(), 0u);
    // Disposing the pet takes a shown animation away.
    petMediator->showFame(5);
    // The queue was empty, so this view is current without a wait. The pointer keeps it alive so
    // that its parent can be read after the pet has gone.
    auto last = animations->current();
    ASSERT_TRUE(last);
    leavePet();
    EXPECT_FALSE(last->parent());
    EXPECT_FALSE(petMediator->animations());
}

}  // namespace
}  // namespace kalvo
