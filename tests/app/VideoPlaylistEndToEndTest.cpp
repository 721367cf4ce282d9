/*
 * Drives a playlist window in a simulated client against an in-memory test world, then checks both
 * what the window shows and what the room service has stored. Each window test enters the room,
 * opens the window and changes it by dispatching the events its panel reacts to. Because replies
 * arrive later, the helpers wait with settle until the window reaches a state, and the tests then
 * read state, error key and entries. Playlist edits live in the window's own configuration and
 * reach the service only on a save. The last test needs no client: it calls the rights calculation
 * directly with a stub user.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/room/VideoScreens.gen.h"
#include "module/error/ErrorManagerMediator.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistDescriptor.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistMediator.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistPanel.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/VideoRoomService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::VideoRoomService;
using testing::WorldReply;

const std::string kScreen = SmallWorld::kYoutubeScreen;
// The context name joins type, room and screen with "::". The lookups below find the window by
// this exact string, so it must be the one open() creates the context with.
const std::string kContext =
    std::string(SmallWorld::kVideoPlaylistContext) + "::" + SmallWorld::kStartRoom + "::" + kScreen;
const std::string kLink = std::string("https://www.youtube.com/watch?v=") + SmallWorld::kKnownVideo;

// Smalla in the start room, the playlist window of the room's video screen opened as the screen's
// part opens it: a context of the playlist type with the screen's descriptor.
class VideoPlaylistEndToEndTest : public ::testing::Test {
protected:
    VideoRoomService& videos() { return small.videoRoomService(); }

    // A failed ASSERT leaves only this helper, not the calling test.
    void enter() {
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    }
    // Calling it while the window is open does nothing, because the context already exists. The
    // window is not ready on return; loaded() adds the wait for that.
    void open() {
        client.in([&] {
            auto descriptor = std::make_shared<VideoPlaylistDescriptor>();
            descriptor->isrn = Text(SmallWorld::kStartRoom);
            descriptor->roomName = Text("Start square");
            descriptor->videoAppId = Text(kScreen);
            if (!KalvoFacade::getInstance().contextExists(Text(kContext)))
                KalvoFacade::getInstance().createContext(Text(kContext), Text(SmallWorld::kVideoPlaylistContext),
                                                         {descriptor});
        });
    }
    // Looked up afresh on each call, so the result follows the window: null once the context is
    // gone or while its mediator is not registered.
    std::shared_ptr<VideoPlaylistMediator> mediator() {
        return client.in([]() -> std::shared_ptr<VideoPlaylistMediator> {
            auto context = Contexts::available(kContext);
            auto facade = context ? context->facade() : nullptr;
            return facade ? std::dynamic_pointer_cast<VideoPlaylistMediator>(
                                facade->retrieveMediator(Text(std::string(VideoPlaylistMediator::NAME))))
                          : nullptr;
        });
    }
    bool open_() {
        return client.in([] { return KalvoFacade::getInstance().contextExists(Text(kContext)); });
    }
    // An empty string is the normal state of an open window, so a missing window is reported as
    // "closed" to keep the two apart.
    std::string state() {
        auto m = mediator();
        return m ? client.in([&] { return m->view()->currentState().str(); }) : "closed";
    }
    // Needs an open window, since the mediator is used without a null check.
    std::string error() {
        auto m = mediator();
        return client.in([&] { return m->view()->errorProperty().str(); });
    }
    // The window opened with the screen's configuration in.
    std::shared_ptr<VideoPlaylistPanel> loaded() {
        // Waits for the empty state, so a window still showing an error from an earlier step would
        // fail here. EXPECT is used because ASSERT cannot return from a function with a result;
        // callers therefore assert on the returned view.
        open();
        EXPECT_TRUE(client.settle([&] { return mediator() && state().empty(); })) << state();
        auto m = mediator();
        return m ? m->view() : nullptr;
    }
    std::shared_ptr<ArrayCollection> entries(const std::shared_ptr<VideoPlaylistPanel>& view) {
        return client.in([&] { return view->videoScreenConfig()->playlist()->entries(); });
    }
    // Puts entries straight into the collection, past the add request, so neither the service nor
    // the entry limit is involved.
    void fill(const std::shared_ptr<VideoPlaylistPanel>& view, int count) {
        client.in([&] {
            for (int i = 0; i < count; ++i) {
                auto entry = std::make_shared<VideoPlaylistEntry>();
                entry->setTitle(Text("old " + std::to_string(i)));
                view->videoScreenConfig()->playlist()->entries()->addItem(Value(entry));
            }
        });
    }
    // Types the link and raises the window's add request; Enter does the same as the add button.
    void add(const std::shared_ptr<VideoPlaylistPanel>& view, const std::string& link, bool enter = false) {
        client.in([&] {
            // The text goes in before the event, as the request carries no link itself.
            view->newUrl()->setText(Text(link));
            if (enter) {
                auto key = std::make_shared<platform::KeyboardEvent>(Text(platform::KeyboardEvent::KEY_UP));
                key->keyCode = 13;
                view->newUrl()->dispatchEvent(key);
            } else {
                view->dispatchEvent(std::make_shared<Event>(Text(VideoPlaylistPanel::ADD_VIDEO)));
            }
        });
        // Returns once the window is out of its progress state, whether the link was accepted,
        // refused or the window closed. The caller has to check which.
        client.settle([&] { return state() != VideoPlaylistPanel::PROGRESS; });
    }
    void save(const std::shared_ptr<VideoPlaylistPanel>& view) {
        client.in([&] { view->dispatchEvent(std::make_shared<Event>(Text(VideoPlaylistPanel::SAVE_PLAYLIST))); });
        // A successful save closes the window and a refused one leaves it open, so both end the
        // wait; open_() tells them apart afterwards.
        client.settle([&] { return !open_() || state() != VideoPlaylistPanel::PROGRESS; });
    }
    // Dialogs stay in the list between calls, so callers compare its size before and after a step
    // rather than expect it to be empty.
    std::vector<std::string> headlines() {
        return client.in([] {
            std::vector<std::string> shown;
            auto context = Contexts::available(contexts::ErrorManager);
            auto errors = context ? std::dynamic_pointer_cast<ErrorManagerMediator>(
                                        context->facade()->retrieveMediator(Text("ErrorManager")))
                                  : nullptr;
            if (errors)
                for (const auto& d : errors->dialogs()) shown.push_back(d->headline.str());
            return shown;
        });
    }

    testing::TestWorld world;  // outlives the client
    // Members are built in this order and destroyed in reverse: the client needs this object, and
    // this object needs the world.
    SmallWorld small{world};
    WorldClient client{small, "smalla"};
};

TEST_F(VideoPlaylistEndToEndTest, TheFiftiethEntryIsTakenAtTheTopTheFiftyFirstRefusedAndStoringClosesTheWindow) {
    enter();
    auto view = loaded();
    ASSERT_TRUE(view);
    // The service sends no playlist: the window shows an empty one.
    EXPECT_EQ(entries(view)->length(), 0u);
    // 49 entries plus the one added below make exactly 50, the last count that is accepted.
    fill(view, 49);
    add(view, kLink, /*enter=*/true);
    ASSERT_EQ(state(), "") << error();
    ASSERT_EQ(entries(view)->length(), 50u);
    client.in([&] {
        auto top = view->videoScreenConfig()->playlist()->entries()->getItemAt(0).as<VideoPlaylistEntry>();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->title().str(), SmallWorld::kKnownVideoTitle);
        EXPECT_NE(top->url().str().find(SmallWorld::kKnownVideo), std::string::npos);
        // The test never sets the mode itself.
        EXPECT_EQ(view->videoScreenConfig()->mode()->val().str(), "PLAYLIST");
        EXPECT_EQ(view->newUrl()->text().str(), "");
    });
    const Value before = videos().stored(kScreen);
    EXPECT_TRUE(before.isNull() || before.isUndefined()) << "nothing is stored before the user stores it";

    // The same valid link again, this time by the add event, so only the count of 50 can be the
    // reason for the refusal.
    add(view, kLink);
    EXPECT_EQ(state(), VideoPlaylistPanel::ERROR);
    EXPECT_EQ(error(), "videoPlaylist_only50EntriesAllowed");
    EXPECT_EQ(entries(view)->length(), 50u);

    save(view);
    EXPECT_FALSE(open_());
    const Value stored = videos().stored(kScreen);
    EXPECT_EQ(testing::textOf(testing::memberOf(testing::memberOf(stored, "mode"), "val")), "PLAYLIST");
    // The stored order matters too: the new entry comes first, ahead of the 49 old ones.
    const auto list = testing::itemsOf(testing::memberOf(testing::memberOf(stored, "playlist"), "entries"));
    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(testing::textOf(testing::memberOf(list.front(), "title")), SmallWorld::kKnownVideoTitle);
}

TEST_F(VideoPlaylistEndToEndTest, RefusedLinksAndEntriesShowTheirErrorKeys) {
    enter();
    struct Case {
        const char* link;
        const char* entryFault;  // scripted fault of the service's entry, or null
        const char* key;
        // A link that cannot be parsed stays in the field; one the service refused has been
        // cleared from it.
        bool linkKept;
    };
    const Case cases[] = {
        {"https://www.flickr.com/photos/someone/12345", nullptr, "videoPlaylist_UrlNotParseable", true},
        {"no link at all", nullptr, "videoPlaylist_UrlNotParseable", true},
        {kLink.c_str(), "IllegalState.RestrictedContent", "videoPlaylist_IndexedVideo", false},
        {kLink.c_str(), "IllegalState.IllegalVideoType", "videoPlaylist_serverError", false},
        {kLink.c_str(), "IllegalArgument", "videoPlaylist_serverError", false},
    };
    // Grows only for cases that script a fault, so the last three get 1, 2 and 3. The two
    // unparseable links take no number.
    int call = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " " + (c.entryFault ? c.entryFault : "-"));
        auto view = loaded();
        ASSERT_TRUE(view);
        if (c.entryFault)
            world.script(VideoRoomService::destination, "getVideoPlaylistEntry", ++call,
                         WorldReply::failure(c.entryFault, "refused"));
        add(view, c.link);
        EXPECT_EQ(state(), VideoPlaylistPanel::ERROR);
        EXPECT_EQ(error(), c.key);
        EXPECT_EQ(entries(view)->length(), 0u);
        EXPECT_EQ(client.in([&] { return view->newUrl()->text().str(); }), c.linkKept ? c.link : "");
        // The next case needs a fresh window: open() would skip an existing one and loaded() would
        // then wait in vain for the error state to clear.
        client.in([&] { view->dispatchEvent(std::make_shared<Event>(Text("close"))); });
        ASSERT_TRUE(client.settle([&] { return !open_(); }));
    }
}

TEST_F(VideoPlaylistEndToEndTest, TheScreenMustAllowYoutubeForAnyAdd) {
    // Set before the client enters and loads the configuration. The link is the one accepted
    // elsewhere, so the refusal comes from the screen's allowed sources.
    videos().setScreen(kScreen, {"FLICKR"});
    enter();
    auto view = loaded();
    ASSERT_TRUE(view);
    add(view, kLink);
    EXPECT_EQ(error(), "videoPlaylist_UrlNotParseable");
}

TEST_F(VideoPlaylistEndToEndTest, AnEpgNeedsBothItsAddressAndANonZeroIntervalOrNeither) {
    enter();
    // NaN stands for a missing interval. It is not equal to zero, so a missing and a zero interval
    // are separate cases below.
    const double none = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* url;
        double period;
        bool stored;
        bool epgKept;
    };
    const Case cases[] = {
        {"", none, true, false},
        {"https://epg.test/guide", 30, true, true},
        {"https://epg.test/guide", none, false, false},
        {"", 30, false, false},
        {"https://epg.test/guide", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + std::to_string(c.period));
        // Each refused case adds one dialog to those left by earlier cases, so the count is taken
        // anew every round.
        const std::size_t warningsBefore = headlines().size();
        auto view = loaded();
        ASSERT_TRUE(view);
        client.in([&] {
            auto epg = std::make_shared<EPGConfig>();
            epg->setUrl(Text(c.url));
            epg->setRefreshPeriod(c.period);
            view->videoScreenConfig()->setEpgConfig(epg);
        });
        save(view);
        EXPECT_EQ(!open_(), c.stored);
        if (c.stored) {
            const Value epg = testing::memberOf(videos().stored(kScreen), "epgConfig");
            // With neither address nor interval the save succeeds, but the stored configuration
            // has no EPG although an empty one was set on the window.
            EXPECT_EQ(!epg.isNull() && !epg.isUndefined(), c.epgKept);
            EXPECT_EQ(headlines().size(), warningsBefore);
        } else {
            const auto shown = headlines();
            ASSERT_EQ(shown.size(), warningsBefore + 1);
            EXPECT_EQ(shown.back(), "EPG ERROR");
            EXPECT_EQ(state(), "") << "the window keeps its state";
            // A refused save leaves the window open, so it is closed by hand before the next
            // round.
            client.in([&] { view->dispatchEvent(std::make_shared<Event>(Text("close"))); });
            ASSERT_TRUE(client.settle([&] { return !open_(); }));
        }
    }
}

TEST_F(VideoPlaylistEndToEndTest, EditingTheRoomClosesTheWindowAndALateLookUpChangesNothing) {
    enter();
    auto view = loaded();
    ASSERT_TRUE(view);
    // A second request for the same screen opens no second window.
    open();
    // The same view object proves that the first window is still the one in use.
    EXPECT_EQ(mediator()->view(), view);
    client.in([] {
        if (auto bus = Contexts::available(contexts::WorldBus)) bus->call("handleRoomEnterEditingMode", {});
    });
    ASSERT_TRUE(client.settle([&] { return !open_(); }));
    // The test's own pointer keeps the view alive after closing, which lets it see that the
    // configuration was released.
    EXPECT_EQ(client.in([&] { return view->videoScreenConfig() == nullptr; }), true);

    // Closed while a video is being looked up: the late answer is dropped.
    view = loaded();
    ASSERT_TRUE(view);
    // Request and close happen in one step, while the look-up is still pending. add() would not do
    // here, since it waits for the progress state to end.
    client.in([&] {
        view->newUrl()->setText(Text(kLink));
        view->dispatchEvent(std::make_shared<Event>(Text(VideoPlaylistPanel::ADD_VIDEO)));
        EXPECT_EQ(view->currentState().str(), VideoPlaylistPanel::PROGRESS);
        EXPECT_EQ(view->progressProperty().str(), "videoPlaylist_progressRetrievingInfo");
        view->dispatchEvent(std::make_shared<Event>(Text("close")));
    });
    client.advance(3000);
    EXPECT_FALSE(open_());
    // An accepted video clears the field, so the link still being there shows that the late answer
    // was not applied.
    EXPECT_EQ(client.in([&] { return view->newUrl()->text().str(); }), kLink);
}

TEST_F(VideoPlaylistEndToEndTest, AFailedLoadIsFatal) {
    world.script(VideoRoomService::destination, "getVideoScreenConfig", 0,
                 WorldReply::failure("IllegalArgument", "no"));
    enter();
    // Not loaded(), which expects the window to reach its normal state.
    open();
    ASSERT_TRUE(client.settle([&] { return mediator() && state() == VideoPlaylistPanel::ERROR; })) << state();
    EXPECT_EQ(error(), "videoPlaylist_serverError");
    auto view = mediator()->view();
    EXPECT_TRUE(client.in([&] { return view->errorIsFatal && !view->addButton()->enabled(); }));
}

}  // namespace
}  // namespace kalvo::app

namespace kalvo::app {
namespace {

// Stub user that answers just the profile number and the privileges; a test fills the set
// directly.
class Signed : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return 1001; }
    bool hasPrivilege(Text privilege) override { return privileges.count(privilege.str()) > 0; }
    std::set<std::string> privileges;
};

TEST(VideoPlaylistRights, OwnRoomsNeedNoPrivilegeOthersOneAndOnlyTheAdminToolGivesTheAdvancedOptions) {
    struct Case {
        const char* isrn;
        std::set<std::string> privileges;
        bool edit;
        // Three outcomes: no value, false and true. An empty optional does not equal false, so the
        // comparison below keeps them apart.
        std::optional<bool> advanced;
    };
    // The user's number is 1001. "0-10010-0" merely begins with those digits and "1-1001-0" has
    // another leading part, so neither counts as an own room. In the last case the admin privilege
    // decides the advanced options even in an own room.
    const Case cases[] = {
        {"0-1001-0", {}, true, std::nullopt},
        {"0-1001-3", {}, true, std::nullopt},
        {"0-10010-0", {}, false, std::nullopt},
        {"1-1001-0", {}, false, std::nullopt},
        {"1-3100-0", {"WEBCAM"}, false, std::nullopt},
        {"1-3100-0", {"VIDEO_BROADCAST"}, true, false},
        {"1-3100-0", {"VIDEO_CONTROL"}, true, false},
        {"1-3100-0", {"ADMIN_TOOL_ACCESS"}, true, true},
        {"0-1001-0", {"VIDEO_CONTROL", "ADMIN_TOOL_ACCESS"}, true, true},
    };
    for (const auto& c : cases) {
        Signed user;
        user.privileges = c.privileges;
        const auto rights = VideoPlaylistMediator::rightsOf(user, c.isrn);
        SCOPED_TRACE(c.isrn);
        EXPECT_EQ(rights.edit, c.edit);
        EXPECT_EQ(rights.advanced, c.advanced);
    }
}

}  // namespace
}  // namespace kalvo::app
