/*
 * Opens profile windows by user id and checks how they react to rights, room changes, chat lines
 * and server answers. A window lives in a facade context named after its user id, so it is reached
 * both through the object that open() returns and through that context's mediators and interfaces.
 * Viewer, profile cache, call log and recorded RPC calls are shared state: a test prepares them,
 * opens the window, then plays the server by answering a recorded call's responder. Deleting the
 * context ends a window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "core/utils/TimeUtils.h"
#include "domain/Shared.gen.h"
#include "module/profile2/ProfileWindowFixture.h"
#include "module/profile2/controller/ChatProfileModulMediator.h"
#include "module/profile2/controller/MiniProfileModuleMediator.h"
#include "module/profile2/controller/Profile2Controller.h"
#include "module/profile2/controller/ProfileMenuMediator.h"
#include "module/profile2/controller/ProfilePageTabs.h"
#include "module/profile2/model/ModuleMediatorMappings.h"
#include "module/profile2/view/ChatModuleComponent.h"
#include "module/profile2/view/MiniProfileEntryEditableRichText.h"
#include "module/profile2/view/ProfileModuleTabsComponent.h"
#include "platform/ui/controls/TextInput.h"
#include "uikit/view/controls/MinimizedItem.h"

namespace kalvo::profile2test {
namespace {

using M = ModuleMediatorMappings;
using Names = std::vector<std::string>;

// Goes through the iterator constructor because a string is made from a string_view only
// explicitly, so a braced list of views would not convert to Names by itself.
Names names(std::initializer_list<std::string_view> list) {
    return Names(list.begin(), list.end());
}

// The lists are compared in order, so a tab at the wrong place fails as well as a missing one. The
// compact switch drops FAME_MODULE and puts PHOTO_ALBUM_MODULE in its place behind the mini
// profile. On another user's window MUTE, GRANT or SETDECORATION alone appends ADMIN_MODULE. On
// the own window KICK, MUTE and GRANT add nothing, ADMIN inserts BLOCKED_USERS_MODULE before the
// album, and SETDECORATION puts ADMIN_MODULE behind the settings.
TEST_F(ProfileWindowTest, TheTabsFollowTheViewerTheRightsAndTheCompactSwitch) {
    struct Case {
        const char* what;
        int32_t id;
        std::set<std::string> rights;
        // Switches features::lessIsMoreUI. Both values are set explicitly in the loop, so that a
        // case does not inherit the switch from the one before.
        bool compact;
        Names tabs;
    };
    const Case cases[] = {
        {"another user",
         kBobId,
         {},
         false,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::PHOTO_ALBUM_MODULE, M::STYLES_MODULE})},
        {"another user, compact",
         kBobId,
         {},
         true,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::PHOTO_ALBUM_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::STYLES_MODULE})},
        {"another user, seen by a muter",
         kBobId,
         {"MUTE"},
         true,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::PHOTO_ALBUM_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::STYLES_MODULE, M::ADMIN_MODULE})},
        {"another user, seen by a granter",
         kBobId,
         {"GRANT"},
         false,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::PHOTO_ALBUM_MODULE, M::STYLES_MODULE, M::ADMIN_MODULE})},
        {"another user, seen by a kicker and administrator",
         kBobId,
         {"KICK", "ADMIN"},
         false,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::PHOTO_ALBUM_MODULE, M::STYLES_MODULE, M::ADMIN_MODULE})},
        {"another user, seen by a decorator",
         kBobId,
         {"SETDECORATION"},
         true,
         names({M::FOREIGN_MINI_PROFILE_MODULE, M::PHOTO_ALBUM_MODULE, M::BADGE_MODULE, M::PRIVATE_CHAT_MODULE,
                M::FRIENDS_MODULE, M::STYLES_MODULE, M::ADMIN_MODULE})},
        {"own",
         kOwnId,
         {},
         false,
         names({M::OWN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::FRIENDS_MODULE, M::PHOTO_ALBUM_MODULE,
                M::STYLES_MODULE, M::PROFILE_SETTINGS_MODULE})},
        {"own, of an administrator",
         kOwnId,
         {"ADMIN"},
         false,
         names({M::OWN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::FRIENDS_MODULE, M::BLOCKED_USERS_MODULE,
                M::PHOTO_ALBUM_MODULE, M::STYLES_MODULE, M::PROFILE_SETTINGS_MODULE})},
        {"own, of a kicker",
         kOwnId,
         {"KICK", "MUTE", "GRANT"},
         false,
         names({M::OWN_MINI_PROFILE_MODULE, M::FAME_MODULE, M::BADGE_MODULE, M::FRIENDS_MODULE, M::PHOTO_ALBUM_MODULE,
                M::STYLES_MODULE, M::PROFILE_SETTINGS_MODULE})},
        {"own, of a decorator",
         kOwnId,
         {"SETDECORATION"},
         true,
         names({M::OWN_MINI_PROFILE_MODULE, M::PHOTO_ALBUM_MODULE, M::BADGE_MODULE, M::FRIENDS_MODULE, M::STYLES_MODULE,
                M::PROFILE_SETTINGS_MODULE, M::ADMIN_MODULE})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned while no window of this test is open, so the case covers the tabs built on
        // opening; the reaction of an open window to setRights() has its own test below.
        viewer->privileges = c.rights;
        if (c.compact)
            features::enable(features::lessIsMoreUI);
        else
            features::disable(features::lessIsMoreUI);
        auto window = open(c.id);
        ASSERT_TRUE(window->view());
        EXPECT_EQ(tabsOf(*window), c.tabs);
        // The view's own collection must have as many entries as the expected list, with the first
        // one selected on opening.
        EXPECT_EQ(window->view()->componentData.moduleCollection->length(), c.tabs.size());
        EXPECT_EQ(window->view()->componentData.selectedModuleIndex, 0);
        EXPECT_EQ(window->view()->componentData.isOwnProfile, c.id == kOwnId);
        // Several cases open the same id, and the context name depends only on the id. Without the
        // deletion the next case would meet the window of the last one, built under other rights.
        // The local pointer outlives the context, which is why the lost view can still be checked.
        client.facade().deleteContext(windowName(c.id));
        EXPECT_FALSE(window->view());
    }
}

// Both kinds of album are registered under the one name PHOTO_ALBUM_MODULE, so only the type of
// the mediator tells them apart. The affiliate of the viewed profile makes the choice: "ulmarosk"
// gives the social network album, "kalvo" the ordinary one.
TEST_F(ProfileWindowTest, ThePhotoAlbumOfAPartnerSiteUserIsTheSocialNetworkAlbum) {
    for (const char* affiliate : {"ulmarosk", "kalvo"}) {
        SCOPED_TRACE(affiliate);
        // Changes the cached profile itself, before open() reads it. The cast is needed because
        // the affiliate is set on ExternalProfileInfo.
        std::dynamic_pointer_cast<ExternalProfileInfo>(cache->getExternalProfileInfo(kBobId, false, false))
            ->setAffiliate(Text(affiliate));
        open(kBobId);
        auto album = client.facade().retrieveMediator(windowName(kBobId), Text(M::PHOTO_ALBUM_MODULE));
        ASSERT_TRUE(album);
        // The two checks together demand exactly one of the types. They also require that the
        // social network mediator is not derived from PhotoAlbumModuleMediator, since the second
        // cast would then succeed for "ulmarosk" too.
        EXPECT_EQ(std::dynamic_pointer_cast<SocialNetworkPhotoAlbumModuleMediator>(album) != nullptr,
                  std::string(affiliate) == "ulmarosk");
        EXPECT_EQ(std::dynamic_pointer_cast<PhotoAlbumModuleMediator>(album) != nullptr,
                  std::string(affiliate) != "ulmarosk");
        client.facade().deleteContext(windowName(kBobId));
    }
}

// Rights change here while the window is open, through setRights() instead of a plain assignment
// to privileges, and the tabs have to follow without a new opening.
TEST_F(ProfileWindowTest, TheAdministrationTabGoesWithTheRightAndTheFirstTabIsSelected) {
    viewer->privileges = {"MUTE"};
    auto window = open(kBobId);
    select(*window, Value(Text(M::ADMIN_MODULE)));
    // The administration tab comes last on another user's window, so its index is the number of
    // tabs minus one. This also makes sure that the later return to index 0 is a real change.
    ASSERT_EQ(window->view()->componentData.selectedModuleIndex, static_cast<int32_t>(tabsOf(*window).size() - 1));
    // Another right changing keeps the tab.
    viewer->setRights({"MUTE", "EDIT_OBJECTS"});
    EXPECT_EQ(tabsOf(*window).back(), M::ADMIN_MODULE);
    // Takes away the right that carried the selected tab. The selection must not keep pointing
    // behind the end of the shortened list, so it falls back to 0 and STYLES_MODULE becomes the
    // last tab.
    viewer->setRights({});
    EXPECT_EQ(window->view()->componentData.selectedModuleIndex, 0);
    EXPECT_EQ(tabsOf(*window).back(), M::STYLES_MODULE);
    EXPECT_EQ(window->view()->componentData.moduleCollection->length(), tabsOf(*window).size());
    // The tab's mediator has to leave the context too; removing only the entry in the collection
    // would leave it registered under its name.
    EXPECT_FALSE(client.facade().retrieveMediator(windowName(kBobId), Text(M::ADMIN_MODULE)));
    // A selection of the gone tab is ignored.
    select(*window, Value(Text(M::ADMIN_MODULE)));
    EXPECT_EQ(window->view()->componentData.selectedModuleIndex, 0);
    // A different right from the one the window was opened with, which shows that the tab returns
    // for KICK as well and that the window still listens after the removal.
    viewer->setRights({"KICK"});
    EXPECT_EQ(tabsOf(*window).back(), M::ADMIN_MODULE);
}

// The avatar's position is scaled and shifted by the view port, then kept on the screen. For the
// first case x is 100 * 2 + 10 = 210 and the window goes 50 further right, to 260; y is 400 * 1 +
// 20 = 420 and the window starts 350 higher, at 70.
TEST_F(ProfileWindowTest, TheWindowIsPlacedBesideTheAvatarInsideTheScreen) {
    struct Case {
        const char* what;
        double ax, ay, stageHeight, windowHeight, screenWidth;
        double x, y;
    };
    // View port: offset (10, 20), zoom 2 across and 1 down.
    const Case cases[] = {
        {"beside the avatar", 100, 400, 900, 480, 1200, 260, 70},
        {"near the bottom", 100, 800, 900, 480, 1200, 260, 350},
        {"above the top", 100, 100, 900, 480, 1200, 260, 5},
        {"far right", 600, 400, 900, 480, 1200, 600, 70},
        {"far left", -100, 400, 900, 480, 1200, 5, 70},
        {"a narrow screen", 100, 400, 900, 480, 500, 5, 70},
    };
    // Offsets and scales differ between the axes on purpose of the check: a mix-up of x and y
    // would change the results.
    ViewPort port;
    port.setX(10);
    port.setY(20);
    port.setScaleX(2);
    port.setScaleY(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        P2D avatar;
        avatar.setX(c.ax);
        avatar.setY(c.ay);
        // A static calculation, so no window has to be opened. The expected values are whole
        // numbers, which doubles hold exactly, and plain equality is enough.
        const auto at = Profile2Mediator::fitPerfect2Screen(avatar, port, c.stageHeight, c.windowHeight, c.screenWidth);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.y, c.y);
    }
}

// Two windows are needed to see that the minimise bar treats them separately: one is restored from
// its entry, the other closed from it.
TEST_F(ProfileWindowTest, ARoomChangeMinimisesEveryShownWindowAndTheBarRestoresOrCloses) {
    auto bob = open(kBobId);
    // Puts a complete profile in place before the opening, so that this window is shown at once
    // and does not wait for an answer.
    presetProfile(4711, "Cid", 30);
    auto cid = open(4711);
    // The whole list is compared, so a window registers exactly two interests, changeRoom before
    // closeProfile, under its own context name. kBobId is the 1002 in the first pair.
    EXPECT_EQ(log->of("registerInterest"),
              (Names{"registerInterest changeRoom com.kalvo.profile.controller::profile1002 null",
                     "registerInterest closeProfile com.kalvo.profile.controller::profile1002 null",
                     "registerInterest changeRoom com.kalvo.profile.controller::profile4711 null",
                     "registerInterest closeProfile com.kalvo.profile.controller::profile4711 null"}));
    ASSERT_TRUE(bob->isShown() && cid->isShown());
    // The room change is handed to the two contexts directly, through the listener interface they
    // offer.
    for (int32_t id : {kBobId, 4711})
        Contexts::get(windowName(id).view())->as<IRoomChangeListener>().changeRoom(Text("1-1"), Text("1-2"));
    EXPECT_TRUE(bob->isMinimized() && cid->isMinimized());
    EXPECT_FALSE(bob->isShown() || cid->isShown());
    EXPECT_EQ(bob->minimizedItem()->name().str(), "profile1002MinimizedItem");
    EXPECT_EQ(bob->minimizedItem()->textLabel()->text().str(), "Bob");
    bob->minimizedItem()->dispatchEvent(std::make_shared<Event>(Text(MinimizedItem::OPEN)));
    EXPECT_TRUE(bob->isShown());
    EXPECT_FALSE(bob->isMinimized());
    // Closing from the bar ends the context without restoring the window first.
    cid->minimizedItem()->dispatchEvent(std::make_shared<Event>(Text(MinimizedItem::CLOSE)));
    EXPECT_FALSE(client.facade().contextExists(windowName(4711)));
    // Bob's entry left the bar on restoring and Cid's on closing, so nothing remains.
    EXPECT_EQ(client.gui().bar.size(), 0u);
    // These match the two interests of one window. Cid's are given back with his context, while
    // Bob's window is still open and keeps its own.
    EXPECT_EQ(log->of("unregisterInterest").size(), 2u);
    // Asked again, a shown window comes to the front; a closed one opens anew elsewhere.
    Contexts::get(windowName(kBobId).view())->as<IProfile2>().maximizeWindow(Text(), Value());
    // A count of one also proves that neither the opening nor the restoring above was logged as a
    // call to the front.
    EXPECT_EQ(log->count("bringWindowToFront"), 1u);
}

// Where a new line is signalled depends on the window: on the chat tab's icon while it is shown
// with another tab selected, on the bar entry while it is minimised, and not at all while the chat
// is open.
TEST_F(ProfileWindowTest, APrivateLineIsSignalledByTheTabOrTheMinimiseBarEntry) {
    auto window = open(kBobId);
    auto tabs = window->view()->profileTabComponent();
    auto profile2 = Contexts::get(windowName(kBobId).view())->as<IProfile2>();
    profile2.privateChatMessageReceived(Args());
    EXPECT_EQ(tabs->chatIconType.str(), ProfileModuleTabsComponent::CHAT_ICON_BLINKING);
    // Opening the chat turns the icon back; a line then changes nothing.
    profile2.maximizeWindow(Text("openPrivateChat"), Value());
    // The chat has index 3 with or without the compact layout: three tabs precede it in both,
    // since the album only takes the place of the fame tab.
    EXPECT_EQ(window->view()->componentData.selectedModuleIndex, 3);
    EXPECT_EQ(tabs->chatIconType.str(), ProfileModuleTabsComponent::CHAT_ICON_NORMAL);
    profile2.privateChatMessageReceived(Args());
    EXPECT_EQ(tabs->chatIconType.str(), ProfileModuleTabsComponent::CHAT_ICON_NORMAL);
    // Leaves the chat before minimising. Otherwise index 3 at the end could simply be the old
    // selection and would not show that the new line led there.
    select(*window, Value(0));
    window->minimizeComponents();
    profile2.privateChatMessageReceived(Args());
    EXPECT_TRUE(window->minimizedItem()->hasNewMessage());
    // Opening an entry that has a new message does two things: it clears the mark and selects the
    // chat.
    window->minimizedItem()->dispatchEvent(std::make_shared<Event>(Text(MinimizedItem::OPEN)));
    EXPECT_FALSE(window->minimizedItem()->hasNewMessage());
    EXPECT_EQ(window->view()->componentData.selectedModuleIndex, 3);
}

// Covers the time between the opening and the arrival of the full profile. The window object and
// its context exist by then, but there is no view whose tabs could be selected or made to blink.
TEST_F(ProfileWindowTest, AWindowWaitsForItsProfileAndHandlesALineThatCameFirst) {
    // The full profile of 4711 is not there: the cache asks for it.
    auto base = std::make_shared<BaseProfileInfo>();
    base->setProfileId(4711);
    base->setName(Text("Cid"));
    cache->updateBaseProfileInfo(base);
    auto window = open(4711);
    EXPECT_FALSE(window->view());
    auto profile2 = Contexts::get(windowName(4711).view())->as<IProfile2>();
    // Both calls come before the view and must neither fail nor get lost.
    profile2.maximizeWindow(Text("openPrivateChat"), Value());
    profile2.privateChatMessageReceived(Args());
    // Looked up by operation name, because the opening may record other calls as well.
    auto ask = std::find_if(client.rpcCalls().calls.begin(), client.rpcCalls().calls.end(),
                            [](const auto& call) { return call.operation == "getProfileInfo"; });
    ASSERT_NE(ask, client.rpcCalls().calls.end());
    auto full = std::make_shared<ExternalProfileInfo>();
    full->setProfileId(4711);
    full->setName(Text("Cid"));
    // The profile has to be wrapped as an Object in a ResultEvent, the form in which a responder
    // takes its answer. This completes the load and creates the view.
    ask->responder->result(Value(
        std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(full)), nullptr, nullptr)));
    ASSERT_TRUE(window->view());
    EXPECT_TRUE(window->isShown());
    // The early line is kept and signalled once the tabs exist. The icon blinks despite the
    // earlier request for the chat; with a view present, a line that follows such a request leaves
    // it normal.
    EXPECT_EQ(window->view()->profileTabComponent()->chatIconType.str(),
              ProfileModuleTabsComponent::CHAT_ICON_BLINKING);
}

TEST_F(ProfileWindowTest, AProfileThatCannotLoadEndsItsWindowWithAWarning) {
    // Has to be in place before the fault comes, since the warning is read from the log this
    // member writes.
    client.context(contexts::ErrorManager,
                   std::make_shared<testing::RecordingMember<IErrorManager>>("ErrorManager", log));
    auto base = std::make_shared<BaseProfileInfo>();
    base->setProfileId(4711);
    base->setName(Text("Cid"));
    cache->updateBaseProfileInfo(base);
    open(4711);
    auto ask = std::find_if(client.rpcCalls().calls.begin(), client.rpcCalls().calls.end(),
                            [](const auto& call) { return call.operation == "getProfileInfo"; });
    ASSERT_NE(ask, client.rpcCalls().calls.end());
    ask->responder->fault(Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Error"), Text("down")), nullptr, nullptr)));
    // The fault removes the whole context, so no window without a view stays behind and the id can
    // be opened anew.
    EXPECT_FALSE(client.facade().contextExists(windowName(4711)));
    // A warning for the user; the cache's own line at debug level is for developers.
    const auto errors = log->of("showErrorText");
    // Only the beginning of the entry is compared, which leaves its further arguments open.
    // Counting the matches, instead of comparing the list, tolerates other entries but not a
    // second warning.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) {
                                return e.rfind("showErrorText 10 The profile could not be loaded.", 0) == 0;
                            }),
              1);
}

// The group entries need two calls in a row: the viewer's own membership first, and its answer
// sets off the question for the other user's.
TEST_F(ProfileWindowTest, TheMenuGetsTheGroupEntriesOrGoesWithout) {
    auto window = open(kBobId);
    auto mine = std::find_if(client.rpcCalls().calls.begin(), client.rpcCalls().calls.end(),
                             [](const auto& call) { return call.operation == "getMyGroupMemberInfo"; });
    ASSERT_NE(mine, client.rpcCalls().calls.end());
    auto own = std::make_shared<MyGroupMemberInfo>();
    own->setGroupId(Text("g1"));
    mine->responder->result(
        Value(std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(own)), nullptr, nullptr)));
    // back() is the follow-up call because the answer above was handled synchronously and this
    // call was recorded last. Its first argument is the viewed user, 1002, not the viewer.
    ASSERT_EQ(client.rpcCalls().calls.back().operation, "getGroupMemberInfo");
    EXPECT_EQ(platform::toDisplayText(client.rpcCalls().calls.back().args.at(0)).str(), "1002");
    auto theirs = std::make_shared<GroupMemberInfo>();
    theirs->setGroupId(Text("g2"));
    client.rpcCalls().calls.back().responder->result(Value(
        std::make_shared<platform::ResultEvent>(Value(std::static_pointer_cast<Object>(theirs)), nullptr, nullptr)));
    // The line names g2, the group of the viewed user; the viewer's g1 does not appear in it.
    EXPECT_EQ(window->menu()->groupLine().str(), "group g2");
    // A restore asks again; a fault leaves the menu without group entries.
    window->minimizeComponents();
    window->restoreComponents();
    // Answers the last call the restore made. The entries from the first round must go as well, so
    // the line ends up empty and not at the old "group g2".
    client.rpcCalls().calls.back().responder->fault(Value(std::make_shared<platform::FaultEvent>(
        std::make_shared<platform::Fault>(Text("Server.Error"), Text("x")), nullptr, nullptr)));
    EXPECT_EQ(window->menu()->groupLine().str(), "");
}

TEST_F(ProfileWindowTest, TheChatTabShowsTheConversationAndSendsTypedLines) {
    // The server's 10:15:07 (UTC, printed in UTC): the own lines carry it as their time.
    TimeUtils::setTimeZone([](double) { return 0.0; });
    // Without the whole days, 1780308907 seconds leave 36907, which is 36000 + 900 + 7. Clock and
    // zone are set before the typing, so the times shown do not depend on the machine.
    TimeUtils::applyServerTime(1780308907000.0);
    // The test keeps the model it passes to open(), so that it can later add an answer to the very
    // list the chat tab shows.
    auto model = std::make_shared<ProfileProxy2>();
    model->chatMessages = std::make_shared<ArrayCollection>();
    open(kBobId, model);
    auto tab = std::dynamic_pointer_cast<ChatProfileModulMediator>(
        client.facade().retrieveMediator(windowName(kBobId), Text(M::PRIVATE_CHAT_MODULE)));
    ASSERT_TRUE(tab);
    auto view = std::dynamic_pointer_cast<ChatModuleComponent>(tab->getViewComponent());
    view->validateNow();
    // The empty line in the middle must send nothing: three inputs give two messages, and the
    // second real one is no longer marked as first.
    for (const char* typed : {"hi <b>Bob</b>", "", "how are you?"}) {
        view->input()->setText(Text(typed));
        view->sendTyped();
    }
    ASSERT_EQ(services->sent.size(), 2u);
    Names sent;
    for (const auto& [to, message] : services->sent) {
        auto line = message->body.as<PrivateChatMessage>();
        ASSERT_TRUE(line);
        // Builds recipient, sender, text and the mark into one string, for example "1002 1001 how
        // are you?", so that one comparison covers them in order.
        sent.push_back(std::to_string(to) + " " + std::to_string(line->senderId()) + " " + line->message().str() +
                       (line->isFirstMessage() ? " first" : ""));
        EXPECT_EQ(platform::toDisplayText(message->header("KalvoType")).str(), Profile2Controller::PRIVATE_CHAT_TYPE);
    }
    EXPECT_EQ(sent, (Names{"1002 1001 hi <b>Bob</b> first", "1002 1001 how are you?"}));
    // Bob's answer, put into the shared list by the controller, shows as plain text.
    auto answer = std::make_shared<PrivateChatMessage>();
    answer->setSenderId(kBobId);
    answer->setSender(Text("Bob"));
    answer->setMessage(Text("fine"));
    model->chatMessages->addItem(Value(std::static_pointer_cast<Object>(answer)));
    view->validateNow();
    // The typed tags are shown literally, and the viewer's lines appear in the list without any
    // answer from the server.
    EXPECT_EQ(view->shownLines(), (Names{"Ann: hi <b>Bob</b>", "Ann: how are you?", "Bob: fine"}));
    EXPECT_EQ(view->shownTimes(), (Names{"10:15", "10:15", ""})) << "a line without a time shows none";
}

// The two windows can stay open side by side, since their ids give different context names. Both
// show the same three texts in the same order; only the editing rights differ.
TEST_F(ProfileWindowTest, TheMiniProfileShowsTheFreeTextsEditableOnlyOnTheOwnProfile) {
    for (int32_t id : {kOwnId, kBobId}) {
        SCOPED_TRACE(id);
        open(id);
        // The mini profile is registered under a different name on the own window, so the lookup
        // has to choose by id.
        const auto* name = id == kOwnId ? M::OWN_MINI_PROFILE_MODULE.data() : M::FOREIGN_MINI_PROFILE_MODULE.data();
        auto tab = std::dynamic_pointer_cast<MiniProfileModuleMediator>(
            client.facade().retrieveMediator(windowName(id), Text(name)));
        ASSERT_TRUE(tab);
        Names shown;
        for (const auto& entry : tab->entries()) {
            EXPECT_EQ(entry->hasEditingRights(), id == kOwnId);
            EXPECT_TRUE(entry->profileInfo());
            shown.push_back(entry->displayedProperty().str());
        }
        EXPECT_EQ(shown, (Names{"aboutMe", "filmAndMusic", "flirtInfo"}));
    }
}

}  // namespace
}  // namespace kalvo::profile2test
