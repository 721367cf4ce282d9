/*
 * Drives the click-counter manager through whole click sequences against recording collaborators
 * and a hand-advanced event loop. A click reaches the manager through its context stub, the
 * manager opens a bubble and sends room-service calls, and a test then answers or fails those
 * calls and raises events on the bubble's content. Outcomes are read from three logs: the bubble
 * manager's, the gui's, and the client's, which errors, billing, tasks, buying and analytics
 * share. Order matters throughout: the object must be placed before properties or a context are
 * given to it, a click must precede an answer, and most choices are raised after the lock answer.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/profile/ProfileHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/WorldServicesFixture.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/persistence/mav/MAVBubbleContent.h"
#include "module/world2/persistence/mav/MAVClickMediator.h"
#include "module/world2/persistence/mav/MAVManager.h"
#include "module/world2/persistence/mav/MAVModalDialogBase.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/client/RecordingMember.h"
#include "uikit/bubbles/IBubble.h"

namespace kalvo::worldservices {
namespace {

// A bubble the recording bubble manager hands out.
class TestBubble : public platform::EventDispatcher, public IBubble {
public:
    // The bubble has no container and its dispose does nothing; a test learns of closing through
    // the "bubbleClosed" event and the bubble manager's log.
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return closeable_; }
    void setCloseable(bool v) override { closeable_ = v; }
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    void dispose() override {}

private:
    bool closeable_ = false;
    Value content_;
};

// "com.kalvo::BubbleManager": shows bubbles as a list and closes them as the real one does
// ("bubbleClosed" on removal, a time-out on the loop).
class Bubbles : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("BubbleManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // Logs the position, then " picture" if an image was given, then " closeable". A click-counter
    // bubble, with position "auto", no image and a close button, therefore logs "create auto
    // closeable", which the tests compare exactly.
    std::shared_ptr<IBubble> createBubble(DisplayObjectContainerPtr, Text position, Value content, Value image,
                                          bool closeable, std::shared_ptr<Array>, bool,
                                          std::shared_ptr<IProduct>) override {
        auto bubble = std::make_shared<TestBubble>();
        bubble->setBubbleContent(content);
        bubble->setCloseable(closeable);
        log.push_back("create " + position.str() + (image.isNull() ? "" : " picture") +
                      (closeable ? " closeable" : ""));
        shown.push_back(bubble);
        return bubble;
    }
    void addTimoutBubble(int32_t seconds, DisplayObjectContainerPtr, std::shared_ptr<IBubble> bubble) override {
        log.push_back("timeout " + std::to_string(seconds));
        // The timer holds the bubble weakly, so a pending time-out does not prolong its life. If
        // the bubble is gone when the timer fires, the callback does nothing.
        std::weak_ptr<IBubble> weak = bubble;
        auto& loop = EventLoop::current();
        // The loop counts in milliseconds: a time-out of 5 becomes 5000, which is why tests
        // advance by 4999 and then by 1.
        timers.push_back(loop.setTimeout(seconds * 1000, [this, weak] {
            if (auto b = weak.lock()) removeBubble(b);
        }));
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override {
        auto it = std::find(shown.begin(), shown.end(), bubble);
        // A bubble that was already removed is ignored, so a time-out firing after an explicit
        // close neither logs a second "remove" nor raises "bubbleClosed" twice.
        if (it == shown.end()) return;
        // Erasing comes before the dispatch so that a listener which calls back into removeBubble
        // finds nothing and returns. The by-value parameter keeps the bubble alive until the event
        // has been delivered.
        shown.erase(it);
        log.push_back("remove");
        if (auto* d = dynamic_cast<platform::EventDispatcher*>(bubble.get()))
            d->dispatchEvent(std::make_shared<Event>(Text("bubbleClosed")));
    }

    std::vector<std::string> log;
    std::vector<std::shared_ptr<IBubble>> shown;
    std::vector<Subscription> timers;
};

// The buy dialog: the log names the product's sku (a product prints as "[object IProduct]").
class BuyDialog : public testing::RecordingMember<IGenericBuyDialog> {
public:
    explicit BuyDialog(std::shared_ptr<CallLog> log) : RecordingMember("Neighbour", std::move(log)) {}
    void buySku(Text sku, std::shared_ptr<IProduct> product) override {
        // Writes the sku argument followed by the product's own sku, or "none" for a null product,
        // so an entry shows both that the product was passed and which one it was.
        recorded().append("buySku " + sku.str() + (product ? " " + product->sku().str() : std::string(" none")));
    }
};

// The signed-on user, with two values the manager's behaviour depends on: domain 3, which must
// turn up in the product lookup, and a debug flag that tests can flip while a call is pending.
class MavUser : public OwnUser {
public:
    int32_t currentDomain() override { return 3; }
    bool hasPrivilege(Text privilege) override { return debug && privilege == Text("SHOW_DEBUG_INFO"); }
    bool debug = false;
};

// The view mediator of an object context: its view is the object's display.
class ObjectView : public Mediator {
public:
    explicit ObjectView(Value view) : Mediator(std::move(view)) {}
    Text getMediatorName() const override { return Text("Mediator"); }
    void initialize() override {}
    void dispose() override {}
};

// The click-counter manager for user 4711 (level 10, 5 coins) with a click-counter object: goal
// 10, counter 3, sku "MAVSKU" on line item 42, in container "C" as object "O" of the room of user
// 12 ("0-12-0", Dozwelf), unless a test sets another room.
class MAVManagerTest : public WorldServicesTest {
protected:
    MAVManagerTest() {
        // The constructor signs the user on before it creates the profile host, then fills the
        // profile cache. Users 4711 and 12 are therefore known from the start; other ids count as
        // still loading until a test supplies their profile.
        signOn(mavUser);
        // The stage size feeds the dialog centring, which the acceleration test recomputes from
        // 1000 and 700.
        gui->recorded().answer("stageWidth", Value(1000.0));
        gui->recorded().answer("stageHeight", Value(700.0));
        mavUser->coins = 5;
        profiles = ProfileHost::create(services, stage);
        profiles->updateBaseProfileInfo(baseProfile(4711, "Smalla", 10));
        profiles->updateBaseProfileInfo(baseProfile(12, "Dozwelf", 3));
        client.context(contexts::BubbleManager, bubbles);
        // Errors, billing, the task manager, the buy dialog and analytics record into the client's log.
        client
            .context(contexts::ErrorManager,
                     std::make_shared<testing::RecordingMember<IErrorManager>>("Neighbour", client.log()))
            .context(contexts::Billing, std::make_shared<testing::RecordingMember<IBilling>>("Neighbour", client.log()))
            .context(contexts::UserTaskManager,
                     std::make_shared<testing::RecordingMember<IUserTaskManager>>("Neighbour", client.log()))
            .context(contexts::Inventory, std::make_shared<BuyDialog>(client.log()))
            .context(contexts::Analytics,
                     std::make_shared<testing::RecordingMember<IAnalytics>>("Neighbour", client.log()));
        client.context(contexts::MAVManager, manager);
        placeIn("0-12-0");
    }

    // Can also be called in the middle of a test to switch to another user, as the pending-profile
    // test does.
    void signOn(std::shared_ptr<IUserData> user) { client.userHost().setUser(std::move(user)); }
    // The error manager's entry for a text shown at that level.
    static std::string errorShown(int level, const std::string& text) {
        // Only the level and the text vary; the rest spells out the remaining arguments as the
        // recorder prints them. Entries are compared as whole strings, so the double space before
        // the last null matters.
        return "showErrorText " + std::to_string(level) + " " + text + " null true null  null";
    }
    static std::shared_ptr<BaseProfileInfo> baseProfile(uint32_t id, const char* name, int32_t level) {
        auto p = std::make_shared<BaseProfileInfo>();
        p->setProfileId(id);
        p->setName(Text(name));
        p->setLevel(level);
        return p;
    }

    // Puts the object into a room with that id, with fresh properties and transients.
    void placeIn(const std::string& isrn) {
        // Room, container and object are all replaced, while the view stays the same. Properties
        // and contexts given to the previous object do not carry over, so setProperty and
        // giveObjectAContext have to come after this call.
        room = std::make_shared<World2Room>();
        room->setIsrn(Text(isrn));
        container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text("C"));
        auto info = std::make_shared<InventoryInfo>();
        info->setSku(Text("MAVSKU"));
        info->setLineItemId(42);
        container->setInventoryInfo(info);
        // The parent chain from object to container to room is what lets a request be addressed:
        // the room's id appears in the destination, and "C" and "O" in the property path and key.
        container->setParent(room);
        object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text("O"));
        object->setPtype(Text("MAVOneCounter"));
        object->setParent(container);
        auto properties = std::make_shared<Object>();
        // A goal of 10 with a counter of 3 leaves the object unfinished, so by default a click
        // leads to the lock request. Tests reach the finished state by setting the counter to 10
        // or 11.
        properties->set(Text("mavCounterMaxVal"), Value(10));
        properties->set(Text("mavTriggerName"), Value(Text("triggerMav")));
        object->setProperties(properties);
        auto transients = std::make_shared<Object>();
        transients->set(Text("counter"), Value(3));
        object->setTransients(transients);
    }
    void setProperty(const char* name, Value v) { object->properties()->set(Text(name), std::move(v)); }

    // Goes through the context's stub like any other caller, and exceptions from the manager come
    // back the same way, which the pending-profile test relies on.
    void click() { IMAVManager::Stub(Contexts::get(contexts::MAVManager)).mavClicked(object, view); }
    // Looks the bubble up by its view. Null means that no bubble is open for the view, so tests
    // use it to detect closing.
    std::shared_ptr<MAVBubbleContent> content() const { return manager->contentAt(view.get()); }
    // Answers the last lock request.
    void answerLock(double offset) {
        auto asked = callsOf("getMAVPropertyInfo");
        // A fatal assertion in a void helper leaves the helper, not the test, so the calling test
        // carries on after a failure here. The same holds for raise.
        ASSERT_FALSE(asked.empty());
        auto info = std::make_shared<Object>();
        info->set(Text("propertyId"), Value(77));
        // The offset is in milliseconds: 0 means the lock is open, and a positive value is the
        // time left until the next action.
        info->set(Text("lockExpirationOffset"), Value(offset));
        answer(*asked.back(), Value(info));
    }
    void raise(const char* type) {
        ASSERT_TRUE(content());
        // The shared pointer returned by content() lives until the end of this statement, so the
        // content survives the dispatch even when handling the event closes the bubble and the
        // manager forgets it.
        content()->dispatchEvent(std::make_shared<Event>(Text(type)));
    }
    std::shared_ptr<PropertyUpdateCommand> lastCommand() {
        auto sent = callsOf("updateProperty");
        // Null when no update has been sent yet, so callers assert the result before they use it.
        return sent.empty() ? nullptr : sent.back()->args.at(0).as<PropertyUpdateCommand>();
    }
    // The object gets a context of its own with its view and the member that hands its clicks on.
    std::shared_ptr<IContextFacade> giveObjectAContext() {
        // Tests delete the context by this same name. The view mediator and the click member live
        // in it together, which is how a click on the view, or one raised on the context itself,
        // gets to the manager.
        auto context = client.facade().createContext(Text("com.kalvo.world2::ObjectO"), Text(), {object},
                                                     {std::make_shared<ObjectView>(Value(view)), clicks});
        object->setFacade(context);
        return context;
    }

    std::shared_ptr<MavUser> mavUser = std::make_shared<MavUser>();
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> profiles;
    std::shared_ptr<Bubbles> bubbles = std::make_shared<Bubbles>();
    std::shared_ptr<MAVManager> manager = std::make_shared<MAVManager>();
    std::shared_ptr<MAVClickMediator> clicks = std::make_shared<MAVClickMediator>();
    // These three are null until the constructor's placeIn call and are replaced by each later
    // one.
    std::shared_ptr<World2Room> room;
    std::shared_ptr<World2ObjectContainerImpl> container;
    std::shared_ptr<World2PersistableObjectImpl> object;
    // One view serves every object a test places, and bubbles are looked up by it, so a bubble
    // left open stays attached to the view even after placeIn.
    std::shared_ptr<platform::Sprite> view = std::make_shared<platform::Sprite>();
};

// Walks through the full visitor sequence: the bubble opens in its loading state, the lock answer
// moves it on, the chosen action sends an increment, and the answer to that completes the task.
TEST_F(MAVManagerTest, AVisitorsClickAsksForTheLockAndAnOpenLockOffersTheActions) {
    click();
    ASSERT_TRUE(content());
    // The state stays empty until the lock answer arrives; the bubble is on screen before the
    // server has replied.
    EXPECT_EQ(content()->currentState().str(), "") << "loading";
    EXPECT_EQ(content()->model(), object);
    EXPECT_TRUE(content()->allowAccelerationDisplay()) << "level 10";
    EXPECT_FALSE(content()->isOwnRoom());
    EXPECT_EQ(bubbles->log, std::vector<std::string>{"create auto closeable"});
    auto asked = callsOf("getMAVPropertyInfo");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->destination, "RoomService(0-12-0)");
    EXPECT_EQ(asked[0]->args.at(0).asText(), std::string_view("children.C"));
    // The key is relative to the container named by the first argument, so together they lead to
    // the counter of object "O" inside "C".
    EXPECT_EQ(asked[0]->args.at(1).asText(), std::string_view("children.O.transients.counter"));
    auto lookup = callsOf("getProductBySkuIfAssignedInDomain");
    ASSERT_EQ(lookup.size(), 1u);
    EXPECT_EQ(platform::toInt32(lookup[0]->args.at(0)), 3) << "the user's current domain";
    EXPECT_EQ(lookup[0]->args.at(1).asText(), std::string_view("MAVSKU"));
    EXPECT_FALSE(content()->isObjectBuyable());

    // A second click while the bubble is open does nothing.
    click();
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 1u);
    EXPECT_EQ(bubbles->shown.size(), 1u);

    answerLock(0);
    EXPECT_EQ(content()->currentState().str(), "chooseActionState");
    // The five-second time-out is started by the lock answer and not by opening the bubble, so a
    // slow reply does not use up the visitor's time to choose.
    EXPECT_EQ(bubbles->log.back(), "timeout 5");
    // The id from the lock answer is written into the object's transients.
    EXPECT_EQ(platform::toInt32(object->transients()->get("propertyId")), 77);

    raise(MAVBubbleContent::DO_STANDARD_ACTION);
    auto command = lastCommand();
    ASSERT_TRUE(command);
    EXPECT_EQ(callsOf("updateProperty")[0]->destination, "RoomService(0-12-0)");
    EXPECT_EQ(command->command().str(), "increment");
    EXPECT_EQ(command->key().str(), "children.O.transients.counter");
    EXPECT_EQ(command->path().str(), "children.C");
    EXPECT_EQ(command->isrn().str(), "0-12-0");
    // The argument list must be present but empty; a null list would fail here.
    ASSERT_TRUE(command->args());
    EXPECT_EQ(command->args()->length(), 0u);
    EXPECT_EQ(content(), nullptr) << "closed and forgotten";
    EXPECT_EQ(bubbles->log.back(), "remove");

    // Code 0 completes the object's task trigger; other codes change nothing.
    answer(*callsOf("updateProperty")[0], Value(1));
    EXPECT_TRUE(client.log()->entries().empty());
    answer(*callsOf("updateProperty")[0], Value(0));
    EXPECT_EQ(client.log()->entries(), std::vector<std::string>{"taskCompleted triggerMav"});

    // A visitor's action is not repeated; a new click asks again.
    client.loop().advance(6000);
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 1u);
    click();
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 2u);
}

TEST_F(MAVManagerTest, AHeldLockTellsWhenTheNextActionIsPossibleAndTheBubbleClosesAfterFiveSeconds) {
    const struct {
        double offset;
        const char* hours;
        const char* minutes;
    } cases[] = {
        {3660000, "1", "01"}, {30000, "0", "01"},   {600000, "0", "10"},    {59999, "0", "01"},
        {60000, "0", "01"},   {7500000, "2", "05"}, {86340000, "23", "59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const auto [hours, minutes] = MAVManager::nextTimeToDevelop(c.offset);
        EXPECT_EQ(hours.str(), c.hours);
        EXPECT_EQ(minutes.str(), c.minutes);
    }

    click();
    answerLock(3660000);
    ASSERT_TRUE(content());
    EXPECT_EQ(content()->currentState().str(), "actionCompleteState");
    EXPECT_EQ(content()->nextTimeHours().str(), "1");
    EXPECT_EQ(content()->nextTimeMinutes().str(), "01");
    // Only the invitation is offered: a standard action raised now sends nothing.
    raise(MAVBubbleContent::DO_STANDARD_ACTION);
    raise(MAVBubbleContent::ACCELERATE);
    EXPECT_TRUE(callsOf("updateProperty").empty());
    // No dialog was added either, so the acceleration event was ignored just like the standard
    // action, and the bubble is still open.
    EXPECT_TRUE(gui->shown.empty());
    ASSERT_TRUE(content());

    client.loop().advance(4999);
    EXPECT_TRUE(content());
    client.loop().advance(1);
    EXPECT_EQ(content(), nullptr) << "closed by its time-out and forgotten";
    click();
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 2u);
}

TEST_F(MAVManagerTest, AFailedLockRequestClosesTheBubbleWithADebugText) {
    click();
    fail(*callsOf("getMAVPropertyInfo")[0], "Call.Failed");
    EXPECT_EQ(content(), nullptr);
    // This entry is recorded although the user lacks the debug privilege; the manager passes level
    // 500 texts on without checking it, unlike the failed product lookup.
    EXPECT_EQ(client.log()->entries(), std::vector<std::string>{errorShown(500, "getMAVPropertyInfoFault")});
    EXPECT_EQ(bubbles->log.back(), "remove");
}

// A goal counts as missing when it is absent, empty or 0. A cost is demanded only once an
// acceleration name is set. Several missing names are joined by a comma without a space, the goal
// first.
TEST_F(MAVManagerTest, MissingObligatoryPropertiesShowOnlyADebugText) {
    const struct {
        const char* name;
        Value max;
        bool accelName;
        bool accelCost;
        const char* text;
    } cases[] = {
        {"no goal", Value(), false, false, "following obligatory attributes are missing mavCounterMaxVal"},
        {"empty goal", Value(Text("")), false, false, "following obligatory attributes are missing mavCounterMaxVal"},
        {"goal 0", Value(0), false, false, "following obligatory attributes are missing mavCounterMaxVal"},
        {"acceleration without cost", Value(10), true, false,
         "following obligatory attributes are missing mavAccelCost"},
        {"both", Value(0), true, false, "following obligatory attributes are missing mavCounterMaxVal,mavAccelCost"},
        {"acceleration with cost", Value(10), true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh properties keep one case's acceleration settings out of the next.
        placeIn("0-12-0");
        client.log()->clear();
        // An undefined goal stands for a property that is absent altogether, so the whole property
        // object is swapped for an empty one instead of storing an undefined value under the name.
        if (c.max.isUndefined())
            object->setProperties(std::make_shared<Object>());
        else
            setProperty("mavCounterMaxVal", c.max);
        if (c.accelName) setProperty("mavAccelName", Value(Text("Faster")));
        if (c.accelCost) setProperty("mavAccelCost", Value(20));
        // The list of shown bubbles carries over between cases, so growth is measured rather than
        // size. The one case that opens a bubble stands last, because that bubble stays open on
        // the shared view.
        const std::size_t before = bubbles->shown.size();
        click();
        if (c.text) {
            EXPECT_EQ(client.log()->entries(), std::vector<std::string>{errorShown(500, c.text)});
            EXPECT_EQ(bubbles->shown.size(), before);
        } else {
            EXPECT_TRUE(client.log()->entries().empty());
            EXPECT_EQ(bubbles->shown.size(), before + 1);
        }
    }
}

// A room id counts as own when it has three parts, the first is exactly "0" and the second equals
// the profile id as a whole. So "0-12-0" is not a room of user 1, "00-1-0" and the two-part "0-1"
// fail, and the third part may differ, as in "0-1-3".
TEST_F(MAVManagerTest, OwnRoomIsTheRoomOfTheOwnProfileId) {
    const struct {
        const char* isrn;
        int32_t id;
        bool own;
    } cases[] = {
        {"0-1-0", 1, true}, {"0-12-0", 1, false}, {"0-1-3", 1, true},   {"1-1-0", 1, false},
        {"0-1", 1, false},  {"0-12-0", 12, true}, {"00-1-0", 1, false}, {"", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MAVManager::isOwnRoom(c.isrn, c.id), c.own) << c.isrn << " " << c.id;
}

TEST_F(MAVManagerTest, AnOwnerOnlyObjectServesOnlyItsOwnerAndNeverCompletesForHim) {
    setProperty("ownerOnly", Value(Text("1")));
    click();
    EXPECT_TRUE(bubbles->log.empty()) << "nothing for a visitor";
    // Not even the product lookup goes out: the owner check comes before any request.
    EXPECT_TRUE(rpc->calls.empty());
    EXPECT_TRUE(client.log()->entries().empty());

    placeIn("0-4711-0");
    setProperty("ownerOnly", Value(Text("1")));
    // With a context in place a repeated click would have somewhere to arrive, so the unchanged
    // request count below shows that none was raised.
    giveObjectAContext();
    click();
    ASSERT_TRUE(content());
    EXPECT_TRUE(content()->isOwnRoom());
    answerLock(0);
    raise(MAVBubbleContent::DO_STANDARD_ACTION);
    EXPECT_EQ(callsOf("updateProperty").size(), 1u);
    client.loop().advance(6000);
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 1u) << "no repeated click on an owner-only object";

    // At the goal the owner gets no bubble either.
    object->transients()->set(Text("counter"), Value(10));
    click();
    EXPECT_EQ(content(), nullptr);
}

// The repeat is raised on the object's context, and the click member there hands it back to the
// manager. It therefore needs giveObjectAContext, and it runs the whole click again, lock request
// included.
TEST_F(MAVManagerTest, TheOwnersActionIsRepeatedOnTheObjectsContextFiveSecondsLater) {
    placeIn("0-4711-0");
    giveObjectAContext();
    click();
    answerLock(0);
    raise(MAVBubbleContent::DO_STANDARD_ACTION);
    EXPECT_EQ(content(), nullptr);
    client.loop().advance(4999);
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 1u);
    client.loop().advance(1);
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 2u) << "the repeated click asks for the lock again";
    ASSERT_TRUE(content());
    EXPECT_EQ(content()->currentState().str(), "");

    // Once the object's context is gone a waiting repeat does nothing.
    answerLock(0);
    raise(MAVBubbleContent::DO_STANDARD_ACTION);
    // The context is removed while the second repeat is still waiting; the request count staying
    // at 2 after six seconds shows that the timer found nothing to raise the click on.
    client.facade().deleteContext(Text("com.kalvo.world2::ObjectO"));
    client.loop().advance(6000);
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 2u);
}

TEST_F(MAVManagerTest, AClickWhileTheOwnProfileLoadsIsRepeatedWhenItArrives) {
    giveObjectAContext();
    // A user whose compact profile the cache does not hold yet.
    struct Fresh : MavUser {
        int32_t profileId() override { return 4799; }
    };
    signOn(std::make_shared<Fresh>());

    // The manager raises the pending error to its caller and shows nothing.
    EXPECT_THROW(click(), ItemPendingError);
    EXPECT_TRUE(bubbles->log.empty());
    EXPECT_TRUE(callsOf("getMAVPropertyInfo").empty());

    // Through the object's member the click waits for the profile and then counts, once.
    view->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_TRUE(bubbles->log.empty());
    profiles->updateBaseProfileInfo(baseProfile(4799, "Fresh", 2));
    ASSERT_TRUE(content());
    EXPECT_FALSE(content()->allowAccelerationDisplay()) << "level 2";
    EXPECT_EQ(bubbles->log, std::vector<std::string>{"create auto closeable"});
    EXPECT_EQ(callsOf("getMAVPropertyInfo").size(), 1u);
}

TEST_F(MAVManagerTest, AtTheGoalTheBubbleNamesTheRoomsOwnerAndOffersTheProductWhenSoldHere) {
    object->transients()->set(Text("counter"), Value(10));
    click();
    ASSERT_TRUE(content());
    EXPECT_EQ(content()->currentState().str(), "objectCompleteState");
    EXPECT_EQ(content()->mavObjectOwner().str(), "Dozwelf");
    // A finished object has no action left to lock, so no lock request is sent; the product lookup
    // is still made.
    EXPECT_TRUE(callsOf("getMAVPropertyInfo").empty());
    EXPECT_FALSE(content()->isObjectBuyable());

    auto product = std::make_shared<Product>();
    product->setSku(Text("MAVSKU"));
    // The cast to Object makes the value hold the product as a general object, the way the other
    // answers are built.
    answer(*callsOf("getProductBySkuIfAssignedInDomain")[0], Value(std::static_pointer_cast<Object>(product)));
    EXPECT_TRUE(content()->isObjectBuyable());
    EXPECT_EQ(content()->product(), product);
    // Ten seconds is twice the time-out that the other states get.
    client.loop().advance(10000);
    ASSERT_TRUE(content()) << "an object-complete bubble has no time-out";

    raise(MAVBubbleContent::REBUY_OBJECT);
    // The first sku is the one passed as text, the second belongs to the product from the lookup
    // answer.
    EXPECT_EQ(client.log()->entries(), std::vector<std::string>{"buySku MAVSKU MAVSKU"});
    EXPECT_EQ(content(), nullptr);
}

TEST_F(MAVManagerTest, TheOwnersNameFollowsWhenItsProfileArrivesAndAFailedLookupWarnsOnlyDebugUsers) {
    placeIn("0-5555-0");
    // One past the goal of 10: a counter that overshoots still counts as finished.
    object->transients()->set(Text("counter"), Value(11));
    click();
    ASSERT_TRUE(content());
    EXPECT_EQ(content()->mavObjectOwner(), Text()) << "still loading";
    profiles->updateBaseProfileInfo(baseProfile(5555, "Latecomer", 4));
    EXPECT_EQ(content()->mavObjectOwner().str(), "Latecomer");

    fail(*callsOf("getProductBySkuIfAssignedInDomain")[0], "Call.Failed");
    EXPECT_TRUE(client.log()->entries().empty()) << "nothing for users without debug information";
    EXPECT_FALSE(content()->isObjectBuyable());
    // The lookup failed once without the privilege and fails again with it. Both failures belong
    // to the same click, so the privilege is read when the failure arrives and not when the object
    // was clicked.
    mavUser->debug = true;
    fail(*callsOf("getProductBySkuIfAssignedInDomain")[0], "Call.Failed");
    EXPECT_EQ(client.log()->entries(), std::vector<std::string>{errorShown(10, "skuLookupFault in MAVManager")});
    ASSERT_TRUE(content()) << "the bubble stays";
}

TEST_F(MAVManagerTest, AccelerationAsksInACentredDialogAndWithoutEnoughCoinsOpensBillingInstead) {
    setProperty("mavAccelName", Value(Text("Faster")));
    setProperty("mavAccelCost", Value(20));
    click();
    answerLock(0);
    raise(MAVBubbleContent::ACCELERATE);
    EXPECT_EQ(content(), nullptr);
    auto dialog = std::dynamic_pointer_cast<AccelerateModalDialog>(manager->lastDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->model(), object);
    EXPECT_EQ(gui->log, std::vector<std::string>{"add at bottom AccelerateModalDialog"});
    EXPECT_DOUBLE_EQ(dialog->x(), (1000 - dialog->width()) / 2);
    // Vertically the dialog is centred in the stage height less 100: a dialog 200 high would sit
    // at (700 - 200 - 100) / 2 = 200.
    EXPECT_DOUBLE_EQ(dialog->y(), (700 - dialog->height() - 100) / 2);

    // 5 coins for a price of 20: the billing screen, and nothing is sent.
    dialog->confirm();
    EXPECT_EQ(client.log()->entries(), std::vector<std::string>{"showBillingScreen null null"});
    EXPECT_TRUE(callsOf("updateProperty").empty());
    EXPECT_EQ(gui->log.back(), "remove AccelerateModalDialog");
    dialog->confirm();
    EXPECT_EQ(client.log()->entries().size(), 1u) << "the dialog's answer counts once";

    // Without the billing feature nothing opens.
    features::disable(features::billing);
    // The earlier bubble closed when its dialog opened, so a new click starts over with a new lock
    // request and a new dialog.
    click();
    answerLock(0);
    raise(MAVBubbleContent::ACCELERATE);
    std::dynamic_pointer_cast<AccelerateModalDialog>(manager->lastDialog())->confirm();
    EXPECT_EQ(client.log()->entries().size(), 1u);
    EXPECT_TRUE(callsOf("updateProperty").empty());

    // With enough coins the acceleration is sent.
    mavUser->coins = 20;
    click();
    answerLock(0);
    raise(MAVBubbleContent::ACCELERATE);
    std::dynamic_pointer_cast<AccelerateModalDialog>(manager->lastDialog())->confirm();
    ASSERT_TRUE(lastCommand());
    EXPECT_EQ(lastCommand()->command().str(), "accelerate");
    EXPECT_EQ(lastCommand()->key().str(), "children.O.transients.counter");
}

TEST_F(MAVManagerTest, AnInvitationOpensTheDialogOfTheEdition) {
    click();
    answerLock(0);
    raise(MAVBubbleContent::VIRALITY);
    EXPECT_TRUE(std::dynamic_pointer_cast<ViralityStandardModalDialog>(manager->lastDialog()));
    EXPECT_EQ(content(), nullptr);
    EXPECT_EQ(gui->log.back(), "add at bottom ViralityStandardModalDialog");

    features::disable(features::featureInviteToKalvo);
    click();
    // A held lock of ten minutes this time, where the first half used an open one: the invitation
    // is available in both states.
    answerLock(600000);
    raise(MAVBubbleContent::VIRALITY);
    EXPECT_TRUE(std::dynamic_pointer_cast<ViralityPartnerModalDialog>(manager->lastDialog()));
    EXPECT_EQ(gui->log.back(), "add at bottom ViralityPartnerModalDialog");
}

TEST_F(MAVManagerTest, ADisposedManagerAndAnotherObjectTypeShowNothing) {
    auto context = giveObjectAContext();
    object->setPtype(Text("OneCounter"));
    view->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_TRUE(bubbles->log.empty()) << "the member hands on only click-counter objects";
    object->setPtype(Text("MAVOneCounter"));
    context->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    EXPECT_EQ(bubbles->log.size(), 1u) << "a click raised on the context counts as well";

    client.facade().deleteContext(contexts::MAVManager);
    placeIn("0-12-0");
    // Called on the manager directly because its context has just been deleted. The new sprite
    // matters: the bubble on the shared view is still open and would by itself keep a second one
    // from appearing.
    manager->mavClicked(object, std::make_shared<platform::Sprite>());
    EXPECT_EQ(bubbles->log.size(), 1u);
}

}  // namespace
}  // namespace kalvo::worldservices
