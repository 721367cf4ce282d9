/*
 * Sets up a friends mediator whose surroundings are recorders and a test world, and gives tests
 * the means to change the room and read the outcome. Tests put profiles, friends and the room into
 * the cache, call startFriends, then change the cache again to drive the mediator. Results are
 * read in two places: the mediator's list and the rows its window lays out. Both are turned into
 * the same kind of name list so they can be compared directly. Calls to the GUI, task and
 * analytics contexts end up in one shared log.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/friends/controller/FriendsMediator.h"
#include "module/friends/model/FriendsListHeader.h"
#include "module/friends/view/FriendsItem.h"
#include "module/friends/view/FriendsListComponent.h"
#include "platform/value/Coerce.h"
#include "support/client/ProfileCacheTest.h"
#include "support/client/RecordingMember.h"
#include "support/world/services/SearchService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::friendstest {

using profiletest::kOwnId;

// The friends context over the profile cache of the cache tests: the own user 1000 ("ann") with a
// friend list, recording GUI manager, task manager and analytics, and the world's search service.
class FriendsTest : public profiletest::ProfileCacheTest {
protected:
    // The search service attaches to the base fixture's world, which is already built when this
    // initializer runs.
    FriendsTest() : search(world) {
        runtime.classes().registerClass(SearchService::classInfoStatic());
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        host->updateBaseProfileInfo(compact(kOwnId, "ann"));
        // The three recorders stand in for contexts the mediator may call, so they are put in
        // place here, before startFriends can run.
        client.context(contexts::GuiManager, gui)
            .context(contexts::UserTaskManager, tasks)
            .context(contexts::Analytics, analytics);
    }
    // Starts the friends context; the own profile's age and sex are set first.
    void startFriends() { friendsFacade = facade->createContext(contexts::Friends, Text(), {}, {mediator}); }
    // The room list as names: "#" and the label for a header, the name or "?" and the id for a
    // user whose profile has not arrived.
    std::vector<std::string> roomList() const {
        std::vector<std::string> out;
        for (const Value& v : mediator->roomUserData()->items()) {
            if (auto header = v.as<FriendsListHeader>()) {
                out.push_back("#" + header->label.str());
            } else if (auto record = v.as<UserProfileData>()) {
                // The cache is asked first, so the base profile is read just for members it knows.
                // Id 99 without a profile becomes "?99".
                auto profile = host->hasBaseProfileInfo(record->profileId()) ? record->baseProfileInfo() : nullptr;
                out.push_back(profile ? profile->name().str() : "?" + std::to_string(record->profileId()));
            }
        }
        return out;
    }
    // The room tab's rows in view after a layout, in a window tall enough for every row.
    std::vector<std::shared_ptr<FriendsItem>> shownRows() const {
        // Validation comes last so that the height and the chosen tab are taken into the layout
        // before the rows are read. Calling this therefore switches the window to the room tab.
        mediator->window()->setHeight(600);
        mediator->window()->selectTab(FriendsMediator::ROOM_TAB);
        mediator->window()->validateNow();
        return mediator->window()->roomRows();
    }
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (const auto& row : shownRows()) {
            if (auto header = row->data().as<FriendsListHeader>()) {
                out.push_back("#" + header->label.str());
            } else if (auto record = row->friendProfileData()) {
                auto profile = host->hasBaseProfileInfo(record->profileId()) ? record->baseProfileInfo() : nullptr;
                out.push_back(profile ? profile->name().str() : "?" + std::to_string(record->profileId()));
            }
        }
        return out;
    }
    // Replaces the whole collection, as a room change does, whereas enter and leave alter the
    // current one in place. The mediator has to follow both.
    void setRoom(std::vector<int32_t> ids) {
        ValueList items;
        for (int32_t id : ids) items.push_back(Value(id));
        host->setRoomUserProfileIds(std::make_shared<ArrayCollection>(std::move(items)));
    }
    // The id goes to the end of the room's collection, so any sorted position seen later is the
    // mediator's work.
    void enter(int32_t id) { host->roomUserProfileIds()->addItem(Value(id)); }
    void leave(int32_t id) {
        auto ids = host->roomUserProfileIds();
        // Stops after the first match, as the indexes shift on removal. An id that is not in the
        // room changes nothing.
        for (std::size_t i = 0; i < ids->length(); ++i)
            if (platform::toInt32(ids->getItemAt(i)) == id) {
                ids->removeItemAt(i);
                return;
            }
    }
    void know(uint32_t id, const char* name) { host->updateBaseProfileInfo(compact(id, name)); }
    // The new collection replaces all earlier privileges, leaving KICK as the single one.
    void grantKick() {
        auto privileges = std::make_shared<ArrayCollection>();
        privileges->addItem(Value(std::static_pointer_cast<Object>(std::make_shared<Privilege>(Text("KICK")))));
        record->setPrivileges(privileges);
    }
    kalvo::testing::SearchService search;
    // Must stay declared above the three recorders: members are initialized in declaration order,
    // and each recorder takes this log.
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<kalvo::testing::RecordingMember<IGuiManager>> gui =
        std::make_shared<kalvo::testing::RecordingMember<IGuiManager>>("GuiManager", calls);
    std::shared_ptr<kalvo::testing::RecordingMember<IUserTaskManager>> tasks =
        std::make_shared<kalvo::testing::RecordingMember<IUserTaskManager>>("UserTaskManager", calls);
    std::shared_ptr<kalvo::testing::RecordingMember<IAnalytics>> analytics =
        std::make_shared<kalvo::testing::RecordingMember<IAnalytics>>("Analytics", calls);
    // Created with the fixture but not started, so a test can put another mediator here before it
    // calls startFriends.
    std::shared_ptr<FriendsMediator> mediator = std::make_shared<FriendsMediator>();
    // Empty until startFriends has run.
    std::shared_ptr<IContextFacade> friendsFacade;
};

}  // namespace kalvo::friendstest
