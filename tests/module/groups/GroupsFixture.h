/*
 * Builds the client, the signed-on user and the fakes that group tests run against. The fixtures
 * come in layers: GroupsTest has no stage, GroupWindowTest adds a stage and the contexts its
 * windows look up, and ChallengeTest extends that with bubbles, a descriptor pool and a product
 * cache. Fixture constructors hand shared pointers to the client, so a test steers a run by
 * changing public fields of a fake and afterwards reads its counters and lists. Data that has not
 * arrived is played by throwing an ItemPendingError from the read. Members are declared in
 * dependency order, because later ones are built from earlier ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsViewHost.h"
#include "module/groups/model/GroupChallengeData.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"
#include "uikit/view/controls/MinimizedItem.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo::testing {

// A picture file as a user picks one: PNG bytes of a w by h bitmap of one colour.
inline std::shared_ptr<ByteArray> pngOf(int w, int h, uint32_t argb) {
    // The colour carries its alpha in the top byte, and the bitmap is made transparent so that
    // this alpha is kept: 0x80FF0000 is a half-transparent red.
    platform::BitmapData bd(w, h, true, argb);
    auto bytes = std::make_shared<ByteArray>();
    bytes->writeBytes(platform::PngCodec::encode(bd));
    // Writing leaves the position behind the last byte, so it goes back to 0 for a reader to start
    // at the PNG signature.
    bytes->setPosition(0);
    return bytes;
}

// The signed-on user 7 ("Al"), whose own profile carries a group membership.
class GroupsUser : public Recording<IUserData> {
public:
    // Both objects come from the default member initialisers below, which have run before this
    // body starts.
    GroupsUser() { own->setGroupMemberInfo(membership); }
    bool hasProfileData() override { return true; }
    int32_t profileId() override { return 7; }
    Text name() override { return Text("Al"); }
    int32_t currentDomain() override { return 1; }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    int32_t balance() override { return coins; }
    // balance() reads this at each call, so a test can change the funds in the middle of a run.
    int32_t coins = 1000;
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<MyGroupMemberInfo> membership = std::make_shared<MyGroupMemberInfo>();
};

// A client on a manual clock with the signed-on user and a remote-call manager that records the
// calls of the group, shop and profile services.
class GroupsTest : public ::testing::Test {
protected:
    // The user member is declared below but is already built here, since members are initialised
    // before the constructor body.
    GroupsTest() { client.rpc<GroupService, ShopService, ProfileService>().user(user); }

    ClientUnderTest client;
    std::shared_ptr<GroupsUser> user = std::make_shared<GroupsUser>();
};

// Makes a new enum object from its text, as decoding an answer would. It matches a constant such
// as GroupRole::LEADER by text but not by address, so code that compares pointers treats the two
// as different.
template <class E>
std::shared_ptr<E> enumOf(const char* value) {
    return std::make_shared<E>(Text(value));
}

// The profile cache: compact profiles by id, VIP or not.
class GroupProfiles : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // An id that was not added gives null at once and never a pending error. Misses are counted as
    // well, and a batched call raises both counters: one plain and one batched call leave lookUps
    // at 2 and batchedLookUps at 1.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool batched, bool) override {
        ++lookUps;
        if (batched) ++batchedLookUps;
        auto it = profiles.find(id);
        return it == profiles.end() ? nullptr : it->second;
    }
    // Fills in the id and the VIP status and nothing else. Adding the same id again replaces the
    // earlier profile, which is how a test changes the status of one already there.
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
class GroupBadwords : public ControllerMediator, public Recording<IBadwords> {
public:
    Text getMediatorName() const override { return Text("BadwordsController"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBadwords::desc}; }
    Text matchBadwords(Text text) override {
        // The pending check comes before any filtering, so the caller gets the error even for a
        // text without bad words.
        if (pending) throw *pending;
        std::string s = text.str();
        // Matching is case-sensitive and starts again from the front after each replacement, so a
        // word must not be empty or occur inside "***". With "foo" in the list, "a foo foo"
        // becomes "a *** foo" and then "a *** ***". Later words search the text that earlier ones
        // have already changed.
        for (const auto& word : bad)
            for (auto at = s.find(word); at != std::string::npos; at = s.find(word)) s.replace(at, word.size(), "***");
        return Text(s);
    }
    bool badwordsUnavailable() override { return unavailable; }
    std::vector<std::string> bad;
    std::shared_ptr<ItemPendingError> pending;
    // Independent of `pending`: this flag is merely reported, and matchBadwords() goes on
    // filtering when it is set.
    bool unavailable = false;
};

// A client on a stage with the contexts a group window reaches: the remote-call manager recording
// the group, shop, mail and search services, the signed-on user 7 ("Al") with a membership, the
// shell on the stage, the error manager, the profile cache, the bad-word filter and a recording
// world bus; the groups bundle with the league bounds.
class GroupWindowTest : public ::testing::Test {
protected:
    // The feature switches are set through free functions and not through the client, so the
    // constructor puts them in the same state for each test before anything else is set up.
    GroupWindowTest() {
        features::disable(features::mobile);
        features::disable(features::landscape);
        // The league bounds join up: each high is the low of the next league, so GOLD runs from
        // 1000 to 1500 and PLATINUM starts at 1500. WOOD starts at 0 and MASTER has a low but no
        // high. Tests that compute a league from a rating depend on these numbers.
        client.rpc<GroupService, ShopService, EmailService, SearchService>()
            .user(user)
            .shell()
            .context(contexts::ErrorManager, errors)
            .context(contexts::ProfileManager, profiles)
            .context(contexts::Badwords, badwords)
            .context(contexts::WorldBus, bus)
            .texts("groups",
                   {{"DIAMOND_high", "2800"},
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
                    {"GroupInfo_Left_GlobalRank", "GLOBAL:"},
                    {"GroupInfo_Left_RankToolTip", "Your rank on the highscore list"},
                    {"GroupInfo_Left_GlobalRankToolTip", "Your rank on the global highscore list"},
                    {"GroupCreationFault_NameAlreadyTaken", "We are sorry, but a group with this name already exists!"},
                    {"GroupCreation_ComingSoon", "Coming Soon"},
                    {"GroupCreation_CreateButton", "Create Group"},
                    {"GroupCreation_NameUndefined", "UNDEFINED"},
                    {"GroupInfo_Right_Table_Role_Officer", "OFFICER"},
                    {"GroupInfo_Right_Table_Role_Member", "MEMBER"},
                    {"Group_FaultDialog_DefaultText", "Something went wrong."}});
        // Without this entry a look-up of the signed-on user's own id would give null.
        profiles->add(7);
    }

    // The user's own membership: in the group (with the role) or in none.
    void memberOf(const char* groupId, const char* role) {
        // Changes the membership object the user already holds instead of installing a new one. A
        // null group id becomes a default Text and a null role a null pointer. The permission to
        // create a group is left as it was.
        user->membership->setGroupId(groupId ? Text(groupId) : Text());
        user->membership->setGroupRole(role ? std::make_shared<GroupRole>(Text(role)) : nullptr);
    }
    // Builds a separate record, for instance for a service answer, and leaves the user's own
    // membership untouched. Unlike memberOf() it also sets whether the user may create a group.
    static std::shared_ptr<MyGroupMemberInfo> membership(const char* groupId, const char* role,
                                                         bool allowedToCreate = true) {
        auto m = std::make_shared<MyGroupMemberInfo>();
        m->setGroupId(groupId ? Text(groupId) : Text());
        m->setGroupRole(role ? std::make_shared<GroupRole>(Text(role)) : nullptr);
        m->setAllowedToCreate(allowedToCreate);
        return m;
    }
    // Plain values for one row, so a test can write a member list inline, such as {8, "Bo",
    // "OFFICER", 50, 0}. The role is the enum's text.
    struct Member {
        int32_t id;
        const char* name;
        const char* role;
        double contribution;
        double joined;
    };
    // Keeps the order of the list and makes a new record for each row. An empty list gives an
    // empty collection and not null, so views can walk it without a check.
    static std::shared_ptr<platform::ArrayCollection> members(const std::vector<Member>& list) {
        auto out = std::make_shared<platform::ArrayCollection>();
        for (const auto& m : list) {
            auto record = std::make_shared<GroupMember>();
            record->setProfileId(m.id);
            record->setName(Text(m.name));
            record->setRole(std::make_shared<GroupRole>(Text(m.role)));
            record->setContribution(m.contribution);
            record->setJoiningDate(m.joined);
            // The record is cast to Object first so that the Value holds it as an object.
            out->addItem(Value(std::static_pointer_cast<Object>(record)));
        }
        return out;
    }
    // A group with fixed standing, of which callers choose the id, name, members and status. The
    // rating of 1200 lies within the GOLD bounds of the text bundle, 1000 to 1500, and so agrees
    // with the category GOLD_2. Change the one and the other has to follow.
    static std::shared_ptr<Group> group(const char* id, const char* name, const std::vector<Member>& list = {},
                                        const char* status = nullptr) {
        auto g = std::make_shared<Group>();
        g->setId(Text(id));
        g->setName(Text(name));
        g->setRankingCategory(std::make_shared<GroupRankingCategory>(Text("GOLD_2")));
        g->setGlobalRanking(3);
        g->setRating(1200);
        g->setNumberOfCurrentSlots(10);
        // Without a status the field is not touched, so the record keeps its own default.
        if (status) g->setGroupStatus(std::make_shared<GroupStatus>(Text(status)));
        // The members are set by property name, wrapped in a Value, and not through a typed setter
        // like the fields above.
        g->set(Text("members"), Value(std::static_pointer_cast<Object>(members(list))));
        return g;
    }

    // The client has to stay first: the stage and the log below are taken from it while the
    // members are being initialised, and C++ does that in the order of declaration.
    ClientUnderTest client{ClientUnderTest::OnStage{900, 700}};
    UITestStage& ui = client.ui();
    std::shared_ptr<GroupsUser> user = std::make_shared<GroupsUser>();
    std::shared_ptr<GroupProfiles> profiles = std::make_shared<GroupProfiles>();
    std::shared_ptr<GroupBadwords> badwords = std::make_shared<GroupBadwords>();
    // The error manager and the world bus both record into this log, so a test can check the order
    // of calls across the two.
    std::shared_ptr<CallLog> log = client.log();
    std::shared_ptr<RecordingMember<IErrorManager>> errors =
        std::make_shared<RecordingMember<IErrorManager>>("ErrorManagerMediator", log);
    std::shared_ptr<RecordingMember<IProfile2Controller>> bus =
        std::make_shared<RecordingMember<IProfile2Controller>>("Profile2Controller", log);
    // The server calls views on the stage raise are made as the groups mediator makes them.
    std::shared_ptr<groups::GroupCalls> calls = std::make_shared<groups::GroupCalls>();
    // Kept as a member so that the answers last as long as the test. It stands after `calls` and
    // the client, and since members are destroyed in reverse order, the subscriptions go before
    // the objects they refer to.
    std::vector<Subscription> answering = calls->answerOn(ui.stage());
    // What the groups mediator hands its window, for the views tested on their own.
    std::shared_ptr<groups::GroupsViewHost> host = std::make_shared<groups::GroupsViewHost>();
};

// A bubble the recording bubble manager hands out: a canvas placed on the stage where it was
// asked for, so the pointer can rest on it.
class TestBubble : public platform::Canvas, public IBubble, public ISimpleBubble {
public:
    // The owner is just remembered for bubbleOwner(). The bubble is not made a child of it, since
    // RecordingBubbles places it on the stage.
    TestBubble(Value content, std::shared_ptr<platform::DisplayObjectContainer> owner, Text style)
        : content_(std::move(content)), owner_(std::move(owner)), style_(std::move(style)) {}
    void dispose() override {}
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return false; }
    // The setter does nothing, so closeable() stays false whatever the caller asks for.
    // setCenterOnStage() below behaves the same way.
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    // The bubble is its own component, so code that moves or measures the component acts on the
    // canvas the test sees.
    UIComponent& bubbleComponent() override { return *this; }
    bool centerOnStage() const override { return false; }
    void setCenterOnStage(bool) override {}
    platform::DisplayObjectContainerPtr bubbleOwner() const override { return owner_; }
    const Text& originalStyleName() const override { return style_; }
    bool scalesOnMobile() const override { return scaleOnMobile; }
    // Bubbles from createBubble() keep this default. createSimpleBubble() overwrites it with what
    // the caller asked for.
    bool scaleOnMobile = true;

private:
    Value content_;
    std::shared_ptr<platform::DisplayObjectContainer> owner_;
    Text style_;
};

// The bubble manager: every bubble made and removed, in order. Bubbles are 100 x 40 at (600, 10).
class RecordingBubbles : public ControllerMediator, public Recording<IBubbleManager> {
public:
    // Keeps a reference, so the stage has to outlive the manager. In ChallengeTest it belongs to
    // the base class, which is built first and destroyed last.
    explicit RecordingBubbles(UITestStage& ui) : ui_(ui) {}
    Text getMediatorName() const override { return Text("BubbleManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    // Only the owner, style and content are kept. The unnamed arguments are ignored, so a test
    // cannot check them through the bubble.
    std::shared_ptr<IBubble> createBubble(platform::DisplayObjectContainerPtr owner, Text style, Value content, Value,
                                          bool, std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        auto bubble = make(Value(std::move(content)), std::move(owner), std::move(style));
        open.push_back(bubble);
        return bubble;
    }
    // The cast gets back the concrete bubble. A null pointer or a bubble of another class becomes
    // null here, and drop() still counts the call.
    void removeBubble(std::shared_ptr<IBubble> bubble) override { drop(std::dynamic_pointer_cast<TestBubble>(bubble)); }
    std::shared_ptr<ISimpleBubble> createSimpleBubble(platform::DisplayObjectContainerPtr owner, Text style,
                                                      std::shared_ptr<platform::UIComponent> content,
                                                      bool scaleOnMobile) override {
        // The component is wrapped in a Value so that bubbleContent() answers alike for both kinds
        // of bubble.
        auto bubble = make(Value(std::static_pointer_cast<Object>(content)), std::move(owner), std::move(style));
        bubble->scaleOnMobile = scaleOnMobile;
        open.push_back(bubble);
        return bubble;
    }
    void removeSimpleBubble(std::shared_ptr<ISimpleBubble> bubble) override {
        drop(std::dynamic_pointer_cast<TestBubble>(bubble));
    }

    // `made` keeps removed bubbles too, so their content can still be read later, while `open`
    // holds those not yet removed. After making two and removing one, `made` has 2, `open` has 1
    // and `removed` is 1.
    std::vector<std::shared_ptr<TestBubble>> made, open;
    int removed = 0;

private:
    std::shared_ptr<TestBubble> make(Value content, platform::DisplayObjectContainerPtr owner, Text style) {
        auto bubble = std::make_shared<TestBubble>(std::move(content), std::move(owner), std::move(style));
        bubble->setWidth(100);
        bubble->setHeight(40);
        // A width and height alone draw nothing, so a filled rectangle gives the pointer something
        // to hit. It is drawn in the bubble's own coordinates. After the move it covers x 600 to
        // 700 and y 10 to 50 on the stage.
        bubble->graphics().beginFill(0xFFFFFF);
        bubble->graphics().drawRect(0, 0, 100, 40);
        bubble->graphics().endFill();
        bubble->move(600, 10);
        ui_.add(bubble);
        made.push_back(bubble);
        return bubble;
    }
    void drop(const std::shared_ptr<TestBubble>& bubble) {
        // Counts calls and not bubbles, so removing the same one twice shows up as a number higher
        // than the bubbles gone.
        ++removed;
        std::erase(open, bubble);
        // The parent check lets a bubble that has already left the stage be dropped again without
        // asking the stage to remove a child it does not have.
        if (bubble && bubble->parent()) ui_.stage().removeChild(bubble);
    }
    UITestStage& ui_;
};

// The functional items' descriptor pool and product cache: products by sku, pending while
// `pending` holds the sku; release() lets the waiting readers read again.
class FakeNeedsPool : public ControllerMediator, public Recording<IHLONeedsPool> {
public:
    Text getMediatorName() const override { return Text("HLONeedsPool"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLONeedsPool::desc}; }
    // Nothing is delivered. The skus are only noted in the order asked for, over all calls and
    // with repeats, so a test can see what was requested and how often.
    void loadHLObjectDescriptors(std::shared_ptr<Array> skus, Text) override {
        for (const auto& sku : skus->items()) loaded.push_back(sku.asText().str());
    }
    std::vector<std::string> loaded;
};

// To play a late product, a test puts its sku into `pending`. The reader then catches the error
// and leaves a responder on it, and release() calls that responder. All pending skus share one
// error, so they arrive together.
class FakeProductCache : public ControllerMediator, public Recording<IProductCacheController> {
public:
    Text getMediatorName() const override { return Text("ProductCacheController"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProductCacheController::desc};
    }
    // Announcing a sku has no effect on getProductBySku(). Products become available through add()
    // alone.
    void setProductSkus(std::shared_ptr<platform::ArrayCollection> skus) override {
        for (std::size_t i = 0; i < skus->length(); ++i) announced.push_back(skus->getItemAt(i).asText().str());
    }
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        // Checked before the products, so a sku can be added and still be pending. A sku that is
        // neither pending nor added gives null.
        if (pending.count(sku.str())) throw *waiting;
        auto it = products.find(sku.str());
        return it == products.end() ? nullptr : it->second;
    }
    // The pending products arrive.
    void release() {
        // Cleared first, because a responder usually reads its product again at once and would
        // otherwise meet the same error.
        pending.clear();
        auto responders = waiting->responders();
        // The error is replaced before the responders run. If one of them meets a newly pending
        // sku, it registers on the new error and waits for the next release(), instead of being
        // added to the one just finished and lost.
        waiting = std::make_shared<ItemPendingError>(std::make_shared<PendingState>());
        // The result is an empty Value, so a reader has to call getProductBySku() again to get its
        // product.
        for (const auto& r : responders) r->result(Value());
    }
    // Returned as the concrete class so that the test can fill in the fields beyond the sku. It
    // does not take the sku out of `pending`, and a repeated sku replaces the earlier product.
    std::shared_ptr<ProductImpl> add(const char* sku) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        products[sku] = product;
        return product;
    }
    std::map<std::string, std::shared_ptr<IProduct>> products;
    std::set<std::string> pending;
    std::shared_ptr<ItemPendingError> waiting = std::make_shared<ItemPendingError>(std::make_shared<PendingState>());
    std::vector<std::string> announced;
};

// A group window's stage with the bubble manager, the functional items' pool and product cache,
// and the texts of the challenge views.
class ChallengeTest : public GroupWindowTest {
protected:
    // The base constructor has run by now, so the client already has its user, shell and group
    // window contexts.
    ChallengeTest() {
        // The history texts number their placeholders in two ways. Seen from the own group,
        // {0}/{1}/{2} is the date and {3} the opponent. In the OtherView texts {0} is the group's
        // name, which moves the date to {1}/{2}/{3} and the opponent to {4}.
        client.context(contexts::BubbleManager, bubbles)
            .context(contexts::HLONeedsPool, pool)
            .context(contexts::HLOFIProductCache, cache)
            .texts("groups",
                   {{"GroupChallengeOverview_CalculatingResult", "The results will be announced shortly."},
                    {"GroupChallengeOverview_ToBeAnnounced", "Next Challenge: To be announced!"},
                    {"GroupChallengeOverview_ChallengeStart", "Next Challenge starting in {0}"},
                    {"GroupChallengeOverview_LastChallengeWon", "Last Challenge: Win"},
                    {"GroupChallengeOverview_LastChallengeDraw", "Last Challenge: Draw"},
                    {"GroupChallengeOverview_LastChallengeLost", "Last Challenge: Loss"},
                    {"GroupChallengeOverview_Reward", "Reward: {0}"},
                    {"GroupChallengeOverview_WinnersReward", "Winner's Reward: {0}"},
                    {"GroupInfo_Bottom_Challenge_Time_Remaining", "Time Remaining:"},
                    {"GroupInfo_Bottom_Challenge_Versus", "VS"},
                    {"GroupInfo_Bottom_Challenge_ChallengeCancelled", "Challenge cancelled"},
                    {"GroupChallengeHistory_No_History_Yet_Text", "Your Group does not have a Challenge History yet!"},
                    {"GroupChallengeHistory_No_History_Yet_Other_Text",
                     "This group does not have a challenge history yet."},
                    {"Group_Challenge_History_Headline", "PREVIOUS CHALLENGES"},
                    {"Group_Challenge_History_Result_Cancelled", "The Challenge was cancelled at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_AutoWin", "We won automatically at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_Win", "We won against {3} at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_Draw", "A draw against {3} at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_Lose", "We lost against {3} at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_DisqualifiedWin", "{3} was disqualified at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_DisqualifiedLose", "We were disqualified at {0}/{1}/{2}."},
                    {"Group_Challenge_History_Result_OtherView_Win", "{0} won against {4} at {1}/{2}/{3}."},
                    {"Group_Challenge_History_Result_OtherView_AutoWin", "{0} won automatically at {1}/{2}/{3}."},
                    {"GroupInfo_Right_Table_Role_Leader", "TEAMLEADER"},
                    {"Group_Global", "GLOBAL"},
                    {"MASTER", "Master"},
                    {"DIAMOND", "Diamond"},
                    {"PLATINUM", "Platinum"},
                    {"GOLD", "Gold"},
                    {"SILVER", "Silver"},
                    {"BRONZE", "Bronze"},
                    {"WOOD", "Wood"},
                    {"highscoreLeagueInfoMaster", "{0}: from {1}"},
                    {"highscoreLeagueInfoWood", "{0}: up to {1}"},
                    {"highscoreLeagueInfo", "{0}: {1} to {2}"},
                    {"Group_HighScore_Rank", "Rank "},
                    {"Group_HighScore_Bubble", "{0}: {1} {2}, {3} fame"},
                    {"Group_HighScoreBadge_Bubble", "{0}: {1} {2}, {3} fame, {4}"},
                    {"Group_HighScore_Bubble_noreward", "{0}: {1} {2}"},
                    {"FAMEPOINTS", "fame points"}});
    }

    // Points the pointer at a control: rollOver, then (with out) rollOut.
    static void over(platform::DisplayObject& target) {
        // Sent straight to the target without moving a pointer, so position and overlap play no
        // part. The event does not bubble, so a listener on a parent is not told.
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    }
    static void out(platform::DisplayObject& target) {
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
    }
    // Runs the stage's loop forward by this many milliseconds, so countdowns and delays can be
    // tested without real waiting.
    void pass(int64_t ms) { ui.loop().advance(ms); }

    // Takes the stage from the base class, which is complete before this member is initialised.
    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>(ui);
    std::shared_ptr<FakeNeedsPool> pool = std::make_shared<FakeNeedsPool>();
    std::shared_ptr<FakeProductCache> cache = std::make_shared<FakeProductCache>();
};

}  // namespace kalvo::testing
