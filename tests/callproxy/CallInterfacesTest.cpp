/*
 * Checks the generated call interfaces from two sides: the descriptors as plain data, and calls
 * sent through a context's proxy to the members registered there. The members are small mediators
 * that implement one or two interfaces and record what reaches them, so a test can compare a typed
 * or dynamic call with the values that arrived. A context must exist and have its members
 * registered before its proxy is used, and an object of another layer's class crosses only after
 * its type bridge is registered with the runtime. The last test follows a user data object handed
 * out by a member and listens for its events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/AllInterfaces.gen.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/CallsSupport.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"

namespace kalvo {

// The tick state is a class of the user-data layer; these tests complete it, as that layer will,
// to carry one through its type bridge.
class ITickState : public Object {
public:
    explicit ITickState(int id) : id(id) {}
    int id;
};

namespace {

using testing::CoreTest;
using testing::LambdaMediator;

// Compares the kinds as well as the values, so a number that arrives as another kind, such as an
// unsigned 1 in place of a signed 1, counts as a difference. Sizes come first, which keeps the
// index valid for both lists.
bool same(const ValueList& a, const ValueList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind() != b[i].kind() || !strictEquals(a[i], b[i])) return false;
    }
    return true;
}

// Turns the outcome into text that can be compared: a call that should fail but does not yields
// "(no error)" and shows up as a plain mismatch. Exceptions other than Error pass through and fail
// the test.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message().str();
    }
    return "(no error)";
}

// ---- the declarations as the generated descriptors describe them ----

TEST(CallInterfacesTest, DescriptorsHoldEveryInterfaceEntryAndBase) {
    // Counted over all descriptors at once, so an interface, operation or property lost or added
    // in generation changes a total.
    std::size_t interfaces = 0, ops = 0, withDefaults = 0;
    std::map<Access, std::size_t> props;
    std::map<std::string, std::vector<std::string>> bases;
    for (const InterfaceDesc* d : allInterfaces()) {
        if (d == &IContextDestroyer::desc) continue;  // the framework's own contract, not a context's
        ++interfaces;
        ops += d->ops.size();
        for (const OpDesc& op : d->ops) {
            // An operation counts once, however many of its parameters have a default; a null
            // defaultValue marks a parameter that must be given.
            bool defaulted = false;
            for (const ParamDesc& p : op.params) defaulted = defaulted || p.defaultValue != nullptr;
            withDefaults += defaulted ? 1 : 0;
        }
        for (const PropDesc& p : d->props) ++props[p.access];
        // An interface without bases makes no entry, so the map holds just those that extend
        // another.
        for (const InterfaceDesc* b : d->bases) bases[std::string(d->simpleName())].emplace_back(b->simpleName());
    }
    // These totals belong to the declared interfaces and have to be updated along with them.
    EXPECT_EQ(interfaces, 159u);
    EXPECT_EQ(ops, 716u);
    EXPECT_EQ(props[Access::ReadOnly], 44u);
    EXPECT_EQ(props[Access::ReadWrite], 24u);
    EXPECT_EQ(props[Access::WriteOnly], 2u);
    EXPECT_EQ(withDefaults, 136u);
    using List = std::vector<std::string>;
    // Only direct bases are listed: IOwnStageViewController names IOtherStageViewController, but
    // not the ISaveStageView behind it. The order within a list counts as well.
    EXPECT_EQ(bases, (std::map<std::string, List>{
                         {"IAlertView", List{"IToolBarHeightInformant"}},
                         {"IAppRating", List{"IRoomChangeListener"}},
                         {"IFacebookController", List{"ISocialNetworkController"}},
                         {"IHelpProductCacheController", List{"IProductCacheController"}},
                         {"IMessagingPostOffice", List{"INotificationEnvelopeRemovalWatcher", "INotificationSyncer"}},
                         {"IMovementWatcher", List{"IMovementFinishedWatcher"}},
                         {"INotificationHandler", List{"INotificationSyncer"}},
                         {"IOtherStageViewController", List{"ISaveStageView"}},
                         {"IOwnStageViewController", List{"IOtherStageViewController"}},
                         {"IShopItemQueue", List{"IToolBarHeightInformant"}},
                         {"IWorldGameObjectResourceResolver", List{"IWorldGenericResourceResolver"}},
                     }));
    // The lookup by full name must give the very same descriptor object, hence the comparison of
    // addresses.
    EXPECT_EQ(findInterface("kalvo::IManageableResourceCacheManager"), &IManageableResourceCacheManager::desc);
    EXPECT_EQ(IPromotion::desc.props[0].get, nullptr);  // galleryMode: write only
}

// ---- calls through a context's proxy ----

class ProfileHostMember : public LambdaMediator, public IProfileHost::Unbuilt {
public:
    // The descriptor handed to the mediator belongs to the same interface that the class derives
    // from. Deriving from Unbuilt lets the class override just the operations that a test calls.
    ProfileHostMember() : LambdaMediator(Text("ProfileHost"), {&IProfileHost::desc}) {}
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t profileId, bool batched, bool refresh) override {
        // Arguments are stored in the order of their declaration, so the test can compare a whole
        // call with one list.
        received.push_back({Value(profileId), Value(batched), Value(refresh)});
        return nullptr;
    }
    void invalidateBaseProfileInfos(std::shared_ptr<Array> profileIds, bool batched) override {
        // A null pointer is recorded as an explicit null value, so the list keeps its length and
        // positions.
        received.push_back({profileIds ? Value(profileIds) : Value::null(), Value(batched)});
    }
    // One list for each call, shared by both operations, so the index follows the order of calls
    // and not the operation.
    std::vector<ValueList> received;
};

// Keeps the arguments of the latest call only; each operation replaces the list.
class ErrorManagerMember : public LambdaMediator, public IErrorManager::Unbuilt {
public:
    ErrorManagerMember() : LambdaMediator(Text("ErrorManager"), {&IErrorManager::desc}) {}
    // Level and code are not recorded, so details is at index 0 and showButton at index 1.
    void showErrorCode(int32_t, int32_t, Value details, bool showButton) override {
        received = {details, Value(showButton)};
    }
    void showErrorText(int32_t level, Text text, Text headline, bool showButton, Text buttonLabel, Text action,
                       std::shared_ptr<Function> onButton) override {
        // All seven arguments by position: the test reads headline at 2, buttonLabel at 4, action
        // at 5 and the callback at 6.
        received = {Value(level),
                    Value(text),
                    Value(headline),
                    Value(showButton),
                    Value(buttonLabel),
                    Value(action),
                    onButton ? Value(onButton) : Value::null()};
    }
    ValueList received;
};

// Hands out the same state object on every registration, so a test can tell by its address whether
// the object itself or a copy came back through the proxy.
class TickMember : public LambdaMediator, public ITickProvider::Unbuilt {
public:
    TickMember() : LambdaMediator(Text("Ticks"), {&ITickProvider::desc}) {}
    std::shared_ptr<ITickState> registerEndlessTimer(Value registrant, double startSeconds,
                                                     std::shared_ptr<TickDirection> direction, uint32_t step,
                                                     Value data) override {
        // For the direction only its absence is recorded, as true when the pointer is null. The
        // step keeps its unsigned kind, which the comparison in same also checks.
        received = {registrant, Value(startSeconds), Value(direction == nullptr), Value::fromUint(step), data};
        return state;
    }
    void unregisterState(std::shared_ptr<ITickState> s) override { unregistered = s; }
    ValueList received;
    std::shared_ptr<ITickState> state = std::make_shared<ITickState>(5);
    std::shared_ptr<ITickState> unregistered;
};

class CallInterfacesContextTest : public CoreTest {
protected:
    // Creates the named context, registers the members in the order given and returns the
    // context's proxy. The order matters where several members answer the same operation.
    std::shared_ptr<CallProxy> context(const char* name, std::vector<std::shared_ptr<IControllerMediator>> members) {
        facade->createContext(Text(name));
        auto ctx = Contexts::get(name)->facade();
        for (auto& m : members) ctx->registerMediator(m);
        return Contexts::get(name);
    }
};

TEST_F(CallInterfacesContextTest, OmittedArgumentsReachTheMemberWithTheInterfaceDefaults) {
    auto host = std::make_shared<ProfileHostMember>();
    auto errors = std::make_shared<ErrorManagerMember>();
    auto proxy = context(contexts::ProfileManager.data(), {host, errors});

    auto profiles = proxy->as<IProfileHost>();
    // The member returns a null pointer, and the typed call must give it back as one.
    EXPECT_EQ(profiles.getBaseProfileInfo(7), nullptr);
    profiles.invalidateBaseProfileInfos(makeArray({Value(1)}));
    // A dynamic caller (a script, the bus relay) that passes fewer arguments gets the same defaults.
    proxy->call("getBaseProfileInfo", {Value(8), Value(true)});
    // Stops the test before the list is indexed. The entries are the typed call, the invalidation
    // and the dynamic call, in that order.
    ASSERT_EQ(host->received.size(), 3u);
    // Only the profile id was passed; batched and refresh were filled in as false.
    EXPECT_TRUE(same(host->received[0], {Value(7), Value(false), Value(false)}));
    EXPECT_TRUE(same({host->received[1][1]}, {Value(true)}));  // batched defaults to true here
    EXPECT_TRUE(same(host->received[2], {Value(8), Value(true), Value(false)}));

    // "No value" and the empty text stay apart: headline and label are null, the action is "".
    proxy->as<IErrorManager>().showErrorText(50, Text("broken"));
    // All seven arguments must be there before the positions are read, although the caller gave
    // two.
    ASSERT_EQ(errors->received.size(), 7u);
    EXPECT_TRUE(errors->received[2].isNull());
    EXPECT_TRUE(same({errors->received[3]}, {Value(true)}));
    EXPECT_TRUE(errors->received[4].isNull());
    EXPECT_TRUE(errors->received[5].isText());
    EXPECT_EQ(errors->received[5].asText(), "");
    EXPECT_TRUE(errors->received[6].isNull());
    // Replaces the recorded list, so index 0 below is now details and no longer the level.
    proxy->as<IErrorManager>().showErrorCode(1, 5);
    EXPECT_TRUE(errors->received[0].isNull());  // details: no value, not undefined
}

// Two unrelated interfaces that both declare `toString`, and two that both declare `enable`.
class RpcMember : public LambdaMediator, public IRPCManager::Unbuilt {
public:
    // Registered for IRPCManager alone, yet the test expects it to be reached through other
    // interfaces that declare the same operation name.
    RpcMember() : LambdaMediator(Text("RPC"), {&IRPCManager::desc}) {}
    Text toString() override {
        ++calls;
        return Text("rpc");
    }
    int calls = 0;
};

// Answers with another text than RpcMember, so the result shows which of the two came last.
class UserControllerMember : public LambdaMediator, public IUserController::Unbuilt {
public:
    UserControllerMember() : LambdaMediator(Text("Controller"), {&IUserController::desc}) {}
    Text toString() override {
        ++calls;
        return Text("user");
    }
    int calls = 0;
};

// Paired with GameMember: both interfaces declare enable, and each member counts how often it is
// reached.
class ClipMember : public LambdaMediator, public IMovieClipHelper::Unbuilt {
public:
    ClipMember() : LambdaMediator(Text("Clip"), {&IMovieClipHelper::desc}) {}
    void enable() override { ++enabled; }
    int enabled = 0;
};

class GameMember : public LambdaMediator, public IGameController::Unbuilt {
public:
    GameMember() : LambdaMediator(Text("Game"), {&IGameController::desc}) {}
    void enable() override { ++enabled; }
    int enabled = 0;
};

TEST_F(CallInterfacesContextTest, ASharedOperationNameReachesTheMembersOfEveryDeclaringInterface) {
    auto rpc = std::make_shared<RpcMember>();
    auto user = std::make_shared<UserControllerMember>();
    auto clip = std::make_shared<ClipMember>();
    auto game = std::make_shared<GameMember>();
    // The user controller is registered after the RPC member, which makes its "user" the last
    // result.
    auto proxy = context("t::Shared", {rpc, user, clip, game});

    EXPECT_EQ(proxy->as<IRPCManager>().toString(), "user");  // both answer, the last result wins
    EXPECT_EQ(proxy->as<IUserController>().toString(), "user");
    EXPECT_EQ(proxy->as<IAnalytics>().toString(), "user");  // a third declaring interface, no own member
    // Three calls through three interfaces, each reaching both members, so both counts are 3. The
    // losing answer is dropped, but its member still ran.
    EXPECT_EQ(rpc->calls, 3);
    EXPECT_EQ(user->calls, 3);

    proxy->as<IGameController>().enable();
    proxy->as<IMovieClipHelper>().enable();
    // One call through each interface reaches both members: 2 each, not 1.
    EXPECT_EQ(clip->enabled, 2);
    EXPECT_EQ(game->enabled, 2);
}

// Has a setter and no getter, because the property it serves is write only; the test reads the
// member's own field to see the effect.
class PromotionMember : public LambdaMediator, public IPromotion::Unbuilt {
public:
    PromotionMember() : LambdaMediator(Text("Promotion"), {&IPromotion::desc}) {}
    void setGalleryMode(bool on) override { galleryMode = on; }
    bool galleryMode = false;
};

// One member serving two interfaces: it derives from both and names both descriptors to the
// mediator.
class GuiMember : public LambdaMediator, public IGuiManager::Unbuilt, public ITopBar::Unbuilt {
public:
    GuiMember() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc, &ITopBar::desc}) {}
    double stageWidth() override { return 760; }
    Text stageDisplayState() override { return state; }
    // Taken by value and moved, so the member keeps its own text, which the getter above returns.
    void setStageDisplayState(Text value) override { state = std::move(value); }
    platform::Rectangle getCoinsBounds(std::shared_ptr<platform::DisplayObject> target) override {
        // Checked inside the member, since this is where the null target must arrive after
        // crossing the proxy.
        EXPECT_EQ(target, nullptr);
        return {1, 2, 30, 40};
    }
    Text state = Text("normal");
};

TEST_F(CallInterfacesContextTest, PropertiesKeepTheirAccess) {
    auto promotion = std::make_shared<PromotionMember>();
    auto gui = std::make_shared<GuiMember>();
    auto proxy = context(contexts::GuiManager.data(), {promotion, gui});

    proxy->as<IPromotion>().setGalleryMode(true);
    EXPECT_TRUE(promotion->galleryMode);
    // Typed code has no getter to call here, so the refusal is provoked by property name.
    EXPECT_EQ(errorOf([&] { proxy->getProperty("galleryMode"); }), "property galleryMode can only be set");

    auto shell = proxy->as<IGuiManager>();
    EXPECT_EQ(shell.stageWidth(), 760);
    // The counterpart for a read-only property: setting it by name fails with a message that
    // states the allowed direction.
    EXPECT_EQ(errorOf([&] { proxy->setProperty("stageWidth", Value(100)); }), "property stageWidth can only be read");
    shell.setStageDisplayState(Text("fullScreenInteractive"));
    // Set and read both go through the proxy, so the value makes a full round trip by way of the
    // member.
    EXPECT_EQ(shell.stageDisplayState(), "fullScreenInteractive");

    // A rectangle crosses the proxy as an object with its fields.
    const platform::Rectangle r = proxy->as<ITopBar>().getCoinsBounds(nullptr);
    EXPECT_EQ((std::vector<double>{r.x, r.y, r.width, r.height}), (std::vector<double>{1, 2, 30, 40}));
    // A dynamic caller gets the same rectangle as an object and reads its fields by name; the
    // width of 30 comes back as a number.
    EXPECT_EQ(proxy->call("getCoinsBounds", {Value::null()}).asObject()->get("width").asNumber(), 30.0);
}

TEST_F(CallInterfacesContextTest, ClassesOfOtherLayersCrossTheProxyThroughTheirBridges) {
    auto ticks = std::make_shared<TickMember>();
    auto proxy = context(contexts::TickProvider.data(), {ticks});
    auto provider = proxy->as<ITickProvider>();

    // Without a registered bridge, only the empty value passes.
    EXPECT_EQ(errorOf([&] { provider.registerEndlessTimer(Value(1)); }),
              "type kalvo::ITickState is not built into this client");
    // The null pointer needs no bridge, so this call goes through at a point where a real state is
    // still refused.
    provider.unregisterState(nullptr);
    EXPECT_EQ(ticks->unregistered, nullptr);

    // From here on a real ITickState can cross in both directions, as result and as argument. The
    // name must be the one that the interface uses for the type.
    TypeBridges::of(runtime).registerType<ITickState>("kalvo::ITickState");
    auto state = provider.registerEndlessTimer(Value(Text("me")));
    EXPECT_EQ(state, ticks->state);  // the same object back, not a copy
    {
        // Bridges belong to the runtime that registered them: another client in the process has
        // only its own.
        Runtime other;
        // The registration above went to the fixture's runtime, so this new one finds nothing
        // under the same name.
        EXPECT_EQ(TypeBridges::of(other).find("kalvo::ITickState"), nullptr);
        // No runtime is passed here: while the inner one exists, the conversion looks in that one
        // and fails, even though the first still holds its bridge.
        EXPECT_EQ(errorOf([&] { bridgedToValue("kalvo::ITickState", state); }),
                  "type kalvo::ITickState is not built into this client");
    }
    // With the inner runtime gone, the first one is used again and the same conversion succeeds,
    // giving the original object.
    EXPECT_EQ(bridgedToValue("kalvo::ITickState", state).asObject(), ticks->state);
    // What the member got from the call that passed only "me": start 0, no direction, an unsigned
    // step of 1 and null data, all but the first filled in from the interface.
    EXPECT_TRUE(same(ticks->received, {Value(Text("me")), Value(0.0), Value(true), Value::fromUint(1), Value::null()}));
    provider.unregisterState(state);
    EXPECT_EQ(ticks->unregistered, state);
    // With a bridge registered, an object of another class is still refused, now by a failed
    // conversion. Searching from position 0 tests that the message starts with this text.
    EXPECT_EQ(errorOf([&] { proxy->call("unregisterState", {Value(makeObject())}); }).rfind("Type Coercion failed", 0),
              0u);
}

// The signed-on user's data is an object type with a platform base, not a context contract.
class UserData : public IUserData::Unbuilt {
public:
    // The one operation given a body; balance is left to Unbuilt, and the test below relies on the
    // error that it raises.
    int32_t profileId() override { return 1234567; }
};

// Derives from the interface itself and not from Unbuilt, so the compiler requires that each
// abstract operation is implemented here.
class UserHostMember : public LambdaMediator, public IUserHost {
public:
    UserHostMember() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    std::shared_ptr<IUserData> user = std::make_shared<UserData>();
};

TEST_F(CallInterfacesContextTest, TheUserDataIsAnEventDispatcherHandedOutByTheUserHost) {
    auto host = std::make_shared<UserHostMember>();
    auto proxy = context(contexts::User.data(), {host});
    std::shared_ptr<IUserData> user = proxy->as<IUserHost>().authUser();
    // The same object must come out of the proxy, not a copy; the test stops here otherwise, as
    // the lines below use the pointer.
    ASSERT_EQ(user, host->user);
    EXPECT_EQ(user->profileId(), 1234567);
    int changes = 0;
    // The listener is added through the interface pointer, which works because the user data is
    // itself an event dispatcher.
    auto sub = user->addEventListener(Text("balanceChanged"), [&](Event&) { ++changes; });
    user->dispatchEvent(std::make_shared<Event>(Text("balanceChanged")));
    EXPECT_EQ(changes, 1);
    // An operation without a body fails with an error naming it, instead of returning a default
    // that could pass for a real balance.
    EXPECT_EQ(errorOf([&] { user->balance(); }), "accessing abstract method balance");
    // A plain dispatcher is not user data.
    EXPECT_EQ(errorOf([&] {
                  calls::objectFromValue<IUserData>(Value(std::make_shared<EventDispatcher>()));
              }).rfind("Type Coercion failed", 0),
              0u);
}

}  // namespace
}  // namespace kalvo
