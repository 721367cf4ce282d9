/*
 * Builds the surroundings a group window needs in a test and records what the window does to them.
 * Test doubles for the GUI shell, the profile cache and the bad-word filter become contexts of a
 * KalvoFacade, next to a recording remote-call manager. Server traffic is played by hand: a call
 * lands in rpc->calls, last() finds it, and answer() or fail() hands an event to its responder.
 * The static builders make the records for such answers. The feature host and the resource manager
 * are shared by the whole process, so the constructor puts the flags and texts it relies on in
 * place for each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Groups.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsFixture.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingServiceRpc.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {

// Shows windows on the test stage, as the GUI shell does, and keeps the minimise bar's entries.
class StageGui : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    // Only a reference to the stage is kept, so the UITestStage has to outlive this object. The
    // fixture declares ui before gui, which gives that order.
    explicit StageGui(UITestStage& ui) : ui_(ui) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    // The counter follows calls of this method alone. maximizeToWindow puts a window back on the
    // stage without touching it, so a restored window does not count as a newly opened one.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        ui_.add(std::move(window));
        ++added;
    }
    // A null window or one without a parent is passed over, so removing a window that has already
    // left the stage, for instance by being minimised, does nothing.
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        if (window && window->parent()) ui_.stage().removeChild(window);
    }
    void bringWindowToFront(std::shared_ptr<KalvoWindow>) override { ++fronts; }
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override {}
    // The window leaves the stage and its item is shown instead. The bar keeps the pointer that
    // ui_.add returns, and removeMinimizedItem later matches entries by pointer equality.
    void minimizeToMinimizeBar(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override {
        if (window && window->parent()) ui_.stage().removeChild(window);
        bar.push_back(ui_.add(std::move(item)));
    }
    // Undoes minimizeToMinimizeBar: the item goes from both stage and bar before the window is
    // shown again.
    void maximizeToWindow(std::shared_ptr<KalvoWindow> window, std::shared_ptr<MinimizedItem> item) override {
        removeMinimizedItem(std::move(item));
        ui_.add(std::move(window));
    }
    void removeMinimizedItem(std::shared_ptr<MinimizedItem> item) override {
        if (item && item->parent()) ui_.stage().removeChild(item);
        // Runs even if the item had no parent. An item that is not in the bar leaves the list as
        // it is, so a repeated removal has no effect.
        std::erase(bar, item);
    }
    // The dialog is not put on the stage, only noted. The note is a flag and not a count: after
    // two dialogs are added, a single removal already clears it.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject>, bool, bool, bool, bool) override {
        modal = true;
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject>) override { modal = false; }
    int added = 0, fronts = 0;
    bool modal = false;
    std::vector<std::shared_ptr<MinimizedItem>> bar;

private:
    UITestStage& ui_;
};

// The profile cache: compact profiles by id, VIP or not.
class GroupProfiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // Misses count as look-ups too, and batchedLookUps is a subset of lookUps, so the unbatched
    // ones are the difference. An unknown id gives null, not an empty profile.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool batched, bool) override {
        ++lookUps;
        if (batched) ++batchedLookUps;
        auto it = profiles.find(id);
        return it == profiles.end() ? nullptr : it->second;
    }
    // Adding an id a second time puts a new object in the map; whoever still holds the earlier
    // pointer keeps the old profile.
    void add(int32_t id, const char* vipStatus = "NONE") {
        auto p = std::make_shared<BaseProfileInfo>();
        p->setProfileId(static_cast<uint32_t>(id));
        p->setVipStatus(std::make_shared<VipStatus>(Text(vipStatus)));
        profiles[id] = p;
    }
    std::map<int32_t, std::shared_ptr<BaseProfileInfo>> profiles;
    int lookUps = 0, batchedLookUps = 0;
};

// The bad-word filter: words in `bad` become "***"; pending while `pending` is set.
class GroupBadwords : public ControllerMediator, public IBadwords::Unbuilt {
public:
    Text getMediatorName() const override { return Text("BadwordsController"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBadwords::desc}; }
    Text matchBadwords(Text text) override {
        // Throws a copy of the stored error, so a handler catches an ItemPendingError and not a
        // shared pointer. Every call throws until the test resets the pointer.
        if (pending) throw *pending;
        std::string s = text.str();
        // With "foo" listed, "foo and foo" turns into "*** and foo" and then "*** and ***". The
        // search restarts at the front after each replacement, so a listed word must not itself
        // occur in the three stars. Words are handled in list order and case matters.
        for (const auto& word : bad)
            for (auto at = s.find(word); at != std::string::npos; at = s.find(word)) s.replace(at, word.size(), "***");
        return Text(s);
    }
    bool badwordsUnavailable() override { return unavailable; }
    std::vector<std::string> bad;
    std::shared_ptr<ItemPendingError> pending;
    // Independent of pending: matchBadwords does not look at this flag, so a test that wants both
    // states sets both.
    bool unavailable = false;
};

// A stage with the client facade and the contexts a group window reaches: the remote-call manager
// recording the group and shop services, the signed-on user 7 ("Al") with a membership, the GUI
// shell on the stage, the error manager, the profile cache, the bad-word filter and a recording
// world bus; the groups bundle with the league bounds.
class GroupWindowTest : public ::testing::Test {
protected:
    // All members below have run their initialisers by now, so gui, errors, profiles and the
    // others can be handed to contexts. The repository and the facade have none and are made here,
    // after the type bridges are registered on the stage's runtime.
    GroupWindowTest() {
        registerPlatformTypeBridges(TypeBridges::of(ui.runtime()));
        registerCoreTypeBridges(TypeBridges::of(ui.runtime()));
        registerDomainTypeBridges(TypeBridges::of(ui.runtime()));
        registerServiceTypeBridges(TypeBridges::of(ui.runtime()));
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<MapParameters>(), Value(), 0);
        // One object serves the four listed services and is given rpc, the recorder whose calls
        // operations(), count() and last() read.
        facade->createContext(
            Text("com.kalvo::RPCManager"), Text(), {},
            {std::make_shared<RecordingServiceRpc<GroupService, ShopService, EmailService, SearchService>>(rpc)});
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {std::make_shared<GroupsUserHost>(user)});
        facade->createContext(Text("com.kalvo::ErrorManager"), Text(), {}, {errors});
        facade->createContext(Text("com.kalvo::GuiManager"), Text(), {}, {gui});
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {profiles});
        facade->createContext(Text("com.kalvo::Badwords"), Text(), {}, {badwords});
        facade->createContext(Text("com.kalvo.bus::World"), Text(), {}, {bus});
        // The feature host outlives a single test, so a flag that an earlier test switched on
        // would still be set here. A test for phones switches on what it needs itself.
        features::host().disableFeature("mobile");
        features::host().disableFeature("landscape");
        auto b = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("groups"));
        // Each league's low is the high of the league below: GOLD runs from 1000 to 1500 and
        // PLATINUM from 1500 to 2000, while MASTER has no high. The leagues expected in the
        // divider test depend on these numbers, so the two have to change together.
        const std::map<std::string, std::string> texts{
            {"DIAMOND_high", "2800"},
            {"PLATINUM_high", "2000"},
            {"GOLD_high", "1500"},
            {"SILVER_high", "1000"},
            {"BRONZE_high", "500"},
            {"WOOD_high", "100"},
            {"WOOD_low", "0"},
            {"BRONZE_low", "100"},
            {"SILVER_low", "500"},
            {"GOLD_low", "1000"},
            {"PLATINUM_low", "1500"},
            {"DIAMOND_low", "2000"},
            {"MASTER_low", "2800"},
            {"GroupWasDeletedPopUp", "The Group {0} was deleted!"},
            {"GroupCreationFault_NameAlreadyTaken", "We are sorry, but a group with this name already exists!"},
            {"GroupCreation_ComingSoon", "Coming Soon"},
            {"GroupCreation_CreateButton", "Create Group"},
            {"GroupCreation_NameUndefined", "UNDEFINED"},
            {"GroupInfo_Right_Table_Role_Officer", "OFFICER"},
            {"GroupInfo_Right_Table_Role_Member", "MEMBER"},
            {"Group_FaultDialog_DefaultText", "Something went wrong."}};
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(b);
        profiles->add(7);
    }
    ~GroupWindowTest() override {
        // Drops the facade while the objects given to its contexts are still held by the fixture.
        // Left to the member destructors, rpc, gui and the rest would be released first, because
        // they are declared after it.
        facade.reset();
        repository.reset();
    }

    std::vector<std::string> operations() const {
        std::vector<std::string> out;
        for (const auto& call : rpc->calls) out.push_back(call.operation);
        return out;
    }
    std::size_t count(const std::string& operation) const {
        std::size_t n = 0;
        // The comparison adds 1 or 0. An operation that was not called gives 0, whereas last()
        // throws for it.
        for (const auto& call : rpc->calls) n += call.operation == operation;
        return n;
    }
    // The last call of the operation.
    RecordingRPCManager::Call& last(const std::string& operation) {
        // Searches from the newest call backwards, since one operation can be called several
        // times, as when a membership is refreshed. The result refers to the entry in rpc->calls
        // and is not a copy.
        for (auto it = rpc->calls.rbegin(); it != rpc->calls.rend(); ++it)
            if (it->operation == operation) return *it;
        throw std::runtime_error("no call " + operation);
    }
    // The responder is given a ResultEvent around the value, not the bare value. Handling it may
    // record further calls.
    static void answer(RecordingRPCManager::Call& call, Value result) {
        call.responder->result(Value(std::make_shared<ResultEvent>(std::move(result), nullptr, nullptr)));
    }
    // The code is the part a test can vary to reach a particular fault message; the text is fixed.
    static void fail(RecordingRPCManager::Call& call, const char* code = "Server.Error") {
        call.responder->fault(
            Value(std::make_shared<FaultEvent>(std::make_shared<Fault>(Text(code), Text("no")), nullptr, nullptr)));
    }
    // The user's own membership: in the group (with the role) or in none.
    void memberOf(const char* groupId, const char* role) {
        // Changes the signed-on user's membership in place, whereas membership() builds a separate
        // record to answer with. A null role leaves no role object at all, which differs from
        // passing "NONE", a role object with that value.
        user->membership->setGroupId(groupId ? Text(groupId) : Text());
        user->membership->setGroupRole(role ? std::make_shared<GroupRole>(Text(role)) : nullptr);
    }
    static std::shared_ptr<MyGroupMemberInfo> membership(const char* groupId, const char* role,
                                                         bool allowedToCreate = true) {
        auto m = std::make_shared<MyGroupMemberInfo>();
        m->setGroupId(groupId ? Text(groupId) : Text());
        m->setGroupRole(role ? std::make_shared<GroupRole>(Text(role)) : nullptr);
        m->setAllowedToCreate(allowedToCreate);
        return m;
    }
    // A plain aggregate, filled in field order: {8, "Bo", "MEMBER", 5, 0} is member 8 with a
    // contribution of 5. Name and role are wrapped without a null check, so both must be given.
    struct Member {
        int32_t id;
        const char* name;
        const char* role;
        double contribution;
        double joined;
    };
    // An empty list gives an empty collection and not null, so a group built without members still
    // has a list to read.
    static std::shared_ptr<platform::ArrayCollection> members(const std::vector<Member>& list) {
        auto out = std::make_shared<platform::ArrayCollection>();
        for (const auto& m : list) {
            auto record = std::make_shared<GroupMember>();
            record->setProfileId(m.id);
            record->setName(Text(m.name));
            record->setRole(std::make_shared<GroupRole>(Text(m.role)));
            record->setContribution(m.contribution);
            record->setJoiningDate(m.joined);
            out->addItem(Value(std::static_pointer_cast<Object>(record)));
        }
        return out;
    }
    static std::shared_ptr<Group> group(const char* id, const char* name, const std::vector<Member>& list = {},
                                        const char* status = nullptr) {
        auto g = std::make_shared<Group>();
        g->setId(Text(id));
        g->setName(Text(name));
        g->setRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_2")));
        g->setGlobalRanking(3);
        // 1200 lies between GOLD_low (1000) and GOLD_high (1500) in the bundle above, in keeping
        // with the GOLD_2 category.
        g->setRating(1200);
        g->setNumberOfCurrentSlots(10);
        // Without a status the field is left as the new Group has it; the deleted-group test
        // passes "DELETED" here.
        if (status) g->setGroupStatus(std::make_shared<GroupStatus>(Text(status)));
        g->set(Text("members"), Value(std::static_pointer_cast<Object>(members(list))));
        return g;
    }

    // Declared first because the initialisers of gui and answering use it. Members are destroyed
    // in reverse order, so it also goes last.
    UITestStage ui{900, 700};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<GroupsUser> user = std::make_shared<GroupsUser>();
    std::shared_ptr<rpctest::RecordingErrorManager> errors = std::make_shared<rpctest::RecordingErrorManager>();
    std::shared_ptr<StageGui> gui = std::make_shared<StageGui>(ui);
    std::shared_ptr<GroupProfiles> profiles = std::make_shared<GroupProfiles>();
    std::shared_ptr<GroupBadwords> badwords = std::make_shared<GroupBadwords>();
    // Has to stay ahead of bus, whose initialiser takes it.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingMember<IProfile2Controller>> bus =
        std::make_shared<RecordingMember<IProfile2Controller>>("Profile2Controller", log);
    // The server calls views on the stage raise are made as the groups mediator makes them.
    std::shared_ptr<groups::GroupCalls> calls = std::make_shared<groups::GroupCalls>();
    // Needs both calls and ui, so it comes after them. Being the last member, it is also the first
    // to be destroyed, while the stage still exists.
    std::vector<Subscription> answering = calls->answerOn(ui.stage());
};

}  // namespace kalvo::testing
