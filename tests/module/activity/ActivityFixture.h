/*
 * Builds a signed-on client for the activity stream tests, with recorders in place of the server
 * and of the managers the stream calls. Remote calls are kept with their arguments until a test
 * answers or fails them by hand, and manager calls are written into the client's log. Profile
 * reads can be held back: a pending id throws ItemPendingError until arrive() answers the readers.
 * The static helpers make entries and pages whose times descend from kNow, so the expected order
 * follows from the ids.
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
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/activityStream/ActivityMessagingData.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/ContextFacade.h"
#include "support/RecordingPostOffice.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::activitytest {

constexpr int32_t kOwnId = 1001;
constexpr int32_t kOtherId = 1002;
constexpr int32_t kThirdId = 1003;
// The test clock's wall time (2020-01-01): server entries are older than the placeholders, which the
// stream dates a year ahead.
constexpr double kNow = 1577836800000.0;

// "com.kalvo::ProfileManager": the profiles the test put in; the ids in `pending` are still on
// their way, and arrive() lets every waiting reader go on.
class ProfileCache : public ControllerMediator, public Recording<IProfileHost> {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // An id that is neither pending nor added gives null at once, so a test can tell an unknown
    // profile from one still loading.
    std::shared_ptr<IBaseProfileInfo> getBaseProfileInfo(int32_t id, bool, bool) override {
        if (pending.contains(id)) wait();
        auto it = profiles.find(id);
        return it == profiles.end() ? nullptr : it->second;
    }
    // A room id that isn't pending yields a new description, so rooms need no setup; id "7" is
    // named "Room 7".
    std::shared_ptr<BaseRoomDescription> getBaseRoomDescription(Text roomId, bool) override {
        if (pendingRooms.contains(roomId.str())) wait();
        auto room = std::make_shared<BaseRoomDescription>();
        room->setIsrn(roomId);
        room->setName(Text("Room " + roomId.str()));
        return room;
    }
    void add(int32_t id, const char* name, int32_t pictureVersion = 3) {
        auto profile = std::make_shared<BaseProfileInfo>();
        profile->setProfileId(static_cast<uint32_t>(id));
        profile->setName(Text(name));
        profile->setPictureVersion(pictureVersion);
        // Replaces an earlier profile with the same id; readers that already hold the old one keep
        // it.
        profiles[id] = profile;
    }
    void arrive() {
        // The pending ids are cleared before the responders run, because a responder that reads
        // again would otherwise throw once more.
        pending.clear();
        pendingRooms.clear();
        // Moved out first, so that a reader that has to wait again adds to a fresh list and not to
        // the one being walked.
        auto waiting = std::move(waits);
        for (const auto& state : waiting)
            for (const auto& responder : state->responders) responder->result(Value());
    }

    std::map<int32_t, std::shared_ptr<BaseProfileInfo>> profiles;
    std::set<int32_t> pending;
    std::set<std::string> pendingRooms;

private:
    // The state is kept here as well as in the exception, so a reader can add its responder to it
    // after catching and arrive() still finds it.
    [[noreturn]] void wait() {
        auto state = std::make_shared<platform::PendingState>();
        waits.push_back(state);
        throw ItemPendingError(state);
    }
    std::vector<std::shared_ptr<platform::PendingState>> waits;
};

class OwnUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return kOwnId; }
    Text name() override { return Text("Ann"); }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    // Made together with the user but without an id; the fixture's constructor sets that before
    // the client gets the user.
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// The own stream's model as the post office names it.
class OwnStream : public ActivityMessagingData {
public:
    Text getProxyName() const override { return Text("MessagingData"); }
};

template <class I>
using Recorder = testing::RecordingMember<I>;

// A client signed on as Ann (1001), with the contexts the stream's members reach: remote calls
// recorded, a profile cache the test fills, and recording GUI, error and billing managers that
// write into the client's log.
class ActivityTest : public ::testing::Test {
protected:
    // The body runs after all members below are built, so the user and the recorders exist when
    // the client is given them.
    ActivityTest() {
        user->own->setProfileId(static_cast<uint32_t>(kOwnId));
        client.rpc<NotificationService, ShopService, EmailService>()
            .user(user)
            .context(contexts::ProfileManager, profiles)
            .shell()
            .context(contexts::ErrorManager, errors)
            .context(contexts::Billing, billing);
        profiles->add(kOwnId, "Ann");
        profiles->add(kOtherId, "Bob");
        profiles->add(kThirdId, "<b>Cy</b>");
    }

    // The calls of one operation, in order.
    std::vector<testing::RecordingRPCManager::Call> callsOf(const std::string& operation) const {
        // Holds copies, so a result stays usable after the recorder's list is cleared or grows.
        std::vector<testing::RecordingRPCManager::Call> out;
        for (const auto& c : client.rpcCalls().calls)
            if (c.operation == operation) out.push_back(c);
        return out;
    }
    static void answer(const testing::RecordingRPCManager::Call& call, Value result) {
        testing::ClientUnderTest::answer(call, std::move(result));
    }
    static void fail(const testing::RecordingRPCManager::Call& call, const char* code) {
        testing::ClientUnderTest::fail(call, code);
    }

    static std::shared_ptr<ActivityEnvelope> entry(const std::string& id, double timestamp,
                                                   std::shared_ptr<Object> content, bool published = true) {
        auto e = std::make_shared<ActivityEnvelope>();
        e->setId(Text(id));
        e->setTimestamp(timestamp);
        e->setContent(Value(std::move(content)));
        e->setIsPublished(published);
        return e;
    }
    // Sets the author alone; the id and the time belong to the envelope around it.
    static std::shared_ptr<CommentActivity> comment(int32_t author) {
        auto c = std::make_shared<CommentActivity>();
        c->setUser(author);
        return c;
    }
    // n published comments by author, the first the newest, ids "<prefix>1" ...
    static std::shared_ptr<platform::ArrayCollection> page(int n, const std::string& prefix = "e",
                                                           int32_t author = kOtherId) {
        // Entry i is i seconds older than kNow: page(50) runs from e1 at kNow - 1000 to e50 at
        // kNow - 50000, so e50 is the oldest.
        auto list = std::make_shared<platform::ArrayCollection>();
        for (int i = 1; i <= n; ++i)
            list->addItem(Value(std::static_pointer_cast<Object>(
                entry(prefix + std::to_string(i), kNow - 1000.0 * i, comment(author)))));
        return list;
    }
    static std::vector<std::string> idsOf(const DictionaryCollection& list) {
        // Entries that aren't envelopes are skipped, while placeholders such as the comment box
        // are envelopes and show up with their ids.
        std::vector<std::string> ids;
        for (const Value& v : list.items())
            if (auto e = v.as<ActivityEnvelope>()) ids.push_back(e->id().str());
        return ids;
    }

    testing::ClientUnderTest client{5};
    // Bound to the client's log, so it must be declared after the client and before the recorders
    // that take it.
    const std::shared_ptr<CallLog>& log = client.log();
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::shared_ptr<ProfileCache> profiles = std::make_shared<ProfileCache>();
    std::shared_ptr<Recorder<IErrorManager>> errors =
        std::make_shared<Recorder<IErrorManager>>("ErrorManagerMediator", log);
    std::shared_ptr<Recorder<IBilling>> billing = std::make_shared<Recorder<IBilling>>("Billing", log);
};

}  // namespace kalvo::activitytest
