#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "core/http/HttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/user/UserHost.h"
#include "core/utils/ActionUtil.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/BaseProfile.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Coerce.h"
#include "runtime/context/ContextLoader.h"
#include "support/RecordingPageHost.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"
#include "support/client/ProfileCacheTest.h"

namespace kalvo {
namespace {

using testing::RecordingPageHost;

constexpr int32_t kOwnId = 1000;

// Turns an argument into the text used in the expected lines. Null and undefined both become
// "null", and arrays are written in brackets, so the tags hats and red become [hats,red] and an
// empty first tag gives [,red].
std::string describe(const Value& v) {
    if (v.isNull() || v.isUndefined()) return "null";
    if (v.isBool()) return v.asBool() ? "true" : "false";
    if (auto array = v.as<Array>()) {
        std::string out;
        // An item is the first one if its address is the start of the array's storage, so it gets
        // no comma. This works because the loop binds the items by reference; a copy would have
        // another address.
        for (const Value& item : array->items()) out += (&item == array->items().data() ? "" : ",") + describe(item);
        return "[" + out + "]";
    }
    return toDisplayText(v).str();
}

// The contexts that links reach, one member each: every call they answer becomes a line
// "<label> <operation> <arguments>" with the arguments that the link decides.
class Recorder : public ControllerMediator,
                 public IShop::Unbuilt,
                 public IShopOpener::Unbuilt,
                 public IEvents::Unbuilt,
                 public IRoomChooser::Unbuilt,
                 public IProfile2Controller::Unbuilt,
                 public IWorldController::Unbuilt,
                 public IStageView::Unbuilt,
                 public IBilling::Unbuilt,
                 public INotificationView::Unbuilt,
                 public IPremiumMembership::Unbuilt,
                 public IIncentivation::Unbuilt,
                 public IAvatarContestView::Unbuilt,
                 public IGenericBuyDialog::Unbuilt,
                 public IGiftShop::Unbuilt,
                 public IUserInteraction::Unbuilt,
                 public IHighscore::Unbuilt,
                 public IAnalytics::Unbuilt,
                 public IFullScreenManager::Unbuilt {
public:
    // The list of calls is kept by reference and shared by all recorders of a fixture, so lines
    // from different neighbours appear in the order in which they were made.
    Recorder(std::string label, std::vector<const InterfaceDesc*> interests, std::vector<std::string>& calls)
        : label_(std::move(label)), interests_(std::move(interests)), calls_(calls) {}
    Text getMediatorName() const override { return Text(label_); }
    // A recorder names only the interfaces it was given, although the class implements them all.
    // That lets one class play every neighbour.
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return interests_; }
    void initialize() override {}
    void dispose() override {}

    void openShop(std::shared_ptr<Array> tags, bool flag) override { add("openShop", {Value(tags), Value(flag)}); }
    void shopOpenerOpenRoomShop(std::shared_ptr<Array> tags, bool flag, bool flag2) override {
        add("openRoomShop", {Value(tags), Value(flag), Value(flag2)});
    }
    void shopOpenerOpenFurnitureShop(std::shared_ptr<Array> tags, bool flag, bool flag2, bool flag3) override {
        add("openFurnitureShop", {Value(tags), Value(flag), Value(flag2), Value(flag3)});
    }
    void openEventDetails(int32_t id) override { add("openEventDetails", {Value(id)}); }
    void showRoomChooser(Text bundle, Text key, std::shared_ptr<Array> parameters, bool closeable) override {
        add("showRoomChooser", {Value(bundle), Value(key), Value(parameters), Value(closeable)});
    }
    // The position is written only as present or null, since the links under test are not meant to
    // give one.
    void showProfile(int32_t id, Text nickname, std::shared_ptr<P2D> position, Text option, Value data) override {
        add("showProfile",
            {Value(id), Value(nickname), position ? Value(Text("position")) : Value(), Value(option), data});
    }
    // The unnamed flags are left out of the line, so a change of their values would not be noticed
    // here.
    void requestRoomChange(Text room, bool ignoreWalkLock, bool, bool, bool, bool) override {
        add("requestRoomChange", {Value(room), Value(ignoreWalkLock)});
    }
    void suggestHloHelpWithRoomChange(Text object, Text room, bool ignoreWalkLock, bool, bool, bool, bool) override {
        add("suggestHloHelpWithRoomChange", {Value(object), Value(room), Value(ignoreWalkLock)});
    }
    void openStageView(int32_t id, bool below, bool closeable) override {
        add("openStageView", {Value(id), Value(below), Value(closeable)});
    }
    void showBillingScreen(std::shared_ptr<Function>, std::shared_ptr<Function>) override {
        add("showBillingScreen", {});
    }
    void openPaymentMethod(Text method) override { add("openPaymentMethod", {Value(method)}); }
    void openNotificationView(int32_t tab) override { add("openNotificationView", {Value(tab)}); }
    void openPremiumMembershipDialog(std::shared_ptr<Event>) override { add("openPremiumMembershipDialog", {}); }
    void openInvitation(std::shared_ptr<Event>) override { add("openInvitation", {}); }
    void openAvatarContestDialog(int32_t id) override { add("openAvatarContestDialog", {Value(id)}); }
    void buySku(Text sku, std::shared_ptr<IProduct>) override { add("buySku", {Value(sku)}); }
    // Keeps the object besides writing the line, because the gift test compares it with the cached
    // profile and the name alone would not prove it is the same one.
    void setReceiver(std::shared_ptr<BaseProfileInfo> profile) override {
        receiver = profile;
        add("setReceiver", {profile ? Value(profile->name()) : Value()});
    }
    // Returns no send result, so the link must not rely on getting one.
    std::shared_ptr<ClientInteractionSendResult> buyAndSendInteraction(Text sku, int32_t id) override {
        add("buyAndSendInteraction", {Value(sku), Value(id)});
        return nullptr;
    }
    void openHighscore(Text category, Text period) override { add("openHighscore", {Value(category), Value(period)}); }
    void trackPage(Text path) override { add("trackPage", {Value(path)}); }
    // Asking for the state writes no line; only the toggle shows up among the calls.
    bool isFullScreen() override { return fullScreen; }
    // Really flips the state, so a caller that asks again gets the new answer, and a second toggle
    // would go back to full screen.
    void toggleFullscreen() override {
        fullScreen = !fullScreen;
        add("toggleFullscreen", {});
    }

    bool fullScreen = false;
    std::shared_ptr<BaseProfileInfo> receiver;

private:
    // Joins label, operation and arguments with single spaces, for example "shopOpener
    // openRoomShop [loft] false true". A null argument is written as "null", so the number of
    // arguments stays visible.
    void add(const std::string& operation, std::vector<Value> arguments) {
        std::string line = label_ + " " + operation;
        for (const Value& a : arguments) line += " " + describe(a);
        calls_.push_back(line);
    }
    std::string label_;
    std::vector<const InterfaceDesc*> interests_;
    std::vector<std::string>& calls_;
};

// The signed-on user 1000.
class OwnUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kOwnId; }
};

// The context name is only a view of text held elsewhere, so it must point to text that lives as
// long as the table, as the context constants do.
struct Target {
    std::string_view context;
    const char* label;
    std::vector<const InterfaceDesc*> interests;
};

// Every context a link reaches, as start-up and the features would make them; the world bus
// relays the world controller's and the profile controller's calls.
const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {contexts::WorldBus, "bus", {&IWorldController::desc, &IProfile2Controller::desc}},
        {contexts::AvatarShop, "avatarShop", {&IShop::desc}},
        {contexts::ShopOpener, "shopOpener", {&IShopOpener::desc}},
        {contexts::Events, "events", {&IEvents::desc}},
        {contexts::RoomChooser, "roomChooser", {&IRoomChooser::desc}},
        {contexts::ProfileController, "profile", {&IProfile2Controller::desc}},
        {contexts::StageView, "stageView", {&IStageView::desc}},
        {contexts::Billing, "billing", {&IBilling::desc}},
        {contexts::Alert, "alert", {&INotificationView::desc}},
        {contexts::PremiumMembership, "vip", {&IPremiumMembership::desc}},
        {contexts::Share, "share", {&IIncentivation::desc}},
        {contexts::AvatarContest, "contest", {&IAvatarContestView::desc}},
        {contexts::Inventory, "inventory", {&IGenericBuyDialog::desc}},
        {contexts::GiftShop, "giftShop", {&IGiftShop::desc}},
        {contexts::UserInteraction, "interaction", {&IUserInteraction::desc}},
        {contexts::Highscore, "highscore", {&IHighscore::desc}},
        {contexts::Analytics, "analytics", {&IAnalytics::desc}},
        {contexts::GuiManager, "gui", {&IFullScreenManager::desc}},
    };
    return all;
}

// A client in a hosting page whose neighbour contexts record what links ask of them.
class ActionUtilTest : public testing::CoreTest {
protected:
    // Loop, type bridges, page and user are all in place before a test calls start(), because the
    // link member is created there.
    ActionUtilTest() {
        EventLoop::install(runtime, loop);
        registerCoreTypeBridges(TypeBridges::of(runtime));
        manager().setHttpHost(std::make_shared<HttpHost>(page));
        auto app = std::make_shared<Application>(std::make_shared<Stage>(), std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), nullptr);
        auto users = std::make_shared<UserHost>();
        // The globals were created without a user, so the host gets one by hand before its context
        // is created.
        users->setAuthUser(std::make_shared<OwnUser>());
        facade->createContext(contexts::User, Text(), {}, {users});
        Log::instance().addTarget(log);
    }
    // The log is shared by the whole process, so a target left in it would go on collecting lines
    // from later tests.
    ~ActionUtilTest() override { Log::instance().removeTarget(*log); }

    // The neighbours, but for those named, and then the member under test.
    void start(const std::set<std::string_view>& without = {}) {
        // Leaves out the named contexts altogether, so looking them up meets a context that does
        // not exist.
        for (const Target& t : targets()) {
            if (without.count(t.context)) continue;
            auto recorder = std::make_shared<Recorder>(t.label, t.interests, calls);
            recorders[t.label] = recorder;
            facade->createContext(Text(t.context), Text(), {}, {recorder});
        }
        facade->createContext(Text(ActionUtil::CONTEXT), Text(), {}, {util});
    }
    // Looks the context up at each call, so a test may delete or create contexts between two
    // links.
    IActionUtil::Stub links() { return IActionUtil::Stub(Contexts::get(ActionUtil::CONTEXT)); }
    // Clears the list first and returns a copy, so the result holds only what this link caused.
    // Without a caller a null text is passed, not an empty one.
    std::vector<std::string> run(const std::string& link, const char* caller = nullptr) {
        calls.clear();
        links().executeAction(Text(link), caller ? Text(caller) : Text());
        return calls;
    }
    // Gives the message of the Error that the link raises. Other exception types are not caught
    // and fail the test.
    std::string failureOf(const std::string& link) {
        try {
            links().executeAction(Text(link));
        } catch (const Error& e) {
            return e.message().str();
        }
        return "no failure";
    }
    // Keeps only the lines of the given level that the link member itself wrote, so messages of
    // other classes do not disturb the counts.
    std::vector<std::string> logged(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& line : log->lines)
            if (line.starts_with(level + " com.kalvo.core.utils.ActionUtil ")) out.push_back(line);
        return out;
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 3);
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<ActionUtil> util = std::make_shared<ActionUtil>();
    std::map<std::string, std::shared_ptr<Recorder>> recorders;
    std::vector<std::string> calls;
    std::shared_ptr<testing::RecordingTarget> log = std::make_shared<testing::RecordingTarget>();
};

using Lines = std::vector<std::string>;

TEST_F(ActionUtilTest, EveryVerbReachesItsContext) {
    start();
    // Ids are read in two ways. The event and profile links take the leading digits, so 7x means 7
    // and 42abc means 42, while a chat link does nothing for 42abc. Chat, gift, interaction and
    // game links also refuse 0 or a missing id, whereas a bare profile link passes 0 on. For
    // openMessages a missing tab gives -1 and one that is no number gives 0.
    struct Case {
        std::string link;
        // Says where the link was clicked. Only the avatar contest rows use it: callerTask and
        // callerAdvertisement add a tracked page, and sideBar adds none.
        const char* caller;
        // An empty list means that the link ended without calling any neighbour and without an
        // exception, which is also the rule for unknown verbs.
        Lines expected;
    } cases[] = {
        {"  action://joinroom/1-25-0  ", nullptr, {"bus requestRoomChange 1-25-0 true"}},
        {"action://joinroom", nullptr, {}},
        {"action://joinRoomAndHelpHlo/1-25-0/hlo7", nullptr, {"bus suggestHloHelpWithRoomChange hlo7 1-25-0 true"}},
        {"action://joinInitialRoom", nullptr, {"bus requestRoomChange 0-1000-0 true"}},
        {"action://event/7x", nullptr, {"events openEventDetails 7"}},
        {"action://openShop/AVATAR", nullptr, {"avatarShop openShop [] true"}},
        {"action://openShop/AVATAR/", nullptr, {"avatarShop openShop [] true"}},
        {"action://openShop/AVATAR/hats/red", nullptr, {"avatarShop openShop [hats,red] true"}},
        {"action://openShop/AVATAR//red", nullptr, {"avatarShop openShop [,red] true"}},
        {"action://openShop/ROOM/loft", nullptr, {"shopOpener openRoomShop [loft] false true"}},
        {"action://openShop/FURNITURE/", nullptr, {"shopOpener openFurnitureShop [] false true false"}},
        {"action://openShop/PET/dogs", nullptr, {}},
        {"action://openShop/avatar", nullptr, {}},
        {"action://roomchooser", nullptr, {"roomChooser showRoomChooser null null null true"}},
        {"action://profile", nullptr, {"profile showProfile 0 null null null null"}},
        {"action://profile/", nullptr, {"profile showProfile 0 null null null null"}},
        {"action://profile/OWN_PROFILE", nullptr, {"profile showProfile 0 null null null null"}},
        {"action://profile/42/openFriendsTab", nullptr, {"profile showProfile 42 null null openFriendsTab null"}},
        {"action://profile/42abc/", nullptr, {"profile showProfile 42 null null null null"}},
        {"action://stageview", nullptr, {"stageView openStageView 1000 false true"}},
        {"action://stageview/42", nullptr, {"stageView openStageView 42 false true"}},
        {"action://billing", nullptr, {"billing showBillingScreen"}},
        {"action://billing/paypal", nullptr, {"billing openPaymentMethod paypal"}},
        {"action://activitystream", nullptr, {"alert openNotificationView 0"}},
        {"action://openMessages", nullptr, {"alert openNotificationView -1"}},
        {"action://openMessages/2", nullptr, {"alert openNotificationView 2"}},
        {"action://openMessages/inbox", nullptr, {"alert openNotificationView 0"}},
        {"action://vipscreen", nullptr, {"vip openPremiumMembershipDialog"}},
        {"action://openVIPDialog", nullptr, {"vip openPremiumMembershipDialog"}},
        {"action://openSocialNetworkInvite", nullptr, {"share openInvitation"}},
        {"action://openSocialNetworkInviteWithoutSync", nullptr, {"share openInvitation"}},
        {"action://openAvatarContest",
         "callerTask",
         {"contest openAvatarContestDialog 1000", "analytics trackPage /Client/AvatarContest/Open/Task"}},
        {"action://openAvatarContest",
         "callerAdvertisement",
         {"contest openAvatarContestDialog 1000", "analytics trackPage /Client/AvatarContest/Open/Banner"}},
        {"action://openAvatarContest", "sideBar", {"contest openAvatarContestDialog 1000"}},
        {"action://buyNow/VIP_30", nullptr, {"inventory buySku VIP_30"}},
        {"action://chat/42", nullptr, {"bus showProfile 42 null null openPrivateChat null"}},
        {"action://chat/0", nullptr, {}},
        {"action://chat", nullptr, {}},
        {"action://chat/42abc", nullptr, {}},
        {"action://gift/0", nullptr, {}},
        {"action://gift", nullptr, {}},
        {"action://interaction/rose/5", nullptr, {"interaction buyAndSendInteraction rose 5"}},
        {"action://interaction/rose/0", nullptr, {}},
        {"action://interaction/rose", nullptr, {}},
        {"action://requestGame/FourWins/42",
         nullptr,
         {"bus showProfile 42 null null openGameRequest FourWins",
          "analytics trackPage /Client/USB/conversationStarted/FourWins/open"}},
        {"action://requestGame/FourWins", nullptr, {}},
        {"action://requestGame/FourWins/0", nullptr, {}},
        {"action://openHighscore", nullptr, {"highscore openHighscore null null"}},
        {"action://openHighscore/fame/week", nullptr, {"highscore openHighscore fame week"}},
        // No effect, and verbs that are not in the table (compared letter case included).
        {"action://requestFriendship/42", nullptr, {}},
        {"action://openUrl/x", nullptr, {}},
        {"action://rockPaperScissors", nullptr, {}},
        {"action://fourWins", nullptr, {}},
        {"action://flirtGame", nullptr, {}},
        {"action://memoty", nullptr, {}},
        {"action://penaltyGame", nullptr, {}},
        {"action://memory", nullptr, {}},
        {"action://JoinRoom/1-25-0", nullptr, {}},
        {"action://", nullptr, {}},
    };
    // All rows run in one client, one after another. That works because run() empties the list
    // before each link.
    for (const Case& c : cases) EXPECT_EQ(run(c.link, c.caller), c.expected) << c.link;
    EXPECT_FALSE(logged("INFO").empty());
    // The first row is written with blanks around the link and logged without them, so trimming
    // comes before logging.
    EXPECT_EQ(logged("INFO").front(), "INFO com.kalvo.core.utils.ActionUtil executeAction: action://joinroom/1-25-0");

    // Billing links do nothing while billing is switched off.
    features::disable(features::billing);
    // The same link called openPaymentMethod in the table above, so the switch alone makes the
    // difference.
    EXPECT_EQ(run("action://billing/paypal"), Lines{});
    // A chat link needs the world bus to be up.
    facade->deleteContext(contexts::WorldBus);
    // A missing bus ends the chat link without an error.
    EXPECT_EQ(run("action://chat/42"), Lines{});
}

TEST_F(ActionUtilTest, EscapedSlashesJoinOnlyWhenALinkRuns) {
    struct Case {
        std::string afterPrefix;
        Lines parts;
    } cases[] = {
        {"callJS/f/a\\/b/c", {"callJS", "f", "a/b", "c"}}, {"callJS/f/a\\/b\\/c", {"callJS", "f", "a/b/c"}},
        {"callJS/f/\\/b", {"callJS", "f", "/b"}},          {"callJS/f//b", {"callJS", "f", "", "b"}},
        {"callJS/f/a\\", {"callJS", "f", "a\\"}},          {"", {""}},
    };
    // A backslash before a slash makes the slash part of the argument: a\/b/c gives a/b and c. A
    // backslash at the end, with no slash after it, is kept. Empty parts are kept too, and empty
    // text gives one empty part.
    for (const Case& c : cases) EXPECT_EQ(ActionUtil::splitLink(c.afterPrefix), c.parts) << c.afterPrefix;

    start();
    // Reads the parts through the context's interface, which splits at every slash and knows no
    // escapes, unlike the split used when a link runs.
    auto parts = [&](const std::string& link) {
        Lines out;
        const auto list = links().getActionParts(Text(link));
        for (const Value& v : list->items()) out.push_back(v.asText().str());
        return out;
    };
    EXPECT_EQ(links().getMainAction(Text("action://interaction/rose/5")), "interaction");
    EXPECT_EQ(parts("action://interaction/rose/5"), (Lines{"interaction", "rose", "5"}));
    // The same escaped slash that would join a and b in a running link cuts here, and the
    // backslash stays with the first piece.
    EXPECT_EQ(parts("action://callJS/a\\/b"), (Lines{"callJS", "a\\", "b"}));
    EXPECT_EQ(parts(" action://profile/42"), (Lines{"", "profile", "42"})) << "nothing is trimmed";
    // Text shorter than the prefix leaves nothing to split, which gives one empty part and no
    // error.
    EXPECT_EQ(parts("short"), Lines{""});
    // A verb without a required level gives -1. Verbs are compared with letter case, so Gift is
    // not gift and has none either.
    EXPECT_EQ(links().getRequiredLevel(Text("action://gift/42")), 30);
    EXPECT_EQ(links().getRequiredLevel(Text("action://chat/42")), -1);
    EXPECT_EQ(links().getRequiredLevel(Text("action://Gift/42")), -1);
}

TEST_F(ActionUtilTest, CallJSCallsOnlyAllowedPageFunctionsWithTheArgumentsAsValues) {
    start();
    // Writes each argument in angle brackets, so that <a/b> <c> cannot be mistaken for one
    // argument, and empties the page's list for the next check.
    auto pageCalls = [&] {
        Lines out;
        for (const auto& c : page->calls) {
            std::string line = c.function;
            for (const Value& a : c.args) line += " <" + (a.isText() ? a.asText().str() : describe(a)) + ">";
            out.push_back(line);
        }
        page->calls.clear();
        return out;
    };
    run("action://callJS/openHelp/a\\/b/c");
    EXPECT_EQ(pageCalls(), Lines{}) << "the list is empty unless set";

    // The mapping is one shared instance read when a link runs, so the same link that did nothing
    // before now reaches the page.
    Mapping::getInstance().allowedPageFunctions = {"openHelp"};
    run("action://callJS/openHelp/a\\/b/c");
    EXPECT_EQ(pageCalls(), Lines{"openHelp <a/b> <c>"});
    // Quotes and brackets have no meaning in a link; only a slash separates arguments, and there
    // is none in this one.
    run("action://callJS/openHelp/x');alert(1");
    EXPECT_EQ(pageCalls(), Lines{"openHelp <x');alert(1>"}) << "an argument stays one value";
    run("action://callJS/openHelp");
    EXPECT_EQ(pageCalls(), Lines{"openHelp"});
    // The name must match an allowed one exactly: another function, another letter case, a longer
    // name and no name at all are four ways to miss.
    for (const char* link :
         {"action://callJS/eval/a\\/b/c", "action://callJS/OpenHelp", "action://callJS/openHelp2", "action://callJS"})
        run(link);
    EXPECT_EQ(pageCalls(), Lines{});

    // A page that refuses is reported, never thrown to the caller.
    page->onCall = [](const RecordingPageHost::Call&) -> Value { throw SecurityError(Text("sandbox says no")); };
    EXPECT_NO_THROW(run("action://callJS/openHelp/a"));
    ASSERT_FALSE(logged("WARN").empty());
    // The page's own message must be in the newest warning, as that is the only trace of the
    // refusal.
    EXPECT_NE(logged("WARN").back().find("sandbox says no"), std::string::npos);

    // Without a page the call is not even tried. The list is cleared first, so the check does not
    // see calls of the earlier links.
    page->pageAvailable = false;
    page->calls.clear();
    run("action://callJS/openHelp/a");
    EXPECT_EQ(pageCalls(), Lines{});
}

TEST_F(ActionUtilTest, WebLinksOpenDecodedInANewWindowAfterLeavingFullScreen) {
    start();
    // Starts in full screen so that an opened link has something to leave; the recorder writes the
    // toggle down.
    recorders["gui"]->fullScreen = true;
    struct Case {
        std::string link;
        std::string opened;  // empty: nothing opens
    } cases[] = {
        {"http://kalvo.example/a%20b", "http://kalvo.example/a b"},
        {" https://kalvo.example/p?q=%u00e9t%E9#top ", "https://kalvo.example/p?q=\u00e9t\u00e9#top"},
        {"https://kalvo.example/%zz%4", "https://kalvo.example/%zz%4"},
        {"http://kalvo.example/%0d%0aSet-Cookie", ""},
        {"http://kalvo.example/%7f", ""},
        {"http://kalvo.example/%85", ""},
        {"http://%2Fevil.example", ""},
        {"http://", ""},
        {"https://:443/x", ""},
    };
    for (const Case& c : cases) {
        page->navigations.clear();
        // Warnings pile up over the loop, so the count is taken before each link and a refused one
        // must add exactly one.
        const std::size_t warnings = logged("WARN").size();
        // A refused link must not leave full screen either, so the check comes before the toggle.
        EXPECT_EQ(run(c.link), c.opened.empty() ? Lines{} : Lines{"gui toggleFullscreen"}) << c.link;
        // The toggle has switched the recorder's full screen off, so it is set again for the next
        // row.
        recorders["gui"]->fullScreen = true;
        if (c.opened.empty()) {
            EXPECT_TRUE(page->navigations.empty()) << c.link;
            EXPECT_EQ(logged("WARN").size(), warnings + 1) << c.link;
            continue;
        }
        // Stops the test here if nothing was opened, since the lines below read the first entry.
        ASSERT_EQ(page->navigations.size(), 1u) << c.link;
        EXPECT_EQ(page->navigations[0].url, c.opened);
        EXPECT_EQ(page->navigations[0].window, "_blank");
    }
    // The warning about a refused address must not repeat the text that follows its line break.
    for (const std::string& line : logged("WARN")) EXPECT_EQ(line.find("Set-Cookie"), std::string::npos) << line;
}

TEST_F(ActionUtilTest, TextsThatAreNoLinkFailWithTheirText) {
    start();
    EXPECT_EQ(failureOf("joinroom/1-25-0"), "joinroom/1-25-0 action not found");
    // The message holds the trimmed text, so this one is the same as for the link without blanks.
    EXPECT_EQ(failureOf("  joinroom/1-25-0 "), "joinroom/1-25-0 action not found");
    EXPECT_EQ(failureOf("HTTP://kalvo.example/"), "HTTP://kalvo.example/ action not found");
    EXPECT_EQ(failureOf("javascript:alert(1)"), "javascript:alert(1) action not found");
    // Empty text is no link either. The message is the text followed by a fixed ending, which here
    // leaves only the ending with its leading blank.
    EXPECT_EQ(failureOf(""), " action not found");
    // None of the failed texts may have opened a window or called a neighbour before the error was
    // raised.
    EXPECT_TRUE(page->navigations.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionUtilTest, TheStaticEntryNeedsTheLiveMember) {
    try {
        // The static call finds the member through its context. Nothing has created that yet, so
        // it must fail with its own message.
        ActionUtil::execute(Text("action://chat/42"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Action Util context not available.");
    }
    start();
    ActionUtil::execute(Text("action://chat/42"));
    EXPECT_EQ(calls, Lines{"bus showProfile 42 null null openPrivateChat null"});
    facade->deleteContext(Text(ActionUtil::CONTEXT));
    // Once the context is deleted the call fails again, so the static entry keeps no pointer to
    // the earlier member.
    EXPECT_THROW(ActionUtil::execute(Text("action://chat/42")), Error);
}

TEST_F(ActionUtilTest, AWaitedContextThatFailsToLoadEndsTheLinkQuietly) {
    // The loaders are only borrowed; the test uses the pointer while the load is still open.
    std::vector<ContextLoader*> requested;
    manager().setDefinitionSource([&](ContextLoader& loader) { requested.push_back(&loader); });
    // The source is set before this, and with two neighbours left out a link that needs one of
    // them has to ask for it.
    start({contexts::Events, contexts::ProfileController});
    // The link returns at once and leaves a load request behind, so the events call is still
    // outstanding here.
    EXPECT_NO_THROW(run("action://event/7"));
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]->contextName(), contexts::Events);
    // Ends the wait without a context. The outstanding call is dropped and nothing is thrown.
    requested[0]->fail();
    EXPECT_TRUE(calls.empty());
    // A context that a verb calls at once ends the link with the registry's error.
    EXPECT_EQ(failureOf("action://profile/42"), "context com.kalvo.profile::Controller does not exist");
}

// The profile cache over loopback (the world's profile service, signed-on user 1000), with a
// gift shop and the member under test.
class ActionUtilGiftTest : public profiletest::ProfileCacheTest {
protected:
    ActionUtilGiftTest() {
        facade->createContext(contexts::GiftShop, Text(), {}, {giftShop});
        facade->createContext(Text(ActionUtil::CONTEXT), Text(), {}, {std::make_shared<ActionUtil>()});
    }
    // Does not empty the list, unlike run() of the other fixture, so the counts in the test add up
    // over its links.
    void run(const std::string& link) {
        IActionUtil::Stub(Contexts::get(ActionUtil::CONTEXT)).executeAction(Text(link));
    }

    // Stands before giftShop, which is given a reference to it and must not outlive it.
    std::vector<std::string> calls;
    std::shared_ptr<Recorder> giftShop = std::make_shared<Recorder>("giftShop", std::vector{&IGiftShop::desc}, calls);
};

TEST_F(ActionUtilGiftTest, AGiftLinkWaitsForTheReceiversCompactProfileThenSetsTheReceiver) {
    profiles.setUser({.id = 42, .name = "Ann"});
    // Holds back the server's first answer under the name "gift", so the test can look at the time
    // between request and answer.
    world.script("ProfileService", "getBaseProfileInfos", 1, testing::WorldReply::asUsual().held("gift"));
    run("action://gift/42");
    ASSERT_TRUE(frameThen([&] { return world.waitingCount("gift") == 1; }));
    // Exactly one request went out, and it asks for the id 42 alone.
    EXPECT_EQ(profiles.requests("getBaseProfileInfos"), (std::vector<std::vector<std::string>>{{"42"}}));
    EXPECT_TRUE(calls.empty()) << "nothing before the profile is there";

    world.release("gift");
    // The answer arrives over the connection and not within release(), so the test has to wait
    // until the shop is called.
    ASSERT_TRUE(wait([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, Lines{"giftShop setReceiver Ann"});
    ASSERT_TRUE(host->hasBaseProfileInfo(42));
    // The shop must get the very object that the cache holds, not a copy with the same name.
    EXPECT_EQ(std::dynamic_pointer_cast<IBaseProfileInfo>(giftShop->receiver), host->getBaseProfileInfo(42));

    // A held profile goes to the shop at once.
    run(" action://gift/42 ");
    // Checked without letting any time pass: a profile that is already cached needs no request.
    // The blanks around the link are trimmed as usual.
    EXPECT_EQ(calls.size(), 2u);
    // A receiver the server does not know: the wait ends without a receiver.
    run("action://gift/77");
    // The second request is the one for 77; the repeated link for 42 added none.
    ASSERT_TRUE(frameThen([&] { return profiles.requests("getBaseProfileInfos").size() == 2; }));
    // Lets the answer be worked off first, since the next check is that nothing happened and would
    // otherwise pass too early.
    settle();
    EXPECT_EQ(calls.size(), 2u);
}

TEST(ActionUtilUnescapeTest, PercentEscapesBecomeTheirCharacters) {
    // Two digits after % and four after %u stand for a character number, not for a byte, so %e9 is
    // one letter. %uD83D%uDE00 is a pair of halves: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. A
    // half without its partner becomes U+FFFD, and the x after it is kept.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a%20b%41", "a bA"},
        {"%e9%E9", "\u00e9\u00e9"},
        {"%u20AC%u00e9", "\u20ac\u00e9"},
        {"%uD83D%uDE00", "\U0001F600"},
        {"%uD83Dx", "\uFFFDx"},
        {"%U0041%u004", "%U0041%u004"},
        {"%", "%"},
        {"%4", "%4"},
        {"%%41", "%A"},
        {"100%", "100%"},
    };
    // What is no complete escape stays as it is: a capital U, three digits after %u, or a % at the
    // end. Reading then goes on with the next character, so in %%41 the first % stays and %41
    // still becomes A.
    for (const Case& c : cases) EXPECT_EQ(ActionUtil::unescape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kalvo
