// Files that are no picture, chosen through a whole client's file chooser for a new event, a
// group picture, the profile background and a photo booth curtain: the client goes on, nothing
// changes and one warning says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "module/events/controller/EventMediator.h"
#include "module/events/view/EventPanel.h"
#include "module/events/view/NewEventCanvas.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/view/GroupImageView.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/AddRenderer.h"
#include "module/snapshot/curtains/ChangeCurtainsComponent.h"
#include "module/snapshot/curtains/ManageCurtainComponent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/PictureBytes.h"
#include "support/client/LogTestSupport.h"
#include "support/client/RecordingFileChooser.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/controller/LocalFileRetriever.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// The text that unreadable() searches the log for. The warning counts rest on this wording: a
// warning phrased otherwise is not counted, and the bad-file cases then fail.
constexpr const char* kUnreadable = "cannot be read as a picture";

// Dispatches the click straight to the target, with no mouse-down or mouse-up and no position set.
// That is enough for a button or tile; the group picture test builds its own event because there
// the position matters.
void click(const std::shared_ptr<platform::DisplayObject>& target) {
    target->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
}

// Gives null until the context is available and its facade has finished initializing, so a
// settle() poll can call it repeatedly and a half-built context counts as not there yet.
std::shared_ptr<IContextFacade> facadeOf(const std::string& name) {
    auto context = Contexts::available(name);
    auto facade = context ? context->facade() : nullptr;
    return facade && facade->initialized() ? facade : nullptr;
}

// Smalla, level 30 and a week old, in her group "Kalvo Crew" as its leader, with a file chooser
// that hands over what the case sets.
class PictureFilesEndToEndTest : public ::testing::Test {
protected:
    // Runs before a test body constructs its client, so the sign-on reply and the progress are in
    // place when that client signs on.
    PictureFilesEndToEndTest() {
        small.profileService().setProgress(SmallWorld::kUserId, 30, 14650);
        Value smalla = testing::SignOnService::profile(SmallWorld::kUserId, SmallWorld::kUserName);
        smalla.asObject()->members().append(Text("isrn"), Value(Text(SmallWorld::kUserRoom)));
        smalla.asObject()->members().append(Text("age"), Value(30.0));
        smalla.asObject()->members().append(Text("groupMemberInfo"),
                                            SmallWorld::groupMembership(SmallWorld::kGroupId, "LEADER"));
        small.signOnService().setReply(SmallWorld::kSignOnToken, testing::WorldReply::ok(smalla));
    }

    // Enters the start room and installs the chooser and a record of the client's warnings.
    void enter(WorldClient& client) {
        // The room comes first, so the recorder below starts after the client's entry and warnings
        // logged while signing on are not in its lines. The helper returns void because gtest's
        // ASSERT macros need that.
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([&] {
            LocalFileRetriever::setInstance(chooser);
            Log::instance().setTargetLevel(warnings, LogEventLevel::WARN);
        });
    }
    // The warnings so far that a file was no picture.
    int unreadable(WorldClient& client) {
        // The count runs over the whole record, which is not cleared between files, so callers
        // compare a value taken before a choice with one taken after it.
        return client.in([&] {
            return static_cast<int>(std::count_if(warnings->lines.begin(), warnings->lines.end(), [](const auto& line) {
                return line.find(kUnreadable) != std::string::npos;
            }));
        });
    }
    // Hands the bytes to the next choice, lets `choose` open it, and waits until the client has
    // taken them.
    void choose(WorldClient& client, std::vector<uint8_t> bytes, const std::function<void()>& open) {
        // The bytes must be set before the chooser opens, since it hands over whatever it holds at
        // that moment.
        chooser->bytes = std::move(bytes);
        // Read before `open` runs: the chooser may hand the bytes over during the click itself,
        // and a count taken afterwards would already include that, leaving the wait below to time
        // out.
        const int before = chooser->handedOver;
        client.in(open);
        ASSERT_TRUE(client.settle([&] { return chooser->handedOver > before; })) << "the chooser was not opened";
        // What the choice set off (an upload, a warning) has run.
        client.advance(200);
    }
    // Each bad file through `open`, each leaving `unchanged` true and giving one warning.
    void chooseEveryBadFile(WorldClient& client, const std::function<void()>& open,
                            const std::function<void()>& unchanged) {
        // The callers' totals depend on the length of this list: it holds four files, so a test
        // that chooses only these expects four openings of the chooser, and one that chooses a
        // good picture first expects five.
        for (const auto& file : testing::badPictureFiles()) {
            SCOPED_TRACE(file.what);
            // Taken anew for each file, so the check asks for exactly one more warning. For the
            // third file, with two already logged, it expects three; both a silent failure and a
            // doubled warning fail.
            const int warned = unreadable(client);
            choose(client, file.bytes, open);
            EXPECT_EQ(unreadable(client), warned + 1);
            // Like `open`, this runs inside the client, so the callbacks read views and contexts
            // directly without a client.in() of their own.
            client.in(unchanged);
        }
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    // Shared with the client through enter(); the test keeps its own handle to set the bytes and
    // to read how often the chooser was asked.
    std::shared_ptr<testing::RecordingFileChooser> chooser = std::make_shared<testing::RecordingFileChooser>();
    std::shared_ptr<testing::RecordingTarget> warnings = std::make_shared<testing::RecordingTarget>();
};

// Looks in the contexts of the running client, so call it within client.in(). It is null until the
// events context and its mediator exist, which the test below polls for.
std::shared_ptr<EventPanel> eventsWindow() {
    auto events = Contexts::available(SmallWorld::kEventsContext);
    auto mediator =
        events ? std::dynamic_pointer_cast<EventMediator>(events->facade()->retrieveMediator(Text(EventMediator::NAME)))
               : nullptr;
    return mediator ? mediator->window() : nullptr;
}

TEST_F(PictureFilesEndToEndTest, ABadFileForANewEventLeavesItsPicturesAndPreview) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    smalla.in([] {
        Contexts::resolve({Text(SmallWorld::kEventsContext)}, [](const std::vector<Value>& proxies) {
            if (auto events = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                events->as<IEvents>().openEvents();
        });
    });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return eventsWindow() != nullptr; }); }));
    smalla.in([] { eventsWindow()->handleViewChange(EventPanel::NEW_EVENT_VIEW); });
    // The form is fetched only after the rooms are in, once the switch to the new-event view has
    // had its data.
    ASSERT_TRUE(smalla.settle([&] { return smalla.in([] { return eventsWindow()->rooms() != nullptr; }); }));
    std::shared_ptr<NewEventCanvas> form;
    smalla.in([&] { form = eventsWindow()->newEventCanvas(); });
    ASSERT_NE(form, nullptr);
    const auto open = [&] { click(form->pictureButton()); };

    // A picture first: the three JPEGs and the preview that the bad files must leave.
    choose(smalla, testing::makeJpeg(200, 100, 0x336699), open);
    std::shared_ptr<EventCommitEvent::Images> pictures;
    Value preview;
    smalla.in([&] {
        pictures = form->pictures();
        preview = form->preview()->source();
    });
    ASSERT_NE(pictures, nullptr);
    ASSERT_EQ(pictures->size(), 3u);
    ASSERT_FALSE(preview.isNull());
    // A good picture logs no such warning, so the bad files that follow start counting from zero.
    EXPECT_EQ(unreadable(smalla), 0);

    chooseEveryBadFile(smalla, open, [&] {
        // Compares the pointers, not the contents: replacing the set with three equal JPEGs would
        // fail too.
        EXPECT_EQ(form->pictures(), pictures);
        EXPECT_EQ(form->preview()->source().as<Object>(), preview.as<Object>());
        EXPECT_TRUE(form->deleteButton()->visible());
    });
    ASSERT_EQ(chooser->asked.size(), 5u);
}

TEST_F(PictureFilesEndToEndTest, ABadFileForTheGroupPictureSendsNothingAndShowsWhatWasShown) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    smalla.in([] {
        Contexts::resolve({contexts::GroupsController}, [](const std::vector<Value>& proxies) {
            if (auto entry = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                IGroupsController::Stub(entry).openOwnView();
        });
    });
    // Walks from the group's own context down to the picture view and gives null at the first step
    // not built yet, so it can be polled.
    const auto pictureView = [] {
        auto facade = facadeOf(std::string("com.kalvo.groupscontroller::") + SmallWorld::kGroupId);
        auto mediator = facade ? std::dynamic_pointer_cast<groups::GroupsMediator>(
                                     facade->retrieveMediator(Text(groups::GroupsMediator::NAME)))
                               : nullptr;
        auto w = mediator ? mediator->flexView() : nullptr;
        auto panel = w ? w->groupsInfoPanel() : nullptr;
        auto box = panel ? panel->leftBoxIn() : nullptr;
        return box ? box->groupImageView() : nullptr;
    };
    std::shared_ptr<groups::GroupImageView> view;
    // Being found is not enough. The click below is computed from the view's size and converted to
    // stage coordinates, so the view must be laid out and on the stage, with its image buttons
    // enabled.
    ASSERT_TRUE(smalla.settle([&] {
        view = smalla.in(pictureView);
        return view && view->imageButtonsEnabled() && view->stage() && view->width() > 0;
    }));
    smalla.advance(500);
    // What is shown now is the baseline for the bad files, read after the pause above so that late
    // changes from opening the window do not count against them.
    const Text url = smalla.in([&] { return view->groupImageUrl(); });
    const bool placeholder = smalla.in([&] { return view->showsPlaceholder(); });
    // A click on the left half chooses a new picture.
    const auto open = [&] {
        auto at = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK));
        // A quarter across and halfway down: a view 200 wide and 100 high gives (50, 50), well
        // inside the left half. The event carries stage coordinates, hence the conversion.
        const auto point = view->localToGlobal({view->width() / 4, view->height() / 2});
        at->stageX = point.x;
        at->stageY = point.y;
        view->dispatchEvent(at);
    };
    chooseEveryBadFile(smalla, open, [&] {
        EXPECT_EQ(view->groupImageUrl(), url);
        EXPECT_EQ(view->showsPlaceholder(), placeholder);
        // No chosen bytes and no local image stay behind in the view, so the bad file is not kept
        // for a later send.
        EXPECT_EQ(view->fileData(), nullptr);
        EXPECT_EQ(view->imageSource(), nullptr);
    });
    EXPECT_EQ(chooser->asked.size(), 4u);
    // Neither call may happen: a delete would lose the old picture even if no new one were sent.
    EXPECT_EQ(world.callCount(testing::GroupService::destination, "deletePicture"), 0);
    EXPECT_EQ(world.callCount(testing::GroupService::destination, "setPicture"), 0);
}

TEST_F(PictureFilesEndToEndTest, ABadFileForTheProfileBackgroundSendsNothing) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    const std::string name = std::string(contexts::OwnProfileWindow) + std::to_string(SmallWorld::kUserId);
    // Also requires the mediator's view, so that once the wait has succeeded `open` and the check
    // can use view() without testing it.
    const auto window = [name]() -> std::shared_ptr<Profile2Mediator> {
        auto facade = facadeOf(name);
        auto mediator =
            facade ? std::dynamic_pointer_cast<Profile2Mediator>(facade->retrieveMediator(Text(Profile2Mediator::NAME)))
                   : nullptr;
        return mediator && mediator->view() ? mediator : nullptr;
    };
    smalla.in([] {
        Contexts::get(contexts::WorldBus)->as<IProfile2Controller>().showProfile(0, Text(), nullptr, Text(), Value());
    });
    ASSERT_TRUE(smalla.settle([&] { return smalla.in(window) != nullptr; }));
    smalla.advance(500);
    const auto open = [&] {
        // The upload is requested by dispatching the event on the window's view, so no button has
        // to be found or laid out.
        window()->view()->dispatchEvent(std::make_shared<platform::Event>(Text("uploadVIPPicture"), true));
    };
    // The flag must be down again after each bad file, or the window would still count as
    // uploading.
    chooseEveryBadFile(smalla, open, [&] { EXPECT_FALSE(window()->view()->componentData.isUploadingBG); });
    EXPECT_EQ(chooser->asked.size(), 4u);
    EXPECT_TRUE(small.profileService().background(SmallWorld::kUserId).empty());
    EXPECT_EQ(world.callCount("ProfileService", "setBackground"), 0);
}

TEST_F(PictureFilesEndToEndTest, ABadFileForAnOwnCurtainAddsNothing) {
    WorldClient smalla(small, "smalla");
    enter(smalla);
    // The curtain chooser on the client's stage, its chosen backgrounds holding the add entries.
    auto panel = smalla.in([&] {
        auto p = std::make_shared<snapshot::ChangeCurtainsComponent>();
        for (const char* type : {"bkg", "frg"}) {
            auto rows = std::make_shared<ArrayCollection>(
                ValueList{snapshot::AddInfo::row(snapshot::AddInfo::UPLOAD(), Text(type)),
                          snapshot::AddInfo::row(snapshot::AddInfo::TEMPLATE(), Text(type))});
            // Compared as a std::string because `type` is a plain character pointer, and == on two
            // of those compares addresses.
            if (type == std::string("bkg"))
                p->setBackgrounds(rows);
            else
                p->setForegrounds(rows);
        }
        smalla.stage()->addChild(p);
        return p;
    });
    // Counts the panel's "addbkg" events over the whole test and is never reset.
    int added = 0;
    auto adds =
        smalla.in([&] { return panel->addEventListener(Text("addbkg"), [&added](platform::Event&) { ++added; }); });
    std::shared_ptr<snapshot::AddRenderer> upload;
    ASSERT_TRUE(smalla.settle([&] {
        return smalla.in([&] {
            if (!panel->bkgs()) return false;
            // The background row also holds a template tile of the same class, so the tile is
            // picked by its add() value and not by its type alone.
            for (const auto& tile : panel->bkgs()->tiles())
                if (auto r = std::dynamic_pointer_cast<snapshot::AddRenderer>(tile);
                    r && r->add() == snapshot::AddInfo::UPLOAD())
                    upload = r;
            return upload != nullptr;
        });
    }));
    const auto open = [&] { click(upload); };
    // A picture first: the path adds it.
    choose(smalla, testing::makeJpeg(120, 80, 0x22AA44), open);
    // Shows that the listener and the upload path work; without it, a count that stays put for the
    // bad files would prove nothing.
    ASSERT_EQ(added, 1);
    chooseEveryBadFile(smalla, open, [&] { EXPECT_EQ(added, 1); });
    EXPECT_EQ(chooser->asked.size(), 5u);
    smalla.in([&] {
        // The listener refers to `added`, which is destroyed before the client because it was
        // declared later, so the listener is dropped here while both still exist.
        adds.reset();
        smalla.stage()->removeChild(panel);
    });
}

}  // namespace
}  // namespace kalvo::app
