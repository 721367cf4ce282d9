/*
 * Runs whole clients against a simulated world of services and checks the groups windows from
 * sign-on to the records kept on the service side. A test prepares the services, signs a client
 * in, opens a window through the IGroupsController proxy, and then polls with settle() until the
 * content has arrived. Views are read inside client.in(), and presses go to display objects that
 * are looked up at that moment. The lookup helpers build on one another: a window id gives a
 * context name, that gives a mediator, and the mediator gives the view with its panels and rows.
 * Most of them expect a loaded window, so shown() has to succeed before rows are read or pressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/Catalogue.api.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupInfoData.h"
#include "module/groups/model/GroupMemberData.h"
#include "module/groups/view/ChallengeStatusView.h"
#include "module/groups/view/ConfirmWarningLayer.h"
#include "module/groups/view/ContributionBar.h"
#include "module/groups/view/DropDownMenu.h"
#include "module/groups/view/ExpandingItemRenderer.h"
#include "module/groups/view/GroupChallengeHistoryList.h"
#include "module/groups/view/GroupHighScoreList.h"
#include "module/groups/view/GroupHighScoreListRenderer.h"
#include "module/groups/view/GroupHighScorePanel.h"
#include "module/groups/view/GroupHighscoreTop3Renderer.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupMemberItemRenderer.h"
#include "module/groups/view/GroupMemberList.h"
#include "module/groups/view/GroupsChallengeHistoryPanel.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/render/Renderer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/List.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/RemoteService.h"
#include "support/PictureBytes.h"
#include "support/RecordingPageHost.h"
#include "support/client/RecordingFileChooser.h"
#include "support/client/RoomObjectClick.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/controls/KalvoTextInputMX.h"

namespace kalvo::app {
namespace {

using groups::GroupsMediator;
using testing::GroupService;
using testing::SmallWorld;

// The fixture's constructor registers a profile under this string and the promotion test signs its
// second client in with it, so both places have to use the same constant.
constexpr const char* kBobbaToken = "bobba-sign-on-token";

// Builds the context name of a window from its id: "newgroup" becomes
// "com.kalvo.groupscontroller::newgroup". The id is either a group id or the word "newgroup", and
// mediator() and the hasContext() checks both depend on this exact form.
std::string windowName(const std::string& id) {
    return std::string("com.kalvo.groupscontroller::") + id;
}

// GoogleTest constructs a new fixture object for every test, so groups, scripted replies and call
// counts set up in one test do not carry over to the next.
class GroupsEndToEndTest : public ::testing::Test {
protected:
    // The reply has to be in place before a client signs in with the token, which is why it is set
    // here, ahead of every test body. The membership added to the profile names the same group as
    // Smalla's, with the plain MEMBER role that the promotion test starts from.
    GroupsEndToEndTest() {
        small.signOnService().setReply(
            kBobbaToken, testing::WorldReply::ok(testing::withMembers(
                             testing::SignOnService::profile(SmallWorld::kBobbaId, "Bobba"),
                             {{"groupMemberInfo", SmallWorld::groupMembership(SmallWorld::kGroupId, "MEMBER")}})));
    }
    // A fatal assertion in here ends just this helper and not the calling test. A test that must
    // not go on without a room checks HasFatalFailure() after the call.
    static void enter(WorldClient& client) {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Hands f the groups controller once its proxy is resolved. The result is not reported back:
    // if no usable proxy comes, f is not run, so a test has to wait with settle() for the effect
    // it expects from f.
    static void withEntry(WorldClient& client, std::function<void(IGroupsController::Stub)> f) {
        client.in([&] {
            // f is captured by value so that the callback owns its copy and can run even after
            // withEntry() has returned. What f itself captures needs the same care, and the
            // lambdas passed in here capture nothing.
            Contexts::resolve({contexts::GroupsController}, [f](const std::vector<Value>& proxies) {
                if (auto entry = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    f(IGroupsController::Stub(entry));
            });
        });
    }
    // Gives null while the window has no context, and also if the registered mediator is of
    // another type. It takes no client, so tests call it within client.in() or from a target
    // function given to a press.
    static std::shared_ptr<GroupsMediator> mediator(const std::string& id) {
        auto context = Contexts::available(windowName(id));
        return context ? std::dynamic_pointer_cast<GroupsMediator>(
                             context->facade()->retrieveMediator(Text(GroupsMediator::NAME)))
                       : nullptr;
    }
    // The name of the group the window shows with its member rows, once loaded.
    static std::string shown(const std::string& id) {
        auto m = mediator(id);
        auto w = m ? m->flexView() : nullptr;
        // An empty string means "not yet", which lets tests compare the result with the expected
        // name inside settle(). A window that is still under its loading overlay counts as not
        // yet, even if data has already been set.
        if (!w || m->loadingOverlay() || !w->groupInfoData() || !w->groupsInfoPanel()) return {};
        // The member rows may wait for the running challenge's picture.
        const auto& data = w->groupsInfoPanel()->groupMemberList()->data();
        // With three members known but an empty table the window still counts as loading, because
        // rows() would otherwise be read too early. A group with no member collection, or an empty
        // one, passes, since no row would ever arrive to end the wait.
        if (w->groupInfoData()->members() && w->groupInfoData()->members()->length() > 0 &&
            (!data || data->length() == 0))
            return {};
        return w->groupInfoData()->name().str();
    }
    // "name ROLE" of the member rows, in the table's order.
    static std::vector<std::string> rows(const std::string& id) {
        std::vector<std::string> out;
        // There are no null checks on this path, so the window must be loaded first, as shown()
        // reports with a non-empty name.
        auto w = mediator(id)->flexView();
        for (const auto& item : w->groupsInfoPanel()->groupMemberList()->data()->items()) {
            auto m = item.as<groups::GroupMemberData>();
            // A member without a rank or role still gives an entry, with nothing after the space:
            // "Carl " instead of "Carl MEMBER". A lost role therefore shows up in the comparison
            // and does not crash the test.
            out.push_back(m->name().str() + " " +
                          (m->rank() && m->rank()->role() ? m->rank()->role()->val().str() : ""));
        }
        return out;
    }
    // Finds the first row of that name, or null if there is none. Tests that poll call it again
    // each time instead of keeping the pointer, so they see the record the table holds at that
    // moment.
    static std::shared_ptr<groups::GroupMemberData> row(const std::string& id, const char* name) {
        auto w = mediator(id)->flexView();
        for (const auto& item : w->groupsInfoPanel()->groupMemberList()->data()->items())
            if (item.as<groups::GroupMemberData>()->name() == name) return item.as<groups::GroupMemberData>();
        return nullptr;
    }

    // A pointer press on a button of a tab bar of the window of group id.
    static void pressTab(WorldClient& client, const std::string& id, std::size_t index, bool leagues = false) {
        // The target is passed as a function, not as a pointer, and yields null as long as the
        // window, the bar or the button does not exist. The references it captures stay valid
        // because it is handed straight to the call.
        pressMiddle(
            client,
            [&]() -> platform::DisplayObjectPtr {
                auto m = mediator(id);
                auto w = m ? m->flexView() : nullptr;
                if (!w) return nullptr;
                std::shared_ptr<IconToggleButtonBar> bar = w->toggleButtonBar();
                // The league bar belongs to the high score panel, so it can be reached only once
                // that panel exists. The index counts within the chosen bar: 2 is the high score
                // tab in the window's own bar, while 4 is SILVER among the leagues.
                if (leagues) bar = w->highScorePanel() ? w->highScorePanel()->toggleButtonBar() : nullptr;
                // The size check turns an index beyond the last button into null instead of a read
                // past the end.
                return bar && bar->buttons().size() > index ? bar->buttons()[index] : nullptr;
            },
            (leagues ? "league " : "tab ") + std::to_string(index));
    }
    // A pointer press on the member row of that name, which opens its action menu.
    static void pressRow(WorldClient& client, const char* name) {
        pressMiddle(
            client,
            [name]() -> platform::DisplayObjectPtr {
                auto list = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->groupMemberList()->list();
                // Only renderers currently visible in the list are searched, so a member whose row
                // is scrolled out of view would not be found. Renderers that hold no member are
                // passed over.
                for (const auto& r : list->visibleRenderers())
                    if (auto row = std::dynamic_pointer_cast<groups::GroupMemberItemRenderer>(r);
                        row && row->member() && row->member()->name() == name)
                        return row;
                return nullptr;
            },
            std::string("the row of ") + name);
    }
    static std::vector<std::string> menuLabels() {
        auto menu = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->groupMemberList()->menu();
        // A menu object that is not on the stage counts as closed and gives no labels, so entries
        // left from an earlier opening are not mistaken for a menu on show.
        return menu && menu->stage() ? menu->labels() : std::vector<std::string>{};
    }

    // The creation box of the window, once it offers its controls with the product known.
    static std::shared_ptr<groups::InfoBoxCreateGroup> readyCreationBox(WorldClient& client, const std::string& id) {
        // Declared outside the polling function so that the box found in the last round is still
        // at hand after the wait.
        std::shared_ptr<groups::InfoBoxCreateGroup> box;
        const bool ready = client.settle([&] {
            return client.in([&] {
                auto m = mediator(id);
                box = m && !m->loadingOverlay() ? m->creationBox() : nullptr;
                // The width has to be above zero because later clicks aim at fractions of the
                // picture: on a picture without width, 0.25 and 0.75 would fall on the same spot
                // and choosing could not be told from dropping.
                return box && box->product() && box->groupImageView()->imageButtonsEnabled() &&
                       box->groupImageView()->width() > 0;
            });
        });
        EXPECT_TRUE(ready) << "no creation box ready in " << id;
        // A timeout is recorded as a non-fatal failure and gives null, even if some unready box
        // was found, so the caller has to assert on the result before using it.
        return ready ? box : nullptr;
    }
    // A click on the picture's left half, whose file chooser hands over bytes; true once the
    // chosen picture shows.
    bool choosePicture(WorldClient& client, groups::GroupImageView& picture, std::vector<uint8_t> bytes) {
        // The bytes must be set before the click, since the click is what makes the chooser hand
        // them over. The chooser has to be installed in the client through
        // LocalFileRetriever::setInstance() beforehand.
        chooser->bytes = std::move(bytes);
        // The count is remembered so that a second choice is not satisfied by the first one: if
        // one picture was handed over already, the wait lasts until the count reaches two.
        const int before = chooser->handedOver;
        clickAt(client, picture, 0.25, 0.5);
        // Two waits in this order: first the bytes have left the chooser, then the picture has
        // replaced the placeholder. The second condition alone would hold at once if an earlier
        // picture were still showing.
        return client.settle([&] { return chooser->handedOver > before; }) &&
               client.settle([&] { return client.in([&] { return !picture.showsPlaceholder(); }); });
    }
    // A click on the picture's right half; true once the placeholder shows.
    static bool dropPicture(WorldClient& client, groups::GroupImageView& picture) {
        // If the placeholder is showing already, the wait ends at once and proves nothing, so a
        // picture should have been chosen before this is called.
        clickAt(client, picture, 0.75, 0.5);
        return client.settle([&] { return client.in([&] { return picture.showsPlaceholder(); }); });
    }

    testing::TestWorld world;  // outlives every client
    // Built from world, and members are initialised in the order of their declaration, so this has
    // to stay below it. Destruction runs the other way round.
    SmallWorld small{world};
    // Shared because the picture tests also install it in the client, while the fixture keeps its
    // own handle to set the bytes and read the count.
    std::shared_ptr<testing::RecordingFileChooser> chooser = std::make_shared<testing::RecordingFileChooser>();
};

TEST_F(GroupsEndToEndTest, TheToolbarEntryOpensTheOwnGroupAndASecondClickReloadsItsFirstTab) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    smalla.in([] {
        EXPECT_EQ(rows(SmallWorld::kGroupId),
                  (std::vector<std::string>{"Smalla LEADER", "Bobba MEMBER", "Carl MEMBER"}));
        EXPECT_TRUE(row(SmallWorld::kGroupId, "Bobba")->isNew()) << "joined during the running challenge";
        EXPECT_FALSE(row(SmallWorld::kGroupId, "Carl")->isNew());
    });
    // Taken after the first load has finished, so that the exact "before + 1" below stands for the
    // second click alone: one reload, neither none nor two.
    const int before = world.callCount(GroupService::destination, "getMyGroupMemberInfo");
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle(
        [&] { return world.callCount(GroupService::destination, "getMyGroupMemberInfo") == before + 1; }));
    EXPECT_TRUE(smalla.hasContext(windowName(SmallWorld::kGroupId)));
    EXPECT_FALSE(smalla.hasContext(windowName("newgroup")));
    // Once a group was founded in this session the toolbar keeps to the "newgroup" window, until a
    // group window closes.
    withEntry(smalla, [](IGroupsController::Stub entry) {
        entry.setOwnGroupCreatedInThisSession(true);
        entry.openOwnView();
    });
    // The window's id and the group inside it are separate things here: the window is named
    // "newgroup", yet it shows the existing group.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown("newgroup"); }) == "Kalvo Crew"; }));
    pressMiddle(
        smalla,
        []() -> platform::DisplayObjectPtr {
            auto m = mediator("newgroup");
            auto* close = m ? m->flexView()->closeButton() : nullptr;
            return close ? std::dynamic_pointer_cast<platform::DisplayObject>(close->shared_from_this()) : nullptr;
        },
        "the close button");
    ASSERT_TRUE(smalla.settle([&] { return !smalla.hasContext(windowName("newgroup")); }));
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    // That a window does not appear cannot be waited for with a condition. The clock is moved on
    // instead, giving a wrongly chosen "newgroup" window time to open before the check.
    smalla.advance(1000);
    EXPECT_FALSE(smalla.hasContext(windowName("newgroup")));
}

// The group service's answers, as they come over the loopback connection, are typed records down
// to their nested members, challenge parts and league rows.
TEST_F(GroupsEndToEndTest, TheGroupServicesAnswersDecodeIntoTypedRecords) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    if (HasFatalFailure()) return;
    // Turns an asynchronous service call into a value: it starts the call inside the client, waits
    // until either handler has run and returns the answer. The calls below therefore run one after
    // another.
    const auto ask = [&](auto call) {
        // Both results live in shared pointers that the handlers copy, so an answer arriving after
        // the wait has timed out does not write into locals that are gone.
        auto answer = std::make_shared<Value>();
        auto done = std::make_shared<bool>(false);
        smalla.in([&] {
            auto service = remoteService<kalvo::GroupService>(kalvo::GroupService::NAME);
            ASSERT_TRUE(service);
            // A failed call also sets done, so it ends the wait early and leaves the answer at its
            // default value. The typed ASSERT_TRUE checks further down then report it.
            call(*service, makeResponder(
                               [answer, done](const Value& a) {
                                   *answer = platform::resultOf(a);
                                   *done = true;
                               },
                               [done](const Value&) { *done = true; }));
        });
        EXPECT_TRUE(smalla.settle([&] { return *done; }));
        return *answer;
    };
    const Value group = ask([](kalvo::GroupService& s, auto r) { s.getOwnGroup(r); });
    const Value overview =
        ask([](kalvo::GroupService& s, auto r) { s.getGroupChallengeOverview(r, Text(SmallWorld::kGroupId)); });
    const Value leagues = ask([](kalvo::GroupService& s, auto r) { s.getLeagueHighscores(r); });
    const Value membership = ask([](kalvo::GroupService& s, auto r) { s.getMyGroupMemberInfo(r); });
    smalla.in([&] {
        // The cast to the record type is the real check: an answer that came through as a plain
        // untyped object would give null here, although its fields might hold the right values.
        auto g = group.as<Group>();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->name(), Text(SmallWorld::kGroupName));
        EXPECT_EQ(g->rankingCategory()->val(), Text("GOLD_2"));
        EXPECT_EQ(g->numberOfCurrentSlots(), 10);
        // The nested collection is read by property name and its items are cast one by one, so a
        // member left untyped inside a typed group is noticed too.
        auto members = g->get("members").as<platform::ArrayCollection>();
        ASSERT_TRUE(members);
        std::vector<std::string> names;
        for (const auto& m : members->items()) {
            auto member = m.as<GroupMember>();
            ASSERT_TRUE(member);
            names.push_back(member->name().str() + " " + member->role()->val().str());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Smalla LEADER", "Bobba MEMBER", "Carl MEMBER"}));

        auto o = overview.as<GroupChallengeOverview>();
        ASSERT_TRUE(o);
        ASSERT_TRUE(o->challengeStatus());
        EXPECT_EQ(o->challengeStatus()->val(), Text("RUNNING"));
        EXPECT_EQ(o->challengeObjectiveType()->val(), Text("FI"));
        EXPECT_EQ(o->challengeObjectiveId(), Text(SmallWorld::kGroupChallengeItemSku));
        EXPECT_EQ(o->competitorGroupName(), Text("Rivals"));

        auto l = leagues.as<GroupLeagueHighscoresWithTopMembers>();
        ASSERT_TRUE(l);
        auto byLeague = l->highscoresByLeague();
        ASSERT_TRUE(byLeague);
        EXPECT_TRUE(byLeague->get("MASTER").isUndefined()) << "a league without groups is missing";
        auto gold = byLeague->get("GOLD").as<HighscoresWithTopMembers>();
        ASSERT_TRUE(gold);
        ASSERT_EQ(gold->groupHighscores()->length(), 1u);
        auto row = gold->groupHighscores()->getItemAt(0).as<GroupHighscore>();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->name(), Text(SmallWorld::kGroupName));
        EXPECT_EQ(row->numberOfMembers(), 3);
        EXPECT_EQ(row->rankingDifference(), 2);

        auto info = membership.as<MyGroupMemberInfo>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->groupId(), Text(SmallWorld::kGroupId));
        EXPECT_EQ(info->groupRole()->val(), Text("LEADER"));
        EXPECT_EQ(info->groupElo(), 1200);
    });
}

TEST_F(GroupsEndToEndTest, HeadlessTheRedNewMarkerLiesOverBobbasGreenBar) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    smalla.advance(500);
    smalla.in([&] {
        auto list = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->groupMemberList()->list();
        std::shared_ptr<groups::GroupMemberItemRenderer> bobba;
        // The three indexes match the three members of the group. An index without a renderer of
        // this type fails the cast and is skipped, and the assertion after the loop catches the
        // case that Bobba was not among them.
        for (int i = 0; i < 3; ++i)
            if (auto r = std::dynamic_pointer_cast<groups::GroupMemberItemRenderer>(list->indexToItemRenderer(i)))
                if (r->member() && r->member()->name() == "Bobba") bobba = r;
        ASSERT_TRUE(bobba);
        ASSERT_TRUE(bobba->newMarker()->visible());
        platform::Renderer renderer;
        auto shot = renderer.snapshot(*smalla.stage());
        // The bounds are taken relative to the stage because the snapshot is of the whole stage,
        // so they can be used directly as pixel positions in it.
        const auto marker = bobba->newMarker()->getBounds(smalla.stage().get());
        const auto bar = bobba->bar()->getBounds(smalla.stage().get());
        // The marker's middle is red; the bar below the marker is its green.
        const uint32_t mid = shot->getPixel(static_cast<int>(marker.x + marker.width / 2) - 20,
                                            static_cast<int>(marker.y + marker.height / 2));
        // Red sits in bits 16 to 23 and green in bits 8 to 15. A pixel of 0xFFE01010, for example,
        // gives red 0xE0, above 0xC0, and green 0x10, below 0x40, and passes both checks.
        EXPECT_GT((mid >> 16) & 0xFF, 0xC0u) << std::hex << mid;
        EXPECT_LT((mid >> 8) & 0xFF, 0x40u) << std::hex << mid;
        // Sampled near the bar's lower left corner, two pixels above its bottom edge, where the
        // marker must not reach. Asking just for more green than red leaves the exact shade open
        // but still fails on the marker's red.
        const uint32_t below = shot->getPixel(static_cast<int>(bar.x) + 3, static_cast<int>(bar.y + bar.height) - 2);
        EXPECT_GT((below >> 8) & 0xFF, (below >> 16) & 0xFF) << std::hex << below;
    });
}

TEST_F(GroupsEndToEndTest, TheHelpPageOpensOnTheSiteInThePagesOverlayOrTheBrowser) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The site's address is read from the signed-in user's link data, so the expected addresses
    // below follow whatever the world hands out.
    const std::string base = smalla.in([] {
        auto links = Contexts::get(contexts::User)->as<IUserHost>().authUser()->commonLinkInfo();
        return links->baseUrl().str();
    });
    ASSERT_FALSE(base.empty());
    // Collects the address argument of every overlay request made to the page so far. The list is
    // rebuilt from the recorded calls each time, so it can be used both for polling and for the
    // final comparison.
    const auto overlays = [&] {
        std::vector<std::string> out;
        for (const auto& call : smalla.page()->calls)
            if (call.function == "client_overlay") out.push_back(call.args.at(0).asText().str());
        return out;
    };
    // This switch decides the route: with a page around the client the help opens as an overlay in
    // it, and without one, further down, it becomes a navigation to a new window.
    smalla.page()->pageAvailable = true;
    withEntry(smalla, [](IGroupsController::Stub entry) {
        entry.openFAQ(Text("/faq/groups/create-groups"));
        entry.openFAQ(Text("//evil.example/x"));  // not a path on the site: nothing opens
    });
    ASSERT_TRUE(smalla.settle([&] { return !overlays().empty(); }));
    EXPECT_EQ(overlays(), std::vector<std::string>{base + "/kalvo-web/overlay/overlay.do?url=/faq/groups/create-groups"
                                                          "?kalvo_content=true"});
    smalla.page()->pageAvailable = false;
    // The count before the call makes the wait below independent of navigations the client may
    // have made earlier.
    const auto navigated = smalla.page()->navigations.size();
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openFAQ(Text("/faq/groups/highscore")); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.page()->navigations.size() > navigated; }));
    EXPECT_EQ(smalla.page()->navigations.back().url, base + "/faq/groups/highscore?kalvo_content=true");
    EXPECT_EQ(smalla.page()->navigations.back().window, "_blank");
    // Checked again at the end: the navigation must not have asked for an overlay as well, and a
    // late reaction to the refused address would also show up here.
    EXPECT_EQ(overlays().size(), 1u);
}

TEST_F(GroupsEndToEndTest, TwoHighScoreClicksBeforeTheModuleIsReadyOpenEachItsGroup) {
    // Both groups are led by someone other than Smalla and do not contain her, which is what the
    // isUserGroup() check at the end relies on.
    small.groupService().addGroup({.id = "g-a", .name = "Alpha", .members = {{2001, "member1", "LEADER", 0, 0}}});
    small.groupService().addGroup({.id = "g-b", .name = "Beta", .members = {{2002, "member2", "LEADER", 0, 0}}});
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The calls follow one another within a single callback, with no wait between them, so the
    // second request is made before the first window has had a chance to load.
    withEntry(smalla, [](IGroupsController::Stub entry) {
        entry.openOtherGroupById(Text("g-a"));
        entry.openOtherGroupById(Text("g-b"));
        entry.openOtherGroupById(Text("a::b"));  // names no window
    });
    // Both windows have to be loaded at the same moment, so a second request that replaced the
    // first one would not pass.
    ASSERT_TRUE(
        smalla.settle([&] { return smalla.in([] { return shown("g-a") == "Alpha" && shown("g-b") == "Beta"; }); }));
    EXPECT_FALSE(smalla.in([] { return mediator("g-a")->flexView()->isUserGroup(); }));
}

TEST_F(GroupsEndToEndTest, SmallaPromotesBobbaWhoseReloadedWindowOffersKickOnCarl) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    pressRow(smalla, "Bobba");
    // Smalla is the leader and Bobba a plain member, so she gets the full set of actions. The two
    // menus checked at the end of the test shrink with the rank of the one who asks.
    ASSERT_EQ(smalla.in(menuLabels), (std::vector<std::string>{"Chat", "Promote", "Kick"}));
    pressMiddle(
        smalla,
        []() -> platform::DisplayObjectPtr {
            auto menu = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->groupMemberList()->menu();
            // Without a menu the loop runs over an empty container of the same type, so the
            // function falls through to null instead of dereferencing a null menu.
            for (const auto& entry : menu ? menu->rows() : decltype(menu->rows()){})
                if (entry->shownLabel() == "Promote") return entry;
            return nullptr;
        },
        "Promote");
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] { return row(SmallWorld::kGroupId, "Bobba")->rank()->role()->val() == "OFFICER"; });
    }));
    // The view alone could show a role the service does not know, so the stored group is checked
    // as well. Index 1 is Bobba, as the members are kept in the order Smalla, Bobba, Carl.
    EXPECT_EQ(small.groupService().group(SmallWorld::kGroupId).members[1].role, "OFFICER");

    // The second client starts after the promotion is stored and runs beside the first against the
    // same world, so the OFFICER it shows comes from the service and not from anything it saw
    // change.
    WorldClient bobba(small, "bobba", kBobbaToken);
    enter(bobba);
    withEntry(bobba, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(bobba.settle([&] { return bobba.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    bobba.in([] {
        EXPECT_EQ(rows(SmallWorld::kGroupId),
                  (std::vector<std::string>{"Smalla LEADER", "Bobba OFFICER", "Carl MEMBER"}));
    });
    pressRow(bobba, "Carl");
    // An officer may kick a member but is not offered to promote him. Towards the leader, below,
    // just the chat remains.
    EXPECT_EQ(bobba.in(menuLabels), (std::vector<std::string>{"Chat", "Kick"}));
    pressRow(bobba, "Smalla");
    EXPECT_EQ(bobba.in(menuLabels), (std::vector<std::string>{"Chat"}));
}

TEST_F(GroupsEndToEndTest, SmallasChallengeShowsTheChestHerHistoryAndHerGroupInGold) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    // The reward product arrives through the functional items' product cache.
    ASSERT_TRUE(smalla.settle([&] {
        // This needs a wait of its own, since shown() looks at the group and its member rows but
        // not at the reward, which may come later.
        return smalla.in([] {
            auto box = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->challengeStatusView();
            return box->rewardProduct() && box->rewardProduct()->sku() == SmallWorld::kGroupChestSku;
        });
    }));
    smalla.in([] {
        auto box = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->challengeStatusView();
        EXPECT_EQ(box->challengeTextValue().str(), "Hammer hunt");
        EXPECT_EQ(box->statusOwnText()->text().str(), "1.200");
        EXPECT_TRUE(box->countdownTicking());
    });
    pressTab(smalla, SmallWorld::kGroupId, 1);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            // The panel can be null until its tab has been opened, and its rows follow later, so
            // both are part of the condition.
            auto panel = mediator(SmallWorld::kGroupId)->flexView()->challengeHistoryPanel();
            return panel && panel->historyList()->rows().size() == 2;
        });
    }));
    smalla.in([] {
        const auto& rows = mediator(SmallWorld::kGroupId)->flexView()->challengeHistoryPanel()->historyList()->rows();
        EXPECT_EQ(rows[0]->resultKey().str(), "Group_Challenge_History_Result_Draw") << "newest first";
        EXPECT_EQ(rows[1]->resultKey().str(), "Group_Challenge_History_Result_AutoWin");
    });
    pressTab(smalla, SmallWorld::kGroupId, 2);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto panel = mediator(SmallWorld::kGroupId)->flexView()->highScorePanel();
            // The panel exists before its league data has arrived. Reading the league index
            // earlier could catch it before the group's own league was selected.
            return panel && panel->highscoreDataByLeague() != nullptr;
        });
    }));
    smalla.in([] {
        auto panel = mediator(SmallWorld::kGroupId)->flexView()->highScorePanel();
        // No league button has been pressed here, so the panel chose this league by itself.
        EXPECT_EQ(panel->currentLeagueIndex(), 3u) << "GOLD";
        EXPECT_EQ(panel->headlineText().str(), "GOLD");
    });
}

TEST_F(GroupsEndToEndTest, WithNoTimeLeftTheBoxAsksForTheOverviewAgainElevenSecondsLater) {
    // The replacement has to be stored before the client opens the window, because the first
    // overview it loads is the one that starts the wait for results.
    small.groupService().setChallengeOverview(SmallWorld::kGroupId,
                                              GroupService::overviewValue(GroupService::overviewCase("R6")));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto box = mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->challengeStatusView();
            return box->challengeTextValue() == "The results will be announced shortly.";
        });
    }));
    // Counted after the text about the results has appeared, so the overview request that brought
    // it is already included.
    const int before = world.callCount(GroupService::destination, "getGroupChallengeOverview");
    // The two steps enclose the eleven seconds: after 10000 no new request may have been made, and
    // after 10000 + 1500 = 11500 at least one must have been.
    smalla.advance(10000);
    EXPECT_EQ(world.callCount(GroupService::destination, "getGroupChallengeOverview"), before);
    smalla.advance(1500);
    ASSERT_TRUE(smalla.settle(
        [&] { return world.callCount(GroupService::destination, "getGroupChallengeOverview") >= before + 1; }));
}

TEST_F(GroupsEndToEndTest, AClickOnALeagueRowOpensThatGroupsWindow) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));
    pressTab(smalla, SmallWorld::kGroupId, 2);
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto panel = mediator(SmallWorld::kGroupId)->flexView()->highScorePanel();
            return panel && panel->highscoreDataByLeague() != nullptr;
        });
    }));
    pressTab(smalla, SmallWorld::kGroupId, 4, /*leagues=*/true);  // SILVER
    ASSERT_EQ(
        smalla.in([] { return mediator(SmallWorld::kGroupId)->flexView()->highScorePanel()->currentLeagueIndex(); }),
        4u);
    // Selecting the league and drawing its rows are separate steps, so the row of the other group
    // is waited for before it is pressed.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto panel = mediator(SmallWorld::kGroupId)->flexView()->highScorePanel();
            for (const auto& r : panel->list()->list()->visibleRenderers())
                if (auto* row = dynamic_cast<groups::GroupHighScoreListRenderer*>(r.get());
                    row && row->nameLabel()->text() == "Rivals")
                    return true;
            return false;
        });
    }));
    pressMiddle(
        smalla,
        []() -> platform::DisplayObjectPtr {
            auto panel = mediator(SmallWorld::kGroupId)->flexView()->highScorePanel();
            for (const auto& r : panel->list()->list()->visibleRenderers())
                if (auto row = std::dynamic_pointer_cast<groups::GroupHighScoreListRenderer>(r);
                    row && row->nameLabel()->text() == "Rivals")
                    return row;
            return nullptr;
        },
        "the row of Rivals");
    // The new window goes by the id of the group in the pressed row, and Smalla's own window is
    // not reused for it.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kRivalsGroupId); }) == "Rivals"; }));
    EXPECT_FALSE(smalla.in([] { return mediator(SmallWorld::kRivalsGroupId)->flexView()->isUserGroup(); }));
}

// Her balance is fetched again whenever her user channel reconnects, which a loaded machine
// brings about: every fetch answers her coins, so that no later one leaves her unable to pay.
TEST_F(GroupsEndToEndTest, SmallaLeavesHerGroupAndFoundsANewOneWithItsPicture) {
    world.script("AccountingService", "getTransientBalance", 0,
                 testing::WorldReply::ok(testing::AccountingService::transientBalance(SmallWorld::kUserCoins, 0, 1)));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // Installed inside the client and before the creation view opens, so that a click on the
    // picture reaches the recording chooser and not a real file dialog.
    smalla.in([&] { LocalFileRetriever::setInstance(chooser); });
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown(SmallWorld::kGroupId); }) == "Kalvo Crew"; }));

    // Leaving, after the question: the window goes and the membership with it.
    pressMiddle(
        smalla,
        [] { return mediator(SmallWorld::kGroupId)->flexView()->groupsInfoPanel()->leftBoxIn()->leaveGroupButton(); },
        "Leave");
    // The confirmation layer comes up only after the press on the button, so the target function
    // gives null until it is there.
    pressMiddle(
        smalla,
        [] {
            auto m = mediator(SmallWorld::kGroupId);
            auto layer = m ? m->confirmLayer() : nullptr;
            return layer ? layer->confirmButton() : nullptr;
        },
        "the confirmation of leaving");
    ASSERT_TRUE(smalla.settle([&] { return !smalla.hasContext(windowName(SmallWorld::kGroupId)); }));
    EXPECT_EQ(world.callCount(GroupService::destination, "leave"), 1);
    // An empty id is how the service reports a user without a group. This shows that the
    // membership itself has ended and not just the window.
    EXPECT_EQ(small.groupService().groupOf(SmallWorld::kUserId), "");
    // The closed window fades out before the next one opens.
    smalla.advance(1000);

    // The toolbar entry now opens the creation view, priced from the shop.
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    // With no membership left, the toolbar entry names the window "newgroup" instead of using a
    // group id.
    const auto box = readyCreationBox(smalla, "newgroup");
    ASSERT_TRUE(box);
    auto picture = box->groupImageView();
    // A first choice, dropped again, then a picture of her own, wider than high.
    ASSERT_TRUE(choosePicture(smalla, *picture, testing::makeJpeg(200, 200, 0x336699)));
    ASSERT_TRUE(dropPicture(smalla, *picture));
    // After the drop no picture may remain behind the placeholder, or the discarded one could
    // still be sent when the group is founded.
    EXPECT_EQ(smalla.in([&] { return picture->imageSource(); }), nullptr);
    ASSERT_TRUE(choosePicture(smalla, *picture, testing::makeJpeg(300, 150, 0x20A040)));
    EXPECT_EQ(world.callCount(GroupService::destination, "setPicture"), 0) << "no group to give it to yet";
    EXPECT_EQ(world.callCount(GroupService::destination, "deletePicture"), 0);

    // The first click into the name takes the placeholder away.
    clickMiddle(smalla, *box->groupNameInput());
    // The field must be empty before typing, or the placeholder's words would end up in the
    // group's name.
    EXPECT_EQ(smalla.in([&] { return box->groupNameInput()->text().str(); }), "");
    smalla.typeLine(box->groupNameInput()->textField(), "Smalla Fans", false);
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([&] { return box->createGroupButton()->enabled(); }); }));
    EXPECT_EQ(smalla.in([&] { return box->groupNameInput()->text().str(); }), "Smalla Fans");
    // Her coins arrive with her user channel, beside all of the above: she pays once she has them.
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([] {
            auto user = Contexts::get(contexts::User)->as<IUserHost>().authUser();
            return user && user->balance() == SmallWorld::kUserCoins;
        });
    }));
    clickMiddle(smalla, *box->createGroupButton());
    std::shared_ptr<groups::ConfirmWarningLayer> layer;
    ASSERT_TRUE(smalla.settle([&] {
        // Assigned to the variable outside the wait so that the layer can be read and clicked
        // afterwards.
        layer = smalla.in([] { return mediator("newgroup")->confirmLayer(); });
        return layer != nullptr;
    }));
    // Only the figure is looked for, so the wording around the price may change without breaking
    // the test.
    EXPECT_NE(smalla.in([&] { return layer->text().str(); }).find("500"), std::string::npos);
    clickMiddle(smalla, *layer->confirmButton());

    // The same window passes from the creation view to the group view: it keeps the id "newgroup"
    // but now shows the founded group's name.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return shown("newgroup"); }) == "Smalla Fans"; }));
    EXPECT_EQ(world.callCount("ShopService", "buyAndCreateGroup"), 1);
    // The picture goes up once, to the group just founded.
    std::vector<std::string> order;
    // Filtering the recorded calls down to these three operations checks order and number at once.
    // The picture must follow the purchase, as there is no group to receive it before, and neither
    // the dropped picture nor the drop itself may have caused a call.
    for (const auto& call : world.calls())
        if (call.operation == "buyAndCreateGroup" || call.operation == "setPicture" ||
            call.operation == "deletePicture")
            order.push_back(call.operation);
    EXPECT_EQ(order, (std::vector<std::string>{"buyAndCreateGroup", "setPicture"}));
    ASSERT_FALSE(small.groupService().pictures().empty());
    // Three scaled copies of the 300x150 picture, each keeping its ratio of two to one: a width of
    // 40 gives 20, 109 gives 54.5 cut down to 54, and 150 gives 75. The dropped 200x200 picture
    // would have given squares.
    EXPECT_EQ(small.groupService().pictures().back(), "40x20 109x54 150x75");
    EXPECT_EQ(small.shopService().lineItemPurchases().coins(SmallWorld::kUserId),
              SmallWorld::kUserCoins - SmallWorld::kGroupPrice);
    // The service assigns the new group's id, so it is looked up through the user before the
    // stored name and picture address can be compared.
    const std::string founded = small.groupService().groupOf(SmallWorld::kUserId);
    ASSERT_FALSE(founded.empty());
    EXPECT_EQ(small.groupService().group(founded).name, "Smalla Fans");
    EXPECT_EQ(small.groupService().group(founded).image, std::string(GroupService::kPictureBase) + founded + ".jpg");
    smalla.in([] {
        EXPECT_EQ(rows("newgroup"), std::vector<std::string>{"Smalla LEADER"});
        // The creation box must be gone, or the window would still be offering to found a group
        // next to the one it shows.
        EXPECT_FALSE(mediator("newgroup")->creationBox());
    });
}

// The creation view also shows when her own group cannot be fetched, though she leads one: the
// picture chosen or dropped there is not her group's, whose picture stays as it is.
TEST_F(GroupsEndToEndTest, APictureChosenAndDroppedWhereHerGroupCouldNotBeFetchedLeavesItsPicture) {
    // Remembered before anything happens, so that the final comparison does not depend on which
    // picture the world starts with.
    const std::string image = small.groupService().group(SmallWorld::kGroupId).image;
    // Scripted before sign-on so that the very first fetch of the group fails. The membership is
    // untouched, which sets this case apart from a user who has no group.
    world.script(GroupService::destination, "getOwnGroup", 0, testing::WorldReply::failure("Server.Error", "down"));
    WorldClient smalla(small, "smalla");
    enter(smalla);
    smalla.in([&] { LocalFileRetriever::setInstance(chooser); });
    withEntry(smalla, [](IGroupsController::Stub entry) { entry.openOwnView(); });
    // The window goes by the real group id here and not by "newgroup", because the client still
    // knows her membership. That id must not be taken as the place to send a picture to.
    const auto box = readyCreationBox(smalla, SmallWorld::kGroupId);
    ASSERT_TRUE(box);
    auto picture = box->groupImageView();
    ASSERT_TRUE(choosePicture(smalla, *picture, testing::makeJpeg(120, 120, 0xC04020)));
    ASSERT_TRUE(dropPicture(smalla, *picture));
    // Ending on a chosen picture covers both directions: neither choosing, dropping nor choosing
    // again may reach the group she leads.
    ASSERT_TRUE(choosePicture(smalla, *picture, testing::makeJpeg(80, 60, 0x2040C0)));
    EXPECT_EQ(world.callCount(GroupService::destination, "setPicture"), 0);
    EXPECT_EQ(world.callCount(GroupService::destination, "deletePicture"), 0);
    // The call counts show that nothing was asked of the service, and these last checks show that
    // nothing changed in it.
    EXPECT_EQ(small.groupService().group(SmallWorld::kGroupId).image, image);
    EXPECT_TRUE(small.groupService().pictures().empty());
}

}  // namespace
}  // namespace kalvo::app
