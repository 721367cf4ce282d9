/*
 * Drives World2RoomImpl through saving and furnishing an own room, and checks what reaches the
 * room, shop and repository test services, the GUI and the world bus. The enter() helper builds a
 * room and puts it in its context together with the view and editor; commitChanges() then works in
 * timed steps, which saveUntil() moves on by advancing the loop's clock while it lets service
 * answers come in. The recording mediators, the services and the server log keep their entries
 * across the rows of a table-driven test, so tests clear them or take a mark first. A row that
 * enters a room ends with leave(), in most cases after settle(), before the next row opens a
 * context of the same name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/content/References.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/room/RoomMessages.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "domain/services/RoomService.gen.h"
#include "module/world2/avatar/AvatarClientClasses.gen.h"
#include "module/world2/avatar/World2AvatarImpl.h"
#include "module/world2/avatar/World2PetAvatarImplImpl.h"
#include "module/world2/hlo/controller/HomeValueRewardClickMediator.h"
#include "module/world2/objects/ObjectsClientClasses.gen.h"
#include "module/world2/objects/World2MicrophoneObjectImpl.h"
#include "module/world2/objects/World2ObjectComponentImpl.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/persistence/PersistenceClientClasses.gen.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "module/world2/room/RoomClientClasses.gen.h"
#include "module/world2/room/RoomViewMembers.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "module/world2/room/view/RoomSaveReminder.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/Validator.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Context.h"
#include "runtime/context/ContextManager.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/RPCTestFixture.h"
#include "support/ui/Named.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/ShopService.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

using testing::WorldCall;
using testing::WorldReply;

// The three constants describe one room and have to change together: the middle part of the isrn
// is kOwner, and the base path repeats owner and room number. Expected values such as the tag
// R0-42-1 or the uri resource:/Users/42/Rooms/1/Thumb are spelled out in the tests and depend on
// them as well.
constexpr const char* kIsrn = "0-42-1";
constexpr int32_t kOwner = 42;
constexpr const char* kBasePath = "/Users/42/Rooms/1";

// --- members of the contexts the save reaches

class RecordingGui : public testing::LambdaMediator, public Recording<IGuiManager> {
public:
    RecordingGui() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    void blockGui() override { calls.push_back("block"); }
    void unblockGui() override { calls.push_back("unblock"); }
    // The text is joined to the word with a blank, so an empty status is recorded as "status "
    // with the blank at its end. Tests that expect the status to be taken back compare with
    // exactly that string.
    void setRoomStatus(Text status, Value) override { calls.push_back("status " + status.str()); }
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("addWindow");
        windows.push_back(window);
    }
    void removeWindow(std::shared_ptr<KalvoWindow>, bool) override { calls.push_back("removeWindow"); }
    void moveWindowIfCloseButtonHidden(std::shared_ptr<KalvoWindow>) override { calls.push_back("moveWindow"); }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        calls.push_back("addModal");
        dialogs.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject>) override { calls.push_back("removeModal"); }
    // Compares whole entries, so a status has to be asked for with its text, as in "status
    // saving". It says nothing about order or number; tests that care compare the list itself, its
    // last entry or a count.
    bool has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
    std::vector<std::string> calls;
    std::vector<std::shared_ptr<KalvoWindow>> windows;
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> dialogs;
};

// The room view: draws a red room of 1000 x 700 pixels through the renderer, or cannot be drawn.
class TestRoomView : public testing::LambdaMediator, public IRoomSnapShots {
public:
    // The drawing has the 1000 x 700 size that enter() gives the room, so a snapshot taken over
    // the room's area is filled with red.
    TestRoomView() : LambdaMediator(Text(IRoomSnapShots::MEDIATOR_NAME), {}) {
        room_->graphics().beginFill(0xCC2020);
        room_->graphics().drawRect(0, 0, 1000, 700);
        room_->graphics().endFill();
    }
    std::shared_ptr<platform::BitmapData> takeSnapShot(double scale, int width, int height) override {
        if (!drawable) return nullptr;
        // The size is cut down to whole pixels, so a scale of 0.2786 on a width of 1000 gives 278.
        // The background's red is 0x55 (85) against the room's 0xCC (204); the pixel check allows
        // 16 for JPEG loss, so a picture in which the room was not drawn fails it.
        auto picture = std::make_shared<platform::BitmapData>(static_cast<int>(width * scale),
                                                              static_cast<int>(height * scale), false, 0xFF557799);
        // The drawing is scaled by the same factor as the bitmap. Without the matrix a small
        // picture would show just the top left corner of the room at full size.
        platform::Matrix m;
        m.scale(scale, scale);
        picture->draw(*room_, m);
        return picture;
    }
    std::shared_ptr<ByteArray> takeSnapShotJPG(double scale, int width, int height) override {
        auto picture = takeSnapShot(scale, width, height);
        // An undrawable view gives null here as well, and leaves before the counter goes up, so
        // jpegs counts pictures that were encoded and not the requests for them.
        if (!picture) return nullptr;
        ++jpegs;
        return std::make_shared<ByteArray>(platform::JpegCodec::encode(*picture, IRoomSnapShots::JPEG_QUALITY));
    }
    bool drawable = true;
    int jpegs = 0;

private:
    std::shared_ptr<platform::Sprite> room_ = std::make_shared<platform::Sprite>();
};

// Counts how often the editor is told to empty its trash: the tests expect one call after a
// deletion that succeeds, even if it took two requests, and none after one that fails.
class RoomEditor : public testing::LambdaMediator, public IRoomEditorTrash {
public:
    RoomEditor() : LambdaMediator(Text(IRoomEditorTrash::MEDIATOR_NAME), {}) {}
    void removeAllTrashItems() override { ++emptied; }
    int emptied = 0;
};

// The world bus: the room changes asked for.
class RecordingWorld : public testing::LambdaMediator, public Recording<IWorldController> {
public:
    RecordingWorld() : LambdaMediator(Text("World"), {&IWorldController::desc}) {}
    // Turns the flags that are set into words in a fixed order, so one string compare covers the
    // room and four flags: "0-42-1 ignoreWalkLock forceCycle fromController" means that
    // sendNoLeave was false. The last parameter is not recorded.
    void requestRoomChange(Text roomId, bool ignoreWalkLock, bool forceCycle, bool sendNoLeave,
                           bool sendLeaveFromController, bool) override {
        changes.push_back(roomId.str() + (ignoreWalkLock ? " ignoreWalkLock" : "") + (forceCycle ? " forceCycle" : "") +
                          (sendNoLeave ? " sendNoLeave" : "") + (sendLeaveFromController ? " fromController" : ""));
    }
    // Notes the room id first, then hands the avatar on to the room if one is set, so that a pet
    // placed through this interface turns up in the room's own avatar list. The room pointer here
    // is an owning one: a test that needs the room destroyed has to reset it too.
    void addAvatar(Text roomId, std::shared_ptr<IWorldBaseAvatar> avatar) override {
        added.push_back(roomId.str());
        if (auto pet = std::dynamic_pointer_cast<WorldBaseAvatar>(avatar); pet && room) room->addAvatar(pet);
    }
    std::vector<std::string> changes;
    std::vector<std::string> added;
    std::shared_ptr<World2RoomImpl> room;
};

// The signed-in user is the room's owner and is in the room that enter() builds. The cycle message
// is expected to carry this profile id as its sender. The profile is a public member so that a
// test can set the followed pet before the save and read it back afterwards.
class OwnUser : public Recording<IUserData> {
public:
    int32_t profileId() override { return kOwner; }
    Text currentRoom() override { return Text(kIsrn); }
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    std::shared_ptr<MyProfileInfo> profile_ = std::make_shared<MyProfileInfo>();
};

// One mediator answers for both user interfaces, so host and controller calls meet in the same
// object and share its user and its counter of online state updates.
class UserContext : public testing::LambdaMediator, public Recording<IUserHost>, public Recording<IUserController> {
public:
    UserContext() : LambdaMediator(Text("User"), {&IUserHost::desc, &IUserController::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user; }
    void updateOnlineState() override { ++onlineStates; }
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    int onlineStates = 0;
};

// A persistable object that declares an update of one property whenever it has one.
class UpdatedObject : public World2PersistableObjectImpl {
public:
    // Path and key are built from the uid at the time of the call, so the uid must be set before
    // the save: uid A gives the path children.A and the key children.A.transients.status. The key
    // is what the test finds in the update, and it tells which object declared it.
    std::shared_ptr<ArrayCollection> getUpdatePropertyDeclarations() override {
        auto list = std::make_shared<ArrayCollection>();
        auto d = std::make_shared<UpdatePropertyDeclaration>();
        d->setPath(Text("children." + uid().str()));
        d->setKey(Text("children." + uid().str() + ".transients.status"));
        d->setValue(Value(Text("ENABLED")));
        list->addItem(Value(std::static_pointer_cast<Object>(d)));
        return list;
    }
};

// The panel's check of a field that fails.
class RefusingValidator : public platform::Validator {
public:
    RefusingValidator() : Validator(std::make_shared<platform::UIComponent>(), Text("text")) {}

protected:
    // Ignores the value and reports one error, so a form with this validator fails whatever name
    // it holds. The refusal therefore does not depend on the length of the name the test sets.
    std::vector<platform::ValidationResult> doValidation(const Value&) const override {
        return {platform::ValidationResult{true, Text(), Text(), Text("too long")}};
    }
};

std::shared_ptr<P2D> at(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// Null for sku or uri leaves that field unset, which is how a test makes an item that is known by
// its sku alone. The object list is created empty because tests add to it directly. The position
// of 100, 200 is part of the microphone test's expected sums.
std::shared_ptr<World2ObjectContainerImpl> container(const char* uid, int32_t lineItem, const char* sku,
                                                     const char* uri = "object:/Catalog/Furniture/Sofa") {
    auto c = std::make_shared<World2ObjectContainerImpl>();
    c->setUid(Text(uid));
    c->setAttitude(Text("SE"));
    c->setPosition(at(100, 200));
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setLineItemId(lineItem);
    if (sku) info->setSku(Text(sku));
    if (uri) info->setUri(Text(uri));
    c->setInventoryInfo(info);
    c->setObjects(std::make_shared<ArrayCollection>());
    return c;
}

std::shared_ptr<LineItemMoveInfo> moved(const char* sku, const char* isrn, int32_t lineItem) {
    auto m = std::make_shared<LineItemMoveInfo>();
    m->setSku(Text(sku));
    m->setIsrn(Text(isrn));
    m->setLineItemId(lineItem);
    return m;
}

// Own user rooms saved against the test world: the room context with its view, editor and
// model, the GUI manager, the world bus and the user.
class RoomSavingTest : public rpctest::RPCManagerTest {
protected:
    RoomSavingTest() : shop(world), rooms(world), repository(world, "s1.kalvo.test") {
        // Type bridges, texts, class aliases and the UserImage strategy are registered ahead of
        // start(), and the GUI, bus, world and user contexts follow after it. Keep additions to
        // the right side of that call.
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        auto toolbar = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("toolbar"));
        // The commit fault test compares the shown messages with these strings, this one for
        // IllegalState.IllegalObjectProperties and corruptedRoom for IllegalArgument.RoomNotFound.
        // A changed wording has to be changed there too. For the pet limit just the number of
        // messages is checked.
        toolbar->set(Text("illegalObjectProperties"), Value(Text("Some objects cannot be saved like this.")));
        platform::ResourceManager::getInstance().addResourceBundle(toolbar);
        auto worldTexts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("world"));
        worldTexts->set(Text("corruptedRoom"), Value(Text("The room could not be saved.")));
        worldTexts->set(Text("petLimitReached"), Value(Text("This room has all the pets it can hold.")));
        platform::ResourceManager::getInstance().addResourceBundle(worldTexts);
        ObjectsClientClasses::registerClientClasses(runtime.classes());
        AvatarClientClasses::registerClientClasses(runtime.classes());
        RoomClientClasses::registerClientClasses(runtime.classes());
        PersistenceClientClasses::registerClientClasses(runtime.classes());
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
        auto& classes = runtime.classes();
        classes.registerAlias(Product::ALIAS, ProductImpl::classInfoStatic());
        classes.registerAlias(World2ObjectContainer::ALIAS, World2ObjectContainerImpl::classInfoStatic());
        // The room-bound service with its real stub, so changePet is sent.
        classes.registerClass(RoomService::classInfoStatic());
        start();
        client.context(contexts::GuiManager, gui);
        // Bus and world controller are two recorders of the same class. Room changes are checked
        // on the bus; added pets are checked on the world controller, and enter() gives the room
        // to that one alone.
        client.context(contexts::WorldBus, bus);
        client.context(contexts::World, worldController);
        client.context(contexts::User, user);
    }
    // The loader is a static of the room class and would outlive the test. The test that sets it
    // captures local variables by reference, so a loader left in place could be called by a later
    // test after those variables are gone.
    ~RoomSavingTest() override { World2RoomImpl::setFallBackPictureLoader(nullptr); }

    // An own room with the given containers, in its context; it was saved before unless version "0".
    std::shared_ptr<World2RoomImpl> enter(std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers,
                                          const char* version = "3") {
        // Each call makes a new room but keeps the view, editor, recorders and services. Their
        // counts therefore run on from row to row unless a test resets them. Settings such as
        // hasChanges or the form belong to the new room and have to be made after this call.
        room = std::make_shared<World2RoomImpl>();
        room->setIsrn(Text(kIsrn));
        room->setUserIsOwner(true);
        room->setW(1000);
        room->setH(700);
        auto list = std::make_shared<ArrayCollection>();
        for (const auto& c : containers) list->addItem(Value(std::static_pointer_cast<Object>(c)));
        room->setObjects(list);
        room->setBackgrounds(std::make_shared<ArrayCollection>());
        auto info = std::make_shared<RoomInfo>();
        // The same sku goes into the room info and, further down, into the inventory info. The
        // tests expect it back as the update's sku and as the last part of the template picture's
        // uri, resource:/RoomTemplates/Preview/UR_Room_Beton_dark.
        info->setSku(Text("UR_Room_Beton_dark"));
        info->setVersion(Text(version));
        info->setRoomBasePath(Text(kBasePath));
        room->setRoomInfo(info);
        auto roomInfo = std::make_shared<InventoryInfoImpl>();
        roomInfo->setSku(Text("UR_Room_Beton_dark"));
        room->setInventoryInfo(roomInfo);
        worldController->room = room;
        // The room joins its context fully described, after objects, room info and inventory info
        // are set. The context's name is the WorldRoom prefix followed by the isrn, and leave()
        // builds the same name to delete it.
        roomFacade =
            facade->createContext(Text(std::string(contexts::WorldRoom) + kIsrn), Text(), {room}, {view, editor});
        subs.push_back(
            roomFacade->addEventListener(Text("hideVideoContent"), [this](Event&) { video.push_back("hide"); }));
        subs.push_back(
            roomFacade->addEventListener(Text("showVideoContent"), [this](Event&) { video.push_back("show"); }));
        // Takes the part of the message channel: it keeps the message and answers the responder on
        // the spot, so the room's next step follows within the same dispatch. The message is kept
        // before the answer is chosen, which is why a refused one is found in cycles too.
        subs.push_back(roomFacade->addEventListener(Text(RoomMessages::SEND_MESSAGE), [this](Event& e) {
            auto& event = static_cast<KalvoVMDataEvent&>(e);
            cycles.push_back(event.data.as<platform::AsyncMessage>());
            // An event without a responder is still recorded but gets no answer, since there is
            // nobody to give it to.
            if (!event.responder) return;
            if (cycleFault)
                event.responder->fault(Value(std::make_shared<platform::Fault>(Text("NotInRoom"), Text("gone"))));
            else
                event.responder->result(Value(true));
        }));
        return room;
    }
    // Deletes the context and drops the facade, but not the model: room and worldController->room
    // still own it. A test can go on asking the model afterwards, and one that wants it destroyed
    // must reset both pointers as well.
    void leave() {
        facade->deleteContext(Text(std::string(contexts::WorldRoom) + kIsrn));
        roomFacade.reset();
    }
    // Runs the save's steps (50 ms apart) until the condition holds.
    bool saveUntil(const std::function<bool()>& until) {
        // The condition is tested before the clock moves, so one that already holds costs no time.
        // Otherwise up to 200 rounds each advance one save step and then give the loop a short
        // while to take in answers, 200 x 50 = 10000 ms of clock in all. The condition runs many
        // times, once more for the return value, and so must have no side effects.
        for (int i = 0; i < 200 && !until(); ++i) {
            loop->advance(World2RoomImpl::SAVE_STEP_MS);
            loop->runUntil(until, 20);
        }
        return until();
    }
    // The number counts from the start of the test and not from the row, so tests with several
    // rows pass the count they read before plus one. More updates than asked for also satisfy it;
    // where the exact number matters, the test compares the size itself.
    bool committed(std::size_t n) {
        return saveUntil([&] { return rooms.userRoomUpdates().size() >= n; });
    }
    // The short texts of the server log entries made since the mark.
    std::vector<std::string> loggedSince(std::size_t mark) const {
        // The log is one for the whole process and may hold entries of earlier tests, so the mark
        // is an index into its pending list. This works as long as the list only grows between the
        // mark and the read.
        std::vector<std::string> out;
        const auto& records = ServerLog::instance().pending();
        for (std::size_t i = mark; i < records.size(); ++i) out.push_back(records[i].shortMessage.str());
        return out;
    }
    std::size_t logMark() const { return ServerLog::instance().pending().size(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& [level, text] : errors->texts) out.push_back(text);
        return out;
    }
    // Waits until no transfer is active and then runs the loop a little longer with a condition
    // that does not come true, so that callbacks already queued are carried out. Checks that
    // something did not happen mean more after this call. The ASSERT leaves just this helper on
    // failure; the test itself goes on.
    void settle() {
        ASSERT_TRUE(wait([&] { return HttpClient::of(runtime).activeTransfers() == 0; }));
        loop->runUntil([] { return false; }, 50);
    }

    testing::ShopService shop;
    testing::RoomManagementService rooms;
    testing::RepositoryService repository;
    std::shared_ptr<RecordingGui> gui = std::make_shared<RecordingGui>();
    std::shared_ptr<RecordingWorld> bus = std::make_shared<RecordingWorld>();
    std::shared_ptr<RecordingWorld> worldController = std::make_shared<RecordingWorld>();
    std::shared_ptr<UserContext> user = std::make_shared<UserContext>();
    std::shared_ptr<TestRoomView> view = std::make_shared<TestRoomView>();
    std::shared_ptr<RoomEditor> editor = std::make_shared<RoomEditor>();
    std::shared_ptr<World2RoomImpl> room;
    std::shared_ptr<IContextFacade> roomFacade;
    std::vector<std::string> video;
    std::vector<std::shared_ptr<platform::AsyncMessage>> cycles;
    // Stays as it was last set, and the listener reads it when a message arrives, not when enter()
    // is called. The cycle test sets it anew for each row.
    bool cycleFault = false;
    std::vector<Subscription> subs;
};

// All containers share one sku and differ in uid and line item: three of them are C0 to C2 with
// the line items 100 to 102. A test of moved items can thus tell whether the room removed an item
// by line item or by product.
std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers(int n) {
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> out;
    for (int i = 0; i < n; ++i) {
        const std::string uid = "C" + std::to_string(i);
        out.push_back(container(uid.c_str(), 100 + i, "UR_SOFA"));
    }
    return out;
}

std::shared_ptr<platform::BitmapData> decode(const std::vector<uint8_t>& bytes) {
    return platform::ImageDecoder::decode(std::span<const uint8_t>(bytes.data(), bytes.size()));
}

// --- saving

TEST_F(RoomSavingTest, AFullSaveScoresTheRoomAndSendsTwoDecodablePicturesTakenWhileVideoIsHidden) {
    struct Row {
        int containers;
        int64_t score;
    };
    // The rows stand on both sides of each step of the score: 2 containers give 0, 3 and 5 give 1,
    // and 6 give 2. That fits one point for every three full containers, rounded down.
    for (const Row& row : {Row{2, 0}, Row{3, 1}, Row{5, 1}, Row{6, 2}}) {
        SCOPED_TRACE(std::to_string(row.containers) + " containers");
        const std::size_t before = rooms.userRoomUpdates().size();
        // The listeners of all rows write to the same list. Without clearing it, the check of the
        // first entry would look at the first row's "hide" again.
        video.clear();
        enter(containers(row.containers));
        room->commitChanges();
        ASSERT_TRUE(committed(before + 1));
        const auto update = rooms.userRoomUpdates().back();
        EXPECT_EQ(update.score, row.score);
        EXPECT_EQ(update.isrn, kIsrn);
        EXPECT_EQ(update.sku, "UR_Room_Beton_dark");
        EXPECT_TRUE(update.hasRoomTemplate);
        EXPECT_EQ(update.templateLineItems.size(), static_cast<std::size_t>(row.containers));
        // Each picture is taken between a hide and a show.
        ASSERT_GE(video.size(), 2u);
        EXPECT_EQ(video.front(), "hide");
        EXPECT_EQ(video.back(), "show");
        // The order is part of the check: the small picture comes first and the preview second.
        // Other tests rely on it as well, for example when they expect the uploaded picture of a
        // frame at index 2.
        ASSERT_EQ(update.resources.size(), 2u);
        const struct {
            const char* uri;
            const char* name;
            int width, height;
        } pictures[] = {{"resource:/Users/42/Rooms/1/Thumb", "thumb.jpg", 278, 180},
                        {"resource:/Users/42/Rooms/1/Preview", "preview.jpg", 800, 600}};
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& r = update.resources[i];
            EXPECT_EQ(r.uri, pictures[i].uri);
            EXPECT_EQ(r.name, pictures[i].name);
            EXPECT_TRUE(r.allowUpdate);
            EXPECT_FALSE(r.managed);
            auto picture = decode(r.data);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width(), pictures[i].width);
            EXPECT_EQ(picture->height(), pictures[i].height);
            // The room's red, not the background colour of the snapshot.
            EXPECT_NEAR(static_cast<int>(picture->getPixel(10, 10) >> 16 & 0xFF), 0xCC, 16);
        }
        // Read as soon as the service has the update and before settle() lets the remaining work
        // run, so it says that sending alone does not drop the changes. It does not pin down the
        // state after the save.
        EXPECT_TRUE(room->hasChanges());
        EXPECT_TRUE(gui->has("status saving"));
        settle();
        leave();
    }
}

TEST_F(RoomSavingTest, ARenamedRoomSavedBeforeCommitsTheFormAloneOtherwiseTheFullSaveRuns) {
    struct Row {
        const char* what;
        const char* version;
        bool hasChanges;
        bool formOnly;
    };
    // The short save needs both a room with a stored version and no change besides the form. The
    // second row breaks the first condition with version "0", the third breaks the other with
    // hasChanges, and both must then send pictures and template.
    const Row rows[] = {
        {"saved before, only renamed", "3", false, true},
        {"never saved", "0", false, false},
        {"furnished too", "3", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = rooms.userRoomUpdates().size();
        enter(containers(1), row.version);
        room->setHasChanges(row.hasChanges);
        auto form = std::make_shared<UserRoomUpdateForm>();
        // Values given to initForm() are the starting point and do not count as changes: the
        // description is set here, yet it is missing from changedProperties below. The setName()
        // that follows is what marks the name, so the two calls cannot be swapped.
        form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text("UR_Room_Beton_dark"), 0,
                       Text("Old name"), Text("A room"), nullptr);
        form->setName(Text("New name"));
        room->setUserRoomForm(form);
        gui->calls.clear();
        room->commitChanges();
        ASSERT_TRUE(committed(before + 1));
        const auto update = rooms.userRoomUpdates().back();
        EXPECT_EQ(update.name, "New name");
        EXPECT_TRUE(gui->has("status saving"));
        if (row.formOnly) {
            // The name was set by the test before the save, and the isrn is added at the commit,
            // so the list also shows that the save extends the given form and adds nothing else to
            // it.
            EXPECT_EQ(update.changedProperties, (std::vector<std::string>{"name", "isrn"}));
            EXPECT_TRUE(update.resources.empty());
            EXPECT_FALSE(update.hasRoomTemplate);
            EXPECT_EQ(view->jpegs, 0);
        } else {
            // Every field in the order it was first set.
            EXPECT_EQ(update.changedProperties, (std::vector<std::string>{"name", "score", "isrn", "sku", "microphones",
                                                                          "resources", "roomTemplate"}));
            EXPECT_EQ(update.resources.size(), 2u);
        }
        // The view is shared by the rows. Setting its count back keeps the expected 0 of the
        // form-only row independent of where that row stands in the table.
        view->jpegs = 0;
        settle();
        leave();
    }
}

TEST_F(RoomSavingTest, AFormThatDoesNotValidateOrAnInvalidRoomSendsNothing) {
    enter(containers(1));
    auto form = std::make_shared<UserRoomUpdateForm>();
    form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text(), 0, Text("n"), Text("d"), nullptr);
    form->setName(Text("a name much longer than twenty-four characters"));
    form->setValidators({{std::make_shared<RefusingValidator>(), Text("name")}});
    room->setUserRoomForm(form);
    room->commitChanges();

    // Invalidly placed containers: the not-valid dialog, once.
    room->setUserRoomForm(nullptr);
    room->pendingObjectCollection()->addItem(Value(std::static_pointer_cast<Object>(container("MOVE", 9, "X"))));
    room->commitChanges();
    // The second commit comes while the dialog is still open. It must find the open one and not
    // add another, which is why the calls are counted and not just looked up.
    room->commitChanges();
    EXPECT_EQ(std::count(gui->calls.begin(), gui->calls.end(), "addWindow"), 1);
    EXPECT_TRUE(gui->has("moveWindow"));
    ASSERT_TRUE(room->roomNotValidDialog());
    // The close event has to do two things: the model forgets the dialog, so a later commit can
    // show a new one, and the GUI manager is asked to remove the window.
    room->roomNotValidDialog()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_FALSE(room->roomNotValidDialog());
    EXPECT_TRUE(gui->has("removeWindow"));

    // There is no update to wait for, so the clock is moved by a fixed six steps, giving a save
    // that had started by mistake the time to show itself before the counts are read.
    for (int i = 0; i < 6; ++i) loop->advance(World2RoomImpl::SAVE_STEP_MS);
    settle();
    EXPECT_TRUE(rooms.userRoomUpdates().empty());
    EXPECT_FALSE(gui->has("status saving"));
}

TEST_F(RoomSavingTest, ASuppressedRoomStatusNeverShowsSaving) {
    enter(containers(2));
    // The second argument holds back the status. The commit itself must still arrive, otherwise
    // the missing status would prove nothing.
    room->commitChanges(false, true);
    ASSERT_TRUE(committed(1));
    EXPECT_FALSE(gui->has("status saving"));
    settle();
}

TEST_F(RoomSavingTest, AViewThatCannotBeDrawnSavesTheTemplatePictureForBothOrEndsTheSaveCleanly) {
    std::vector<std::string> asked;
    // The size of 300 x 200 differs from the usual 278 x 180 and 800 x 600, so the sizes checked
    // below show that both pictures are the template's and were not scaled.
    auto templatePicture = std::make_shared<platform::BitmapData>(300, 200, false, 0xFF2040CC);
    World2RoomImpl::setFallBackPictureLoader([&](Text uri, auto done) {
        asked.push_back(uri.str());
        done(templatePicture);
    });
    view->drawable = false;
    enter(containers(1));
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    // One address in the list means that the template picture was loaded once and used for the
    // thumb and the preview alike.
    EXPECT_EQ(asked, std::vector<std::string>{"resource:/RoomTemplates/Preview/UR_Room_Beton_dark"});
    const auto update = rooms.userRoomUpdates().back();
    ASSERT_EQ(update.resources.size(), 2u);
    for (const auto& r : update.resources) {
        auto picture = decode(r.data);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 300);
        EXPECT_EQ(picture->height(), 200);
    }
    settle();
    leave();

    // A template picture that does not load: nothing sent, the changes kept, video shown.
    World2RoomImpl::setFallBackPictureLoader([](Text, auto done) { done(nullptr); });
    enter(containers(1));
    room->setHasChanges(true);
    video.clear();
    gui->calls.clear();
    room->commitChanges();
    // Nothing will be sent, so the test cannot wait for a commit. It moves the clock by six steps
    // and then checks that the number of updates is still the 1 from the first half.
    for (int i = 0; i < 6; ++i) loop->advance(World2RoomImpl::SAVE_STEP_MS);
    loop->runUntil([] { return false; }, 30);
    EXPECT_EQ(rooms.userRoomUpdates().size(), 1u);
    EXPECT_TRUE(room->hasChanges());
    // A save that ends without sending must also take back its own state: it no longer counts as
    // saving, and the video that was hidden for the pictures is shown again.
    EXPECT_FALSE(room->saving());
    EXPECT_EQ(video.back(), "show");
}

TEST_F(RoomSavingTest, OnlyObjectsTheShopPlacesInThisRoomDeclareTheirUpdates) {
    auto inRoom = container("H5", 5, "FI_WELL");
    auto elsewhere = container("H6", 6, "FI_WELL");
    // Both objects are marked as updated and would declare the same kind of property. The place
    // the shop gives for their line items is all that sets them apart, so a declaration from B
    // would mean that the place was not looked at.
    for (auto& [c, uid] : {std::pair{inRoom, "A"}, std::pair{elsewhere, "B"}}) {
        auto object = std::make_shared<UpdatedObject>();
        object->setUid(Text(uid));
        object->setHasUpdatedProperty(true);
        c->objects()->addItem(Value(std::static_pointer_cast<Object>(object)));
    }
    // The tags set here are in lower case while the request names R0-42-1, so the item with
    // r0-42-1 has to be taken as being in this room whatever the case of the letter. Line item 6
    // carries another room's tag.
    shop.setLineItemTag(5, "r0-42-1");
    shop.setLineItemTag(6, "r0-99-1");
    enter({inRoom, elsewhere});
    room->initialize();
    ASSERT_TRUE(room->persistenceUtil());
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    using Asked = testing::ShopService::AskedLineItem;
    // The room asks for both line items under its own tag; the choice between them is made from
    // the answer and not before the question.
    EXPECT_EQ(shop.lineItemIdRequests().back(), (std::vector<Asked>{{"R0-42-1", 5}, {"R0-42-1", 6}}));
    const auto update = rooms.userRoomUpdates().back();
    EXPECT_TRUE(update.hasPropertyDeclarations);
    EXPECT_EQ(update.propertyUpdates, std::vector<std::string>{"children.A.transients.status"});
    settle();
}

TEST_F(RoomSavingTest, ANewPictureOfAFrameIsUploadedAtTheSaveAndDeclaredUnderItsStoredName) {
    auto frameContainer = container("H5", 5, "UR_FRAME");
    auto frame = std::make_shared<World2UserImageObjectImpl>();
    frame->initDefaults();
    frame->setUid(Text("F1"));
    auto chosen = std::make_shared<ResourceRefImpl>(Text(ResourceRefImpl::CREATIONURI));
    auto bytes = std::make_shared<ByteArray>();
    // Four bytes are enough because the upload is compared byte by byte and not decoded: what the
    // editor attached has to arrive unchanged.
    for (int b : {0x89, 0x50, 0x4E, 0x47}) bytes->writeByte(b);  // "\x89PNG"
    chosen->setAttachmentData(bytes);
    // What the picture editor does with a chosen picture.
    frame->setUserImage(chosen);
    // The mark is set in a call of its own after the picture, as the editor does it. The test then
    // expects both a third resource and a declaration of userImage in the same update.
    frame->markUserImageUpdated();
    frameContainer->objects()->addItem(Value(std::static_pointer_cast<Object>(frame)));
    shop.setLineItemTag(5, "r0-42-1");
    enter({frameContainer});
    room->initialize();
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    const auto update = rooms.userRoomUpdates().back();
    // The path comes from the owner's id filled up to nine digits and split into threes, 42
    // becoming 000/000/042. The file name starts with the container's line item, here 5, so two
    // frames of one owner do not share a name.
    const char* stored = "resource:/User/000/000/042/userImage/5_userImage.png";
    ASSERT_EQ(update.resources.size(), 3u);
    const auto& upload = update.resources[2];
    EXPECT_EQ(upload.uri, stored);
    EXPECT_EQ(upload.name, "userimage.png");
    EXPECT_EQ(upload.data, (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
    EXPECT_TRUE(upload.allowUpdate);
    EXPECT_FALSE(upload.managed);
    EXPECT_EQ(update.propertyUpdates, std::vector<std::string>{"children.F1.userImage"});
    settle();
}

TEST_F(RoomSavingTest, ASuccessfulSaveClearsTheMarksItDeclaredAndAFailedSaveKeepsThem) {
    // The strategy is registered before the counter object is made. The object names it through
    // its ptype, so this text and the strategy have to stay in step.
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<OneCounter>());
    struct Row {
        const char* what;
        bool fails;
        bool markedAfter;
    };
    const Row rows[] = {{"failed", true, true}, {"saved", false, false}};
    // Scripted answers are chosen by the number of the call to the operation, counted over the
    // whole test. Each row makes one updateUserRoom call, so call 1 fails and call 2 gets the
    // usual answer. A further save in a row would shift the rows after it.
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ++number;
        if (row.fails)
            world.script("RoomManagementService", "updateUserRoom", number,
                         WorldReply::failure("IllegalState.Other", "refused"));
        auto counterContainer = container("H5", 5, "UR_COUNTER");
        auto counter = std::make_shared<World2PersistableObjectImpl>();
        counter->setUid(Text("A"));
        counter->setPtype(Text("OneCounter"));
        ActionTextEditor::writeActionText(counter, Text("Ring me"));
        counterContainer->objects()->addItem(Value(std::static_pointer_cast<Object>(counter)));
        shop.setLineItemTag(5, "r0-42-1");
        enter({counterContainer});
        room->initialize();
        room->commitChanges();
        if (row.fails) {
            ASSERT_TRUE(saveUntil([&] { return !room->saving(); }));
            // Kept for the next save, which sends it again.
            EXPECT_EQ(room->persistenceUtil()->propertyDeclarations()->update()->length(), 1u);
        } else {
            ASSERT_TRUE(committed(1));
            EXPECT_EQ(rooms.userRoomUpdates().back().propertyUpdates,
                      std::vector<std::string>{"children.A.transients.text"});
            ASSERT_TRUE(saveUntil([&] { return !room->saving(); }));
        }
        settle();
        // The marks decide whether a property is sent again. They must go after a save that
        // succeeded, or the text would be declared once more, and must stay after a failed one, or
        // the change would be lost. Read after settle(), when the answer has been handled.
        EXPECT_EQ(counter->hasUpdatedProperty(), row.markedAfter);
        EXPECT_EQ(counter->updatedProperties()->length(), row.markedAfter ? 1u : 0u);
        leave();
    }
}

TEST_F(RoomSavingTest, RemovingTheFollowedPetTellsTheRoomServiceBeforeTheCommit) {
    std::vector<std::string> changed;
    // Records the pet's id and adds " following" if the sent changes have isFollowing set to true.
    // A call with fewer arguments or without that member is recorded as the bare id and would then
    // fail the compare, not crash the handler.
    world.setHandler("RoomService", "changePet", [&](const WorldCall& call) {
        auto changes = call.arguments.size() > 1 ? call.arguments[1].asObject() : nullptr;
        const Value* following = changes ? changes->members().find("isFollowing") : nullptr;
        changed.push_back(testing::textOf(call.arguments[0]) +
                          (following && toBoolean(*following) ? " following" : ""));
        return WorldReply::ok();
    });
    // The profile names the same pet that is removed below. This match is what makes the removal
    // concern the followed pet: the room has to report the change, empty the profile's entry and
    // update the online state once.
    user->user->profile_->setFollowingPet(Text("42-7"));
    enter(containers(1));
    room->initialize();
    auto pet = std::make_shared<World2PetAvatarImplImpl>();
    pet->setProfileId(Text("42-7"));
    room->removePetLineItem(pet);
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    ASSERT_TRUE(saveUntil([&] { return !changed.empty(); }));
    EXPECT_EQ(changed, std::vector<std::string>{"42-7 following"});
    EXPECT_TRUE(user->user->profile_->followingPet().empty());
    EXPECT_EQ(user->onlineStates, 1);
    EXPECT_EQ(rooms.userRoomUpdates().back().petRemoves, std::vector<std::string>{"42-7"});
    settle();
}

TEST_F(RoomSavingTest, ItemsKnownBySkuAloneGetTheirProductsAddressBeforeTheCommit) {
    shop.addProduct({.id = 7, .sku = "UR_LAMP", .uri = "object:/Catalog/Furniture/Lamp"});
    enter({container("L1", 11, "UR_LAMP", nullptr), container("L2", 12, "UR_LAMP", nullptr),
           container("S1", 13, "UR_SOFA")});
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    // L1 and L2 lack an address but share a sku, and S1 brings its own. One request has to serve
    // both lamps, and the address has to reach both containers, so the list of uris holds it
    // twice.
    EXPECT_EQ(world.callCount("ShopService", "getProductsBySku"), 1);
    const auto uris = rooms.userRoomUpdates().back().templateUris;
    EXPECT_EQ(std::count(uris.begin(), uris.end(), "object:/Catalog/Furniture/Lamp"), 2);
    settle();
}

TEST_F(RoomSavingTest, ACommitFaultKeepsTheChangesAndShowsWhatTheCodeCallsFor) {
    struct Row {
        const char* code;
        bool formOnly;
        std::vector<std::string> shown;
        std::vector<std::string> logged;
    };
    // The rows differ in what the user sees: the first code shows its own text, the second shows
    // another and also writes a log entry, and the third shows and logs nothing. The third also
    // takes the form-only way, so the fault handling is checked on both kinds of save.
    const Row rows[] = {
        {"IllegalState.IllegalObjectProperties", false, {"Some objects cannot be saved like this."}, {}},
        {"IllegalArgument.RoomNotFound", false, {"The room could not be saved."}, {"Room not found"}},
        {"IllegalState.Other", true, {}, {}},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        world.script("RoomManagementService", "updateUserRoom", ++number, WorldReply::failure(row.code, "refused"));
        errors->texts.clear();
        gui->calls.clear();
        const std::size_t mark = logMark();
        // A new name alone would be saved as a form, so version "0" is what forces the full save
        // in the rows that need it.
        enter(containers(1), row.formOnly ? "3" : "0");
        auto form = std::make_shared<UserRoomUpdateForm>();
        form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text(), 0, Text("n"), Text("d"), nullptr);
        form->setName(Text("Other"));
        room->setUserRoomForm(form);
        room->commitChanges();
        ASSERT_TRUE(saveUntil([&] { return !room->saving(); }));
        settle();
        EXPECT_EQ(texts(), row.shown);
        // After a fault the room must be ready for another try: the changes still count, the room
        // is not set to discard them when it goes, and the last GUI call takes the saving status
        // away.
        EXPECT_TRUE(room->hasChanges());
        EXPECT_FALSE(room->discardOnDispose());
        EXPECT_EQ(gui->calls.back(), "status ");
        EXPECT_EQ(loggedSince(mark), row.logged);
        leave();
    }
}

// --- completion

TEST_F(RoomSavingTest, MovedItemsLeaveTheSavedRoomByLineItemAtMostTwiceAndAreShownTogether) {
    // The first argument is the number of the update whose answer reports the item. Update 1
    // reports 100, so the room saves again without it; update 2 reports 101, so it saves a third
    // time. The answer to update 3 reports 102, but no fourth save follows: 102 stays in the room
    // and is not shown in the window.
    rooms.setMovedItems(1, {{"UR_SOFA", "0-42-2", 100}});
    rooms.setMovedItems(2, {{"UR_SOFA", "0-42-3", 101}});
    rooms.setMovedItems(3, {{"UR_SOFA", "0-42-4", 102}});
    enter(containers(4));
    room->commitChanges();
    ASSERT_TRUE(committed(3));
    ASSERT_TRUE(saveUntil([&] { return room->lineItemMoveInfoWindow() != nullptr; }));
    const auto updates = rooms.userRoomUpdates();
    ASSERT_EQ(updates.size(), 3u);
    // The unmoved containers of the same product stay in the saved room.
    EXPECT_EQ(updates[0].templateLineItems, (std::vector<int32_t>{100, 101, 102, 103}));
    EXPECT_EQ(updates[1].templateLineItems, (std::vector<int32_t>{101, 102, 103}));
    EXPECT_EQ(updates[2].templateLineItems, (std::vector<int32_t>{102, 103}));
    std::vector<int32_t> shown;
    for (const auto& item : room->lineItemMoveInfoWindow()->lineItemMoveInfos())
        shown.push_back(item.as<LineItemMoveInfo>()->lineItemId());
    EXPECT_EQ(shown, (std::vector<int32_t>{100, 101}));
    EXPECT_TRUE(gui->has("addModal"));
    EXPECT_TRUE(cycles.empty());

    // Closing the window: the moved containers are removed after 3000 ms with the GUI blocked.
    gui->calls.clear();
    room->lineItemMoveInfoWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
    EXPECT_EQ(gui->calls, (std::vector<std::string>{"removeModal", "status ", "block"}));
    // The clock stops 1 ms short of the delay, where all four containers must still be there. The
    // one further millisecond below then removes 100 and 101, so the two checks fix the delay
    // exactly.
    loop->advance(World2RoomImpl::HIGHLIGHT_REMOVE_MS - 1);
    EXPECT_EQ(room->objects()->length(), 4u);
    const int jpegsBefore = view->jpegs;
    loop->advance(1);
    std::vector<int32_t> left;
    for (const auto& item : room->objects()->items())
        left.push_back(item.as<World2ObjectContainer>()->inventoryInfo()->lineItemId());
    EXPECT_EQ(left, (std::vector<int32_t>{102, 103}));
    EXPECT_EQ(view->jpegs, jpegsBefore + 2);  // new pictures of the room, stored in its place
    // The cycle message went out and was acknowledged: then the GUI is unblocked.
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(gui->calls.back(), "unblock");
    EXPECT_EQ(bus->changes, std::vector<std::string>{"0-42-1 ignoreWalkLock forceCycle fromController"});
    ASSERT_TRUE(saveUntil([&] { return repository.stores().size() == 1; }));
    // Both pictures in one store request.
    EXPECT_EQ(repository.stores()[0].size(), 2u);
    settle();
}

TEST_F(RoomSavingTest, TheGuiBlockedForTheMovedItemsIsUnblockedWhenTheRoomIsGoneBeforeTheyAreRemoved) {
    rooms.setMovedItems(1, {{"UR_SOFA", "0-42-2", 100}});
    enter(containers(2));
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    ASSERT_TRUE(saveUntil([&] { return room->lineItemMoveInfoWindow() != nullptr; }));
    room->lineItemMoveInfoWindow()->dispatchEvent(std::make_shared<Event>(Text("close")));
    ASSERT_EQ(gui->calls.back(), "block");
    // The context, the test and the world controller hold the room. After all three let go, the
    // weak pointer has to be empty, which shows that the waiting removal does not keep the room
    // alive. Its timer must still run and unblock the GUI, or the user would be left with a
    // blocked screen.
    const std::weak_ptr<World2RoomImpl> gone = room;
    leave();
    room.reset();
    worldController->room.reset();
    ASSERT_TRUE(gone.expired());
    gui->calls.clear();
    loop->advance(World2RoomImpl::HIGHLIGHT_REMOVE_MS);
    EXPECT_EQ(gui->calls, std::vector<std::string>{"unblock"});
    EXPECT_TRUE(cycles.empty());
    settle();
}

TEST_F(RoomSavingTest, TheTrashIsDeletedAndWhatTheShopReportsMovedIsShownWithTheSavesMovedItems) {
    rooms.setMovedItems(1, {{"UR_SOFA", "0-42-2", 100}});
    shop.setDeleteAnswer(1, {{"UR_CHAIR", "0-42-5", 502}});
    enter(containers(2));
    auto trash = std::make_shared<ArrayCollection>();
    for (int32_t id : {501, 502, 503}) {
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setLineItemId(id);
        trash->addItem(Value(std::static_pointer_cast<Object>(info)));
    }
    room->commitChanges(false, false, trash);
    ASSERT_TRUE(committed(2));
    ASSERT_TRUE(
        saveUntil([&] { return room->lineItemMoveInfoWindow() != nullptr && shop.deleteRequests().size() == 2; }));
    using Asked = testing::ShopService::AskedLineItem;
    // The first request asks for all three items. The shop reports 502 as moved to another room,
    // so the second leaves it out and asks for 501 and 503 again.
    EXPECT_EQ(shop.deleteRequests(), (std::vector<std::vector<Asked>>{{{"room", 501}, {"room", 502}, {"room", 503}},
                                                                      {{"room", 501}, {"room", 503}}}));
    std::vector<int32_t> shown;
    for (const auto& item : room->lineItemMoveInfoWindow()->lineItemMoveInfos())
        shown.push_back(item.as<LineItemMoveInfo>()->lineItemId());
    // The item from the trash comes before the one from the save. Both reports are gathered for
    // one window, so the room has to wait for the deletion and the repeated save before it opens
    // it.
    EXPECT_EQ(shown, (std::vector<int32_t>{502, 100}));
    EXPECT_EQ(editor->emptied, 1);
    settle();
}

TEST_F(RoomSavingTest, AFailedTrashDeletionIsShownOnceAndTheSaveGoesOn) {
    world.script("ShopService", "deleteLineItems", 1, WorldReply::failure("Server.Error", "down"));
    enter(containers(1));
    auto trash = std::make_shared<ArrayCollection>();
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setLineItemId(77);
    trash->addItem(Value(std::static_pointer_cast<Object>(info)));
    room->commitChanges(false, false, trash);
    ASSERT_TRUE(committed(1));
    // The cycle message stands at the end of a save, so its arrival shows that the failed deletion
    // did not stop the rest. The editor keeps its trash in that case, and the error is shown a
    // single time.
    ASSERT_TRUE(saveUntil([&] { return !cycles.empty(); }));
    EXPECT_EQ(errors->texts.size(), 1u);
    EXPECT_EQ(editor->emptied, 0);
    EXPECT_EQ(bus->changes.size(), 1u);
    settle();
}

TEST_F(RoomSavingTest, TheCycleMessageReachesTheRoomThenTheInterruptedChangeGoesOnOrTheRoomIsEnteredAgain) {
    struct Row {
        const char* what;
        const char* target;  // the refused change's room; none: saved from the panel
        bool cycleFault;
        bool continued;
    };
    // A change to another room goes on after the save, even if the cycle message was refused.
    // Without a target, or with this very room as the target, the room is entered again through
    // the bus. The two ways exclude each other, so each row also checks that the other one was not
    // taken.
    const Row rows[] = {
        {"from the panel", nullptr, false, false},
        {"leaving for another room", "0-7-1", false, true},
        {"interrupted on the way to the same room", kIsrn, false, false},
        {"cycle message refused", "0-7-1", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cycles.clear();
        bus->changes.clear();
        cycleFault = row.cycleFault;
        const std::size_t mark = logMark();
        const std::size_t before = rooms.userRoomUpdates().size();
        enter(containers(1));
        room->setHasChanges(true);
        std::vector<std::string> continued;
        if (row.target) {
            // The function takes the place of the refused room change and notes the room it is
            // called with. It holds a reference to this row's list, so the room must not call it
            // after the row has ended; settle() and leave() come before that.
            auto replay = std::make_shared<Function>([&](Args args) {
                continued.push_back(args[0].asText().str());
                return Value();
            });
            // Hands the room the refused change and its arguments. The commit below then passes
            // true, which marks the save as one made on the way out, so that the stored change can
            // be replayed afterwards.
            room->showRoomSaveReminder(replay, {Value(Text(row.target))});
        }
        room->commitChanges(row.target != nullptr);
        ASSERT_TRUE(committed(before + 1));
        ASSERT_TRUE(saveUntil([&] { return !cycles.empty(); }));
        auto message = cycles[0];
        EXPECT_EQ(toDisplayText(message->header(RoomMessages::TYPE_HEADER)).str(), "com.kalvo.service.room.cycle");
        auto body = message->body.as<CycleMessage>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->isrn().str(), kIsrn);
        EXPECT_EQ(body->senderId(), kOwner);
        if (row.continued) {
            EXPECT_EQ(continued, std::vector<std::string>{row.target});
            EXPECT_TRUE(bus->changes.empty());
            EXPECT_FALSE(room->hasChanges());
        } else {
            EXPECT_TRUE(continued.empty());
            EXPECT_EQ(bus->changes, std::vector<std::string>{"0-42-1 ignoreWalkLock forceCycle fromController"});
        }
        settle();
        EXPECT_EQ(loggedSince(mark),
                  row.cycleFault ? std::vector<std::string>{"the client tried to send a cycle message to a userroom "
                                                            "but the user is not in the room"}
                                 : std::vector<std::string>{});
        leave();
    }
}

// The not-valid dialog is a window of its own that only the model takes away: a room left
// while it shows takes it along.
TEST_F(RoomSavingTest, LeavingTheRoomClosesTheNotValidDialog) {
    enter(containers(1));
    room->pendingObjectCollection()->addItem(Value(std::static_pointer_cast<Object>(container("MOVE", 9, "X"))));
    room->commitChanges();
    ASSERT_TRUE(room->roomNotValidDialog());
    // Clears the calls made when the dialog was opened, so the removeWindow found below can come
    // from leaving the room and from nothing else.
    gui->calls.clear();
    leave();
    EXPECT_TRUE(gui->has("removeWindow")) << "the dialog stayed on screen";
    settle();
}

// A rename is a change of the form alone: discarding it loads the stored room again, and the
// discarded name is in no later save.
TEST_F(RoomSavingTest, ADiscardedRenameReloadsTheRoomAndIsNotSavedLater) {
    const struct {
        const char* what;
        bool renamed;
    } rows[] = {{"renamed", true}, {"unchanged", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        bus->changes.clear();
        enter(containers(1));
        auto form = std::make_shared<UserRoomUpdateForm>();
        form->initForm(Text(), nullptr, nullptr, nullptr, nullptr, nullptr, Text(), 0, Text("n"), Text("d"), nullptr);
        if (row.renamed) form->setName(Text("discarded"));
        room->setUserRoomForm(form);
        // The room is unfurnished since entering, so a changed form is all there can be to
        // discard. If there is one, the room drops it and asks the bus for a forced cycle; if not,
        // it asks for nothing and keeps the same form object.
        room->discardRoomChanges();
        if (row.renamed) {
            EXPECT_EQ(bus->changes, std::vector<std::string>{"0-42-1 ignoreWalkLock forceCycle fromController"});
            EXPECT_EQ(room->userRoomForm(), nullptr) << "the discarded form would be saved later";
        } else {
            EXPECT_TRUE(bus->changes.empty());
            EXPECT_EQ(room->userRoomForm(), form);
        }
        EXPECT_FALSE(room->hasChanges());
        settle();
        leave();
    }
}

TEST_F(RoomSavingTest, ARoomLeftDuringTheSaveStillDeletesTheTrashButSendsNoCycleMessage) {
    // The service takes the request and records it, but holds back the answer until release() is
    // called with the same name. This opens the gap in which the test can leave the room between
    // the commit and its completion.
    world.script("RoomManagementService", "updateUserRoom", 1, WorldReply::asUsual().held("answer"));
    enter(containers(1));
    auto trash = std::make_shared<ArrayCollection>();
    auto info = std::make_shared<InventoryInfoImpl>();
    info->setLineItemId(88);
    trash->addItem(Value(std::static_pointer_cast<Object>(info)));
    room->commitChanges(false, false, trash);
    ASSERT_TRUE(committed(1));
    leave();
    world.release("answer");
    // The model is still owned by the test after leave(), so the answer can reach it. What
    // concerns the shop is finished, while the steps that need the room's context, the cycle
    // message and the new entry, must not happen.
    ASSERT_TRUE(saveUntil([&] { return shop.deleteRequests().size() == 1; }));
    settle();
    EXPECT_TRUE(cycles.empty());
    EXPECT_TRUE(bus->changes.empty());
}

// --- furnishing

class RoomFurnishingTest : public RoomSavingTest {
protected:
    // A product whose implementation is a component with the default facing SE, or only the
    // facings given, each holding a container with the objects given.
    std::shared_ptr<ProductImpl> product(const char* sku, std::vector<const char*> facings = {}, int objects = 1) {
        auto component = std::make_shared<World2ObjectComponentImpl>();
        // Without facings the component names SE as its default. With facings given it has no
        // default at all, so the room has to pick one from the references by itself.
        if (facings.empty()) {
            component->setDefaultAttitude(std::make_shared<World2Attitudes>(Text("SE")));
            facings = {"SE"};
        }
        auto references = makeObject();
        for (const char* facing : facings) {
            auto data = std::make_shared<World2ObjectContainerImpl>();
            // A position that no test expects: the room has to replace it with the drop point or
            // with a spot near the avatar or the centre.
            data->setPosition(at(5, 5));
            data->setObjects(std::make_shared<ArrayCollection>());
            for (int i = 0; i < objects; ++i) {
                auto object = std::make_shared<World2PersistableObjectImpl>();
                object->setUid(Text("O" + std::to_string(i)));
                data->objects()->addItem(Value(std::static_pointer_cast<Object>(object)));
            }
            auto ref = std::make_shared<ObjectRef>();
            ref->setData(Value(std::static_pointer_cast<Object>(data)));
            references->set(Text(facing), Value(std::static_pointer_cast<Object>(ref)));
        }
        component->setAttitudeReferences(references);
        auto impl = std::make_shared<ObjectRef>();
        impl->setUri(Text(std::string("object:/Catalog/") + sku));
        impl->setData(Value(std::static_pointer_cast<Object>(component)));
        auto p = std::make_shared<ProductImpl>();
        p->setSku(Text(sku));
        p->setProductImpl(impl);
        return p;
    }
    std::shared_ptr<LineItem> lineItem(int32_t id, std::shared_ptr<IProduct> p) {
        auto item = std::make_shared<LineItem>();
        item->setId(id);
        // This is the tag of an item that is not placed. Placing it is expected to send an edit
        // from "room" to "R0-42-1", and taking it out again the reverse.
        item->setTag(Text("room"));
        item->setProduct(std::move(p));
        return item;
    }
    void standOwnAvatar(double x, double y) {
        auto avatar = std::make_shared<World2AvatarImpl>();
        avatar->setType(Text("Avatar"));
        // The profile id equal to kOwner is what makes this the user's own avatar. The furnishing
        // code looks for it to find a spot, and falls back to the room's centre without it.
        avatar->setProfileId(Text(std::to_string(kOwner)));
        avatar->setScreenPosition(at(x, y));
        avatar->setAttitude(std::make_shared<Attitude>());
        room->addAvatar(avatar);
    }
    // The pets come first and the visitors after them, with profile ids that go on counting: 5
    // pets and 1 visitor are 90 to 94 and 95. Different ids matter because the room keeps its
    // avatars by id, and equal ones would make the count of pets too low.
    void addPets(int pets, int visitors) {
        for (int i = 0; i < pets + visitors; ++i) {
            std::shared_ptr<WorldBaseAvatar> a;
            if (i < pets)
                a = std::make_shared<World2PetAvatarImplImpl>();
            else
                a = std::make_shared<World2AvatarImpl>();
            a->setType(Text(i < pets ? "Pet" : "Avatar"));
            a->setProfileId(Text("9" + std::to_string(i)));
            a->setScreenPosition(at(0, 0));
            a->setAttitude(std::make_shared<Attitude>());
            room->addAvatar(a);
        }
    }
};

TEST_F(RoomFurnishingTest, AnOwnedItemBecomesOneTaggedContainerInFrontOfTheOwnAvatar) {
    enter({});
    room->initialize();
    standOwnAvatar(100, 100);
    struct Row {
        const char* what;
        std::vector<const char*> facings;
        int32_t lineItem;
        const char* uid;
    };
    // The uid is the line item id as eight hexadecimal digits in capitals: 255 gives 000000FF and
    // 256 gives 00000100. The middle row also leaves out the default facing, so a container must
    // be made even then.
    const Row rows[] = {
        {"default facing", {}, 255, "000000FF"},
        {"several facings, none default", {"NW", "NE", "E"}, 256, "00000100"},
        // A temporary negative id takes its unsigned form.
        {"temporary id", {}, -1, "FFFFFFFF"},
    };
    std::size_t count = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        room->addLineItem(lineItem(row.lineItem, product("UR_SOFA", row.facings)));
        ASSERT_EQ(room->objects()->length(), ++count);
        auto added = room->objects()->getItemAt(count - 1).as<World2ObjectContainer>();
        EXPECT_EQ(added->uid().str(), row.uid);
        EXPECT_EQ(added->inventoryInfo()->lineItemId(), row.lineItem);
        EXPECT_EQ(added->inventoryInfo()->sku().str(), "UR_SOFA");
        EXPECT_EQ(added->inventoryInfo()->uri().str(), "object:/Catalog/UR_SOFA");
        EXPECT_TRUE(added->needsValidation());
        // The spot is checked as a range because it need not be one fixed point: less than 25 to
        // either side of the avatar at 100, and 25 to 75 below it. Each new container has to lie
        // there, whatever was placed before.
        EXPECT_GE(added->position()->x(), 75);
        EXPECT_LT(added->position()->x(), 125);
        EXPECT_GE(added->position()->y(), 125);
        EXPECT_LT(added->position()->y(), 175);
    }
    EXPECT_TRUE(room->hasChanges());
    EXPECT_FALSE(room->discardOnDispose());

    // The same line item again is refused and reported.
    const std::size_t mark = logMark();
    room->addLineItem(lineItem(255, product("UR_SOFA")));
    EXPECT_EQ(room->objects()->length(), count);
    EXPECT_EQ(loggedSince(mark), std::vector<std::string>{"Error adding duplicate lineitem"});
    // Three items were accepted, so three edits are awaited. The full compare follows after
    // settle(), which gives a fourth edit from the refused duplicate the time to show up.
    ASSERT_TRUE(saveUntil([&] { return shop.editTags().size() == 3; }));
    settle();
    using Tag = testing::ShopService::EditTag;
    // The calls travel side by side; their order of arrival is not theirs to keep.
    auto tags = shop.editTags();
    std::sort(tags.begin(), tags.end(), [](const Tag& a, const Tag& b) { return a.id < b.id; });
    EXPECT_EQ(tags, (std::vector<Tag>{{"room", -1, "R0-42-1"}, {"room", 255, "R0-42-1"}, {"room", 256, "R0-42-1"}}));
}

// A purchase placed with the request to throw its home value: one throw for the first object of
// its new container, registered in the room's context; none without the request or in a room
// without an id. A throw that finds no view to show it in does not stay.
TEST_F(RoomFurnishingTest, APurchaseThrowsItsHomeValueOnlyWhenAskedAndInASavedRoom) {
    // The room makes the throw by class name, as the client registers it at start.
    runtime.classes().registerClass(HomeValueRewardClickMediator::classInfoStatic());
    enter({});
    room->initialize();
    const std::string context = std::string(contexts::WorldRoom) + kIsrn;
    // Looks the throws up in the live context each time, as they register and remove themselves
    // there. The context's name was put together beforehand, so the lookup still works while the
    // room's isrn is empty.
    auto throws = [&] {
        std::vector<std::shared_ptr<HomeValueRewardClickMediator>> out;
        for (const auto& [name, member] : Contexts::getInstance().manager().findLive(context)->members())
            if (auto m = std::dynamic_pointer_cast<HomeValueRewardClickMediator>(member)) out.push_back(m);
        return out;
    };
    // The shelf holds three objects, so one throw for the first of them shows that it is made per
    // container and not per object.
    room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(9, product("UR_SHELF", {}, 3)))), false,
                     at(300, 400), true);
    auto thrown = throws();
    ASSERT_EQ(thrown.size(), 1u);
    auto added = room->objects()->getItemAt(0).as<World2ObjectContainer>();
    EXPECT_EQ(thrown[0]->object(), added->objects()->getItemAt(0).as<World2Object>());
    settle();
    EXPECT_TRUE(throws().empty()) << "no view to throw it in";

    room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(10, product("UR_SHELF")))), false, at(500, 400));
    EXPECT_TRUE(throws().empty());
    // Without an isrn the purchase is still placed, as the count of three objects shows, but no
    // throw is made. The isrn is put back before settle() so that the remaining work runs with the
    // room's usual id.
    room->setIsrn(Text());
    room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(11, product("UR_SHELF")))), false, at(600, 400),
                     true);
    EXPECT_TRUE(throws().empty());
    EXPECT_EQ(room->objects()->length(), 3u);
    room->setIsrn(Text(kIsrn));
    settle();
}

// A client without the functional items still places the purchase; it only throws nothing.
TEST_F(RoomFurnishingTest, APurchaseInAClientWithoutTheHomeValueThrowIsPlacedWithoutOne) {
    enter({});
    room->initialize();
    const std::string context = std::string(contexts::WorldRoom) + kIsrn;
    // The class of the throw is not registered in this test, so the room cannot make one by name.
    // An unchanged number of members, taken after initialize(), shows that nothing was added in
    // its place, while the purchase still returns true.
    const std::size_t members = Contexts::getInstance().manager().findLive(context)->members().size();
    EXPECT_TRUE(room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(9, product("UR_SHELF")))), false,
                                 at(300, 400), true));
    EXPECT_EQ(room->objects()->length(), 1u);
    EXPECT_EQ(Contexts::getInstance().manager().findLive(context)->members().size(), members);
    settle();
}

TEST_F(RoomFurnishingTest, ADroppedProductKeepsItsPointAndOverrideTransientsGoToTheObjectsInOrder) {
    enter({});
    room->initialize();
    auto transients = makeArray();
    // Each object gets its own number, so a mixed-up order would be seen: object O1 must end up
    // with n = 1. There are as many entries as the shelf has objects.
    for (int i = 0; i < 3; ++i) {
        auto t = makeObject();
        t->set(Text("n"), Value(i));
        transients->push(Value(t));
    }
    EXPECT_TRUE(room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(9, product("UR_SHELF", {}, 3)))), true,
                                 at(300.5, 400), false, true, transients));
    auto added = room->objects()->getItemAt(0).as<World2ObjectContainer>();
    // The half pixel must survive. A dropped product keeps its point as given, without the
    // rounding or the spreading that a freely placed one may get.
    EXPECT_EQ(added->position()->x(), 300.5);
    EXPECT_EQ(added->position()->y(), 400);
    EXPECT_TRUE(added->dragOnInit());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(toInt32(*added->objects()->getItemAt(i).as<World2Object>()->transients()->members().find("n")), i);
    // A container taken out and put back gets its earlier uid.
    added->setUid(Text("MINE0001"));
    room->objects()->removeItemAt(0);
    room->addLineItem(lineItem(9, product("UR_SHELF")));
    EXPECT_EQ(room->objects()->getItemAt(0).as<World2ObjectContainer>()->uid().str(), "MINE0001");
    // Without the own avatar the spot is about the room's centre.
    room->addLineItem(lineItem(10, product("UR_SHELF")));
    auto centred = room->objects()->getItemAt(1).as<World2ObjectContainer>()->position();
    // The centre of the 1000 x 700 room is 500, 350. The range allows a tenth of the room's size
    // to each side, 100 across and 70 down.
    EXPECT_GE(centred->x(), 400);
    EXPECT_LT(centred->x(), 600);
    EXPECT_GE(centred->y(), 280);
    EXPECT_LT(centred->y(), 420);
    settle();
}

TEST_F(RoomFurnishingTest, PetsRespectTheLimitAndAPetAddedAndRemovedInOneEditingDeclaresNothing) {
    struct Row {
        const char* what;
        int pets, visitors;
        bool placed;
    };
    // The limit is five pets: with four the new one is the fifth and fits, with five it is refused
    // and one message is shown. The own avatar stands in the room in all rows and does not count
    // as a pet.
    const Row rows[] = {
        {"four pets", 4, 0, true},
        {"five pets", 5, 0, false},
        // Visitors do not lift the limit.
        {"five pets and a visitor", 5, 1, false},
    };
    auto petProduct = std::make_shared<ProductImpl>();
    petProduct->setSku(Text("PET_DOG"));
    auto impl = std::make_shared<ObjectRef>();
    impl->setData(Value(std::static_pointer_cast<Object>(std::make_shared<PetConfig>())));
    petProduct->setProductImpl(impl);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        enter({});
        room->initialize();
        standOwnAvatar(100, 100);
        addPets(row.pets, row.visitors);
        errors->texts.clear();
        const bool placed = room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(7, petProduct))));
        EXPECT_EQ(placed, row.placed);
        EXPECT_EQ(errors->texts.size(), row.placed ? 0u : 1u);
        leave();
    }

    enter({});
    room->initialize();
    standOwnAvatar(100, 100);
    ASSERT_TRUE(room->addProduct(Value(std::static_pointer_cast<Object>(lineItem(7, petProduct)))));
    // Two entries are the pet just placed and the one from the first row, because the recorder is
    // shared by the rows. The two refused pets did not reach the world controller.
    EXPECT_EQ(worldController->added, std::vector<std::string>(2, kIsrn));
    // The key is the avatar's type followed by its profile id, and a pet's profile id is the
    // owner's id and the line item: Pet, 42 and 7.
    auto pet = room->avatarsById()->members().find("Pet42-7")->as<World2PetAvatar>();
    ASSERT_TRUE(pet);
    EXPECT_EQ(room->persistenceUtil()->petDeclarations()->add()->length(), 1u);
    // The owner takes the pet out again while editing: it goes back to the owner's items.
    room->facade()->setCurrentState(Text("editing"));
    room->removeAvatar(pet);
    ASSERT_TRUE(saveUntil([&] {
        const auto tags = shop.editTags();
        return std::find(tags.begin(), tags.end(),
                         testing::ShopService::EditTag{"R" + std::string(kIsrn), 7, "room"}) != tags.end();
    })) << "the pet was not handed back";
    // Adding and removing cancel each other out. The addition is taken back and no removal is
    // declared in its place, since the stored room has not known this pet; the update then carries
    // no pet declarations.
    EXPECT_EQ(room->persistenceUtil()->petDeclarations()->add()->length(), 0u);
    EXPECT_EQ(room->persistenceUtil()->petDeclarations()->remove()->length(), 0u);
    room->commitChanges();
    ASSERT_TRUE(committed(1));
    EXPECT_FALSE(rooms.userRoomUpdates().back().hasPetDeclarations);
    settle();
}

TEST_F(RoomFurnishingTest, MicrophonesAreReportedInRoomCoordinatesRoundedHalfUp) {
    auto standing = container("MIC", 3, "UR_MIC");
    auto mic = std::make_shared<World2MicrophoneObjectImpl>();
    mic->initDefaults();
    mic->setMicPosition(at(10.5, 20.4));
    standing->objects()->addItem(Value(std::static_pointer_cast<Object>(mic)));
    enter({standing});
    // No save is needed here, as the list is made straight from the containers. A microphone's own
    // position is added to that of its container at 100, 200: 100 + 10.5 = 110.5 becomes 111, and
    // 200 + 20.4 = 220.4 becomes 220.
    auto list = room->getServerMicrophones();
    ASSERT_EQ(list->length(), 1u);
    auto server = list->items()[0].as<ServerMicrophone>();
    EXPECT_EQ(server->position()->x(), 111);
    EXPECT_EQ(server->position()->y(), 220);
    EXPECT_EQ(server->radius(), 50);
    EXPECT_EQ(server->volume(), 100);
}

// --- the moved-items window

TEST_F(RoomSavingTest, TheMovedItemsWindowMakesOneRowPerReportAndNamesTheRoomsOnceBothAnswersAreThere) {
    shop.addProduct({.id = 1, .sku = "UR_SOFA", .uri = "object:/Catalog/Sofa"});
    // The answer knows just room 0-42-2. The report about 0-42-9 therefore keeps an empty room
    // name even if both services answer, and that is not an error.
    world.replaceHandler("RoomManagementService", "getStageView", [](const WorldCall& call) {
        auto rooms = std::make_shared<ArrayCollection>();
        rooms->addItem(testing::typedObject("com.kalvo.domain.BaseRoomDescription",
                                            {{"isrn", Value(Text("0-42-2"))}, {"name", Value(Text("Garden"))}}));
        EXPECT_EQ(toInt32(call.arguments[0]), kOwner);
        return WorldReply::ok(testing::typedObject("com.kalvo.domain.StageViewDescription",
                                                   {{"rooms", Value(std::static_pointer_cast<Object>(rooms))}}));
    });
    struct Row {
        const char* what;
        const char* failing;  // the operation that fails, or none
        bool stageView, rows, names;
    };
    const Row rows[] = {
        {"both answer", nullptr, true, true, true},
        // Nothing is reported; the window shows what it has.
        {"the stage view fails", "getStageView", false, true, false},
        {"the products fail", "getProductsBySku", true, false, false},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ++number;
        // Both operations are called once per row, so the row's number is also the number of the
        // call that has to fail. The service must match the operation, since the stage view and
        // the products come from different ones.
        if (row.failing)
            world.script(std::string(row.failing) == "getStageView" ? "RoomManagementService" : "ShopService",
                         row.failing, number, WorldReply::failure("Server.Error", "down"));
        auto window = std::make_shared<LineItemMoveInfoWindow>();
        // Two reports with the same sku and room must stay two rows, told apart by their line
        // items 1 and 2. The third names a product the shop does not have, so its row is made
        // without one.
        window->setLineItemMoveInfos({Value(std::static_pointer_cast<Object>(moved("UR_SOFA", "0-42-2", 1))),
                                      Value(std::static_pointer_cast<Object>(moved("UR_SOFA", "0-42-2", 2))),
                                      Value(std::static_pointer_cast<Object>(moved("UR_GONE", "0-42-9", 3)))});
        // Shown, it loads by itself.
        auto stage = std::make_shared<Stage>(800, 600);
        stage->addChild(window);
        // The calls of both services are added up over all rows, two for each, so the third row
        // waits for six. They are sent side by side, and a failed one counts as well.
        ASSERT_TRUE(saveUntil([&] {
            return world.callCount("ShopService", "getProductsBySku") +
                       world.callCount("RoomManagementService", "getStageView") >=
                   2 * number;
        }));
        settle();
        EXPECT_EQ(window->stageViewDescription() != nullptr, row.stageView);
        // Rows are built from the products alone: without the stage view they appear with empty
        // names, without the products there are none. An ASSERT is used because the next lines
        // read the list through the pointer.
        ASSERT_EQ(window->lineItemMoveInfosWithLineItems() != nullptr, row.rows);
        if (!row.rows) continue;
        const auto& made = *window->lineItemMoveInfosWithLineItems();
        ASSERT_EQ(made.size(), 3u);
        const struct {
            int32_t id;
            bool hasProduct;
            const char* room;
        } expected[] = {{1, true, "Garden"}, {2, true, "Garden"}, {3, false, ""}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(made[i]->lineItem()->id(), expected[i].id);
            EXPECT_EQ(made[i]->lineItem()->product() != nullptr, expected[i].hasProduct);
            EXPECT_EQ(made[i]->roomName().str(), row.names ? expected[i].room : "");
        }
        // One row view each on the shown window, with the shop's tile of the item (no promotion
        // icon, no delete button) and the room's name.
        const auto rowBox = testing::named<platform::VBox>(*window, "rowBox");
        ASSERT_EQ(rowBox->numChildren(), 3);
        for (int i = 0; i < 3; ++i) {
            auto view = std::dynamic_pointer_cast<LineItemMoveInfoWithLineItemRenderer>(rowBox->getChildAt(i));
            ASSERT_TRUE(view);
            const auto& tile = view->tile();
            ASSERT_TRUE(tile);
            // The tile must show the very line item of its row, not a copy. For the missing
            // product it stays without one, and the sku is then compared as empty.
            EXPECT_EQ(tile->productItem(), made[i]->lineItem());
            EXPECT_EQ(tile->product() ? tile->product()->sku().str() : "", i < 2 ? "UR_SOFA" : "");
            EXPECT_TRUE(tile->suppressPromoIcon);
            EXPECT_TRUE(tile->hideDeleteButton);
            EXPECT_EQ(testing::named<platform::Label>(*view, "roomLabel")->text().str(),
                      row.names ? expected[i].room : "");
        }
        stage->removeChild(window);
    }
    // An empty report list asks nothing.
    auto empty = std::make_shared<LineItemMoveInfoWindow>();
    // Called directly, as this window is not put on a stage. The count of product requests stays
    // at the 3 made by the rows above, and no list of rows is made, not even an empty one.
    empty->load();
    loop->runUntil([] { return false; }, 30);
    EXPECT_EQ(world.callCount("ShopService", "getProductsBySku"), 3);
    EXPECT_FALSE(empty->lineItemMoveInfosWithLineItems());
}

}  // namespace
}  // namespace kalvo
