/*
 * Checks which state of placed items a room save sends to the server, and how that state comes
 * back. The fixture plants an empty room and four owned products; the test places them, edits two
 * through their editors and saves three times: first adds, then one text update, then the removal
 * of the counter's places. After a save the client enters the room again with a new model, so the
 * test moves on from model to again to third, and a second client watches as a visitor. The lookup
 * helpers give null or a default value for what is not there yet, so they can be polled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "domain/support/Md5.h"
#include "module/world2/RoomModelSupport.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/objects/editors/UserImageEditor.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/value/Coerce.h"
#include "support/PictureBytes.h"
#include "support/render/RenderSupport.h"
#include "support/world/RoomDescription.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "uikit/controller/LocalFileRetriever.h"

namespace kalvo::app {
namespace {

// The owner of the room, whose pictures go into the directory /User/001/234/567.
constexpr int32_t kOwnerId = 1234567;
// The middle part is kOwnerId written out, so the two must be changed together.
constexpr const char* kOwnerRoom = "0-1234567-0";
constexpr const char* kVisitorToken = "visitor-sign-on-token";
// The owned items placed in one save: a counter, a functional item, a picture frame and a
// video screen, each a product of its own.
constexpr int32_t kCounterItem = 42, kFunctionalItem = 43, kFrameItem = 44, kScreenItem = 45;
// Used both for the product on offer and for the scripted status, which is looked up by this name;
// the two must agree.
constexpr const char* kFunctionalSku = "UR_MACHINE";
// Red, green and blue without alpha, the same form in which roomPixel returns a colour.
constexpr uint32_t kPictureColor = 0x2266CC;
// The frame's place, away from where the avatars stand and walk in.
constexpr double kFrameX = 500, kFrameY = 250;

// Answers the picture editor's file choice with the picture the test holds.
class ChosenFile : public LocalFileRetriever {
public:
    // Calls back before it returns, so a test can look at the outcome right after choosing a
    // picture. The file filters are ignored.
    void retrieveFileLocally(Callback callback, std::vector<Filter>) override {
        callback(std::make_shared<ByteArray>(bytes));
    }
    // To be filled before an editor asks for a file; the test later compares the uploaded data
    // with it.
    std::vector<uint8_t> bytes;
};

// Finds a container by the owned item it came from, because its uid is not known until the item is
// placed. Containers without inventory information are skipped, and null means the item is not
// among the room's placed objects.
std::shared_ptr<World2ObjectContainer> containerOf(World2RoomImpl& room, int32_t lineItem) {
    if (!room.objects()) return nullptr;
    for (const auto& held : room.objects()->items()) {
        auto container = held.as<World2ObjectContainer>();
        if (container && container->inventoryInfo() && container->inventoryInfo()->lineItemId() == lineItem)
            return container;
    }
    return nullptr;
}
// Null for a missing container, an empty one, or a first object of another type, so it can be
// wrapped directly around containerOf.
template <class T>
std::shared_ptr<T> firstObject(const std::shared_ptr<World2ObjectContainer>& container) {
    return container && container->objects() && container->objects()->length() > 0
               ? container->objects()->getItemAt(0).as<T>()
               : nullptr;
}
// Gives a default Value when the object, its transients or the named entry is missing, so a caller
// can test the type without checking each step.
Value transient(const std::shared_ptr<World2Object>& object, const char* place) {
    const Value* value = object && object->transients() ? object->transients()->members().find(place) : nullptr;
    return value ? *value : Value();
}
// The empty string stands for a missing text as well as for a value that is not text, so waits
// compare with the wanted text.
std::string actionText(const std::shared_ptr<World2Object>& object) {
    const Value text = transient(object, "text");
    return text.isText() ? text.asText().str() : std::string();
}

// Searches depth first and returns the first input found. A node that cannot have children gives
// null, which ends the recursion.
std::shared_ptr<platform::TextInput> inputIn(const DisplayObject& node) {
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        if (auto input = std::dynamic_pointer_cast<platform::TextInput>(container->getChildAt(i))) return input;
        if (auto inner = inputIn(*container->getChildAt(i))) return inner;
    }
    return nullptr;
}

// The one editor form a persistable offers, made as the room editor makes it.
std::shared_ptr<ObjectEditorView> editorOf(const std::shared_ptr<Object>& persistable) {
    auto editors = makeArray();
    dynamic_cast<IPersistable&>(*persistable).addEditors(editors);
    // Exactly one editor is expected; with none or several the result is null and the caller's
    // assertion fails.
    if (editors->length() != 1) return nullptr;
    auto entry = editors->items()[0].asObject();
    // The entry holds a function that makes the form, and the object to edit. The form is given
    // that object before it is returned, so callers can use it at once.
    auto form = entry->get("editor").as<Function>()->call({}).as<ObjectEditorView>();
    if (form) form->setData(entry->get("obj").asObject());
    return form;
}

// The colour the client's screen shows at a point of the owner's room.
uint32_t roomPixel(WorldClient& client, double x, double y) {
    auto view =
        std::dynamic_pointer_cast<World2RoomMediator>(roomContext(kOwnerRoom)->retrieveMediator(Text("Mediator")));
    // The value 0xFFFFFFFF means that no pixel could be read. A real result is masked to 0xFFFFFF
    // at most, so the two cannot be confused.
    if (!view || !view->container()) return 0xFFFFFFFF;
    const auto at = view->container()->layer(World2RoomContainer::ROOM_CONTENT)->localToGlobal({x, y});
    auto shot = platform::testing::drawStage(*client.stage());
    // A point scrolled off the screen has no pixel in the drawn stage.
    if (at.x < 0 || at.y < 0 || at.x >= shot->width() || at.y >= shot->height()) return 0xFFFFFFFF;
    return shot->getPixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
}

// The owner's room, empty, and the four products the owner holds under the inventory tag "room".
class PersistedStateEndToEndTest : public ::testing::Test {
protected:
    PersistedStateEndToEndTest() {
        // The sign-on token decides who a client is: the default one signs on as the owner,
        // kVisitorToken as user 1002.
        small.signOnService().setReply(SmallWorld::kSignOnToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(kOwnerId, "Frank")));
        small.signOnService().setReply(kVisitorToken,
                                       testing::WorldReply::ok(testing::SignOnService::profile(1002, "Visita")));
        testing::RoomDescription room;
        room.isrn = kOwnerRoom;
        room.name = "Frank's room";
        room.width = 1400;
        room.height = 600;
        room.defaultPosition = std::make_pair(700.0, 450.0);
        // Two tiles of 700 make up the width of 1400. Neither colour equals kPictureColor, so a
        // bare floor cannot pass for the frame's picture.
        room.tiles = {{0, 0, 700, 600, 0xCC6633}, {700, 0, 700, 600, 0x3399CC}};
        testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
        testing::RoomManagementService::Room info{kOwnerRoom, "Frank's room"};
        info.owner = kOwnerId;
        info.version = "0";
        small.roomManagementService().setRoom(info);
        small.roomManagementService().setHouse(kOwnerId, {"Frank's house", {{kOwnerRoom, "Frank's room"}}});
        small.roomManagementService().keepSavedRooms(small.repositoryService());

        // The uid given here, "LAMP", becomes a part of the property keys that the test expects.
        // The "client." attributes reach the placed object as properties without that prefix.
        catalogue("object:/Catalog/Counter", "UR_COUNTER", kCounterItem,
                  persistable("com.kalvo.domain.World2PersistableObject", "LAMP", "OneCounter"),
                  {{"client.actionTextEditAllow", "1"}, {"client.defaultActionText", "Knock"}});
        catalogue("object:/Catalog/Machine", kFunctionalSku, kFunctionalItem,
                  persistable("com.kalvo.domain.World2PersistableObject", "MACHINE", "HLO"), {});
        // The frame shows its picture in its constraint part: 60 x 40 standing on its place.
        Value mask =
            testing::typedObject("com.kalvo.domain.World2ConstraintPart", {{"offset", RoomBuilder::point(-30, -40)}});
        // The mask is the frame's only child. No ptype is passed, so that member is left out of
        // the object.
        Value frame = persistable("com.kalvo.domain.World2UserImageObject", "P", nullptr, {mask});
        // Replaces the type "Object" that persistable() sets for everything it builds.
        frame.asObject()->set(Text("type"), Value(Text("UserImageObject")));
        catalogue("object:/Catalog/Frame", "UR_FRAME", kFrameItem, frame, {});
        // The screen is neither a persistable nor a picture object, yet the first save is expected
        // to declare a place for it too, videoAppId.
        Value screen = persistable("com.kalvo.domain.World2Object", "TV", nullptr,
                                   {testing::typedObject("com.kalvo.domain.World2SharedVideoPart",
                                                         {{"offset", RoomBuilder::point(-20, -30)}})});
        catalogue("object:/Catalog/Screen", "UR_SCREEN", kScreenItem, screen, {});
        // The 5 is what owner and visitor must both read back as the machine's counter.
        small.roomService().setFunctionalItemStatus(
            kFunctionalSku, testing::typedObject("com.kalvo.domain.HLObjectStatus", {{"counter", Value(5)}}));
    }

    // Builds an object at its container's origin with a frontier 60 wide. A null ptype leaves the
    // member out instead of setting it to null.
    static Value persistable(const char* alias, const char* uid, const char* ptype, ValueList parts = {}) {
        Value object = testing::typedObject(
            alias, {{"uid", Value(Text(uid))},
                    {"type", Value(Text("Object"))},
                    {"position", RoomBuilder::point(0, 0)},
                    {"children", RoomBuilder::list(std::move(parts))},
                    {"frontier", RoomBuilder::list({RoomBuilder::point(-30, 0), RoomBuilder::point(30, 0)})}});
        if (ptype) object.asObject()->set(Text("ptype"), Value(Text(ptype)));
        return object;
    }
    // Makes one product known in two places: the repository holds its description under the uri,
    // and the shop offers it under the same uri and owns one line item of it.
    void catalogue(const std::string& uri, const std::string& sku, int32_t lineItem, Value object,
                   std::map<std::string, std::string> attributes) {
        testing::PlantedProduct product;
        product.uri = uri;
        product.facings.push_back({"SE", {std::move(object)}, 0, 0});
        testing::plantProduct(small.repositoryService(), world.classes(), product);
        // The product's id is kept apart from the line item's: item 42 belongs to product 142, so
        // mixing the two up finds nothing.
        const testing::ShopService::Product offered{
            .id = lineItem + 100, .sku = sku, .uri = uri, .attributes = std::move(attributes)};
        shop.addProduct(offered);
        // The tag "room" is the one the test asks for when it fetches the owned items.
        shop.addLineItem("room", lineItem, offered);
        // The server reports each owned item as placed in this room once it is.
        shop.setLineItemTag(lineItem, "r" + std::string(kOwnerRoom));
    }

    // Asks for the status, the model and the context together, since each alone may already hold
    // while the room is still being entered.
    static bool inRoom(WorldClient& client) {
        return client.roomStatus() == "roomEntered" && roomModel(kOwnerRoom) != nullptr &&
               client.hasContext(std::string(contexts::WorldRoom) + std::string(kOwnerRoom));
    }
    // Lets the entry into the start room finish before asking for the owner's room, because a room
    // change is refused while another is running.
    void enter(WorldClient& client) {
        ASSERT_TRUE(
            client.settle([&] { return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
        ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
        client.in([] {
            Contexts::available(SmallWorld::kWorldContext)
                ->as<IWorldController>()
                .requestRoomChange(Text(kOwnerRoom), true);
        });
        ASSERT_TRUE(client.settle([&] { return client.in([&] { return inRoom(client); }); })) << client.roomStatus();
    }
    // Waits for the owner's next room model after a save.
    std::shared_ptr<World2RoomImpl> enteredAgain(WorldClient& client, const std::shared_ptr<World2RoomImpl>& before) {
        std::shared_ptr<World2RoomImpl> again;
        client.settle([&] {
            again = client.in([] { return roomModel(kOwnerRoom); });
            // Comparing pointers is enough to tell the models apart: the caller still holds the
            // old one, so a new model cannot get the same address.
            return again && again != before && client.in([&] { return inRoom(client); });
        });
        // Null when the old model is still in place after the wait.
        return again != before ? again : nullptr;
    }
    // Keeps three cases apart: "(none)" for no state at all, "null" for a stored null, and
    // otherwise the value as text, so a counter of 0 reads "0".
    std::string stored(const std::string& key) {
        const Value v = small.roomService().propertyState(kOwnerRoom, key);
        return v.isUndefined() ? "(none)" : v.isNull() ? "null" : coerceText(v).str();
    }

    testing::TestWorld world;  // outlives every client
    SmallWorld small{world};
    // A reference into small, so it has to be declared after it.
    testing::ShopService& shop = small.shopService();
};

// One save declares a counter with the text typed before it, a functional item, a frame with the
// picture chosen in its editor and a video screen; the server's state comes back on re-entry and
// for a visitor, who also sees the next saved text live; a removal declares both counter places.
TEST_F(PersistedStateEndToEndTest, OneSaveDeclaresEachKindAndTheServersStateComesBackForOwnerAndVisitor) {
    WorldClient owner(small, "owner");
    auto file = std::make_shared<ChosenFile>();
    // Full alpha is added to the colour, giving 0xFF2266CC for each of the 60 x 40 pixels.
    file->bytes = testing::makePng(60, 40, std::vector<uint32_t>(60 * 40, 0xFF000000u | kPictureColor));
    // Has to be in place before the frame's editor asks for a file.
    owner.in([&] { LocalFileRetriever::setInstance(file); });
    enter(owner);
    // Kept until after the first save, where enteredAgain needs it to recognise the next model.
    auto model = owner.in([] { return roomModel(kOwnerRoom); });
    ASSERT_TRUE(model);

    // The four owned items, placed where the test wants them.
    std::vector<std::shared_ptr<LineItem>> items;
    owner.in([&] {
        model->shopService()->getLineItems(
            makeResponder(
                [&](const Value& reply) {
                    // The reply may come after the call has returned, so the items are gathered
                    // here and awaited below. The failure handler does nothing; a refused request
                    // shows up as a wait that runs out.
                    for (const Value& item : roommodel::itemsOf(roommodel::resultOf(reply)))
                        if (auto l = item.as<LineItem>()) items.push_back(l);
                },
                [](const Value&) {}),
            Text("room"));
    });
    ASSERT_TRUE(owner.settle([&] { return items.size() == 4; })) << "the owned items never came";
    const std::pair<int32_t, std::pair<double, double>> places[] = {{kCounterItem, {300, 300}},
                                                                    {kFunctionalItem, {400, 300}},
                                                                    {kFrameItem, {kFrameX, kFrameY}},
                                                                    {kScreenItem, {1000, 300}}};
    owner.in([&] {
        // Items are matched to their places by id, so the order in which the shop lists them does
        // not matter.
        for (const auto& [lineItem, at] : places)
            for (const auto& item : items)
                if (item->id() == lineItem) {
                    auto point = std::make_shared<P2D>();
                    point->setX(at.first);
                    point->setY(at.second);
                    model->addProduct(Value(std::static_pointer_cast<Object>(item)), false, point);
                }
    });
    // Placing may take longer than the call to addProduct, so the test goes on only when the model
    // holds all four containers.
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            for (int32_t id : {kCounterItem, kFunctionalItem, kFrameItem, kScreenItem})
                if (!containerOf(*model, id)) return false;
            return true;
        });
    })) << "not every item was placed";
    const auto counterBox = owner.in([&] { return containerOf(*model, kCounterItem); });
    const auto functionalBox = owner.in([&] { return containerOf(*model, kFunctionalItem); });
    const auto frameBox = owner.in([&] { return containerOf(*model, kFrameItem); });
    const auto screenBox = owner.in([&] { return containerOf(*model, kScreenItem); });
    // Keys of the server's state begin with the container's uid, which exists only now that the
    // item is placed. This one ends in a dot and is completed with "text" or "counter".
    const std::string counterAt = "children." + counterBox->uid().str() + ".children.LAMP.transients.";
    const std::string statusAt = "children." + functionalBox->uid().str() + ".children.MACHINE.transients.status";
    const std::string frameAt = "children." + frameBox->uid().str() + ".children.P.userImage";
    const std::string screenAt = "children." + screenBox->uid().str() + ".children.TV.videoAppId";
    // The owner's id filled up to nine digits, 001234567, gives the three directories, and 44 is
    // the frame's line item.
    const std::string pictureName = "resource:/User/001/234/567/userImage/44_userImage.png";

    // The counter's form takes "Ring me"; the frame's form takes the chosen picture, shown at once.
    owner.in([&] {
        auto counter = firstObject<World2PersistableObjectImpl>(counterBox);
        auto form = std::dynamic_pointer_cast<OneCounterEditor>(editorOf(counter));
        ASSERT_TRUE(form) << "the counter offers its editor";
        // The stage keeps the form after this block ends; the next block finds it there again by
        // its type.
        owner.stage()->addChild(form);
    });
    owner.advance(100);
    owner.in([&] {
        auto counter = firstObject<World2PersistableObjectImpl>(counterBox);
        EXPECT_EQ(model->persistenceUtil()->propertyDeclarations()->add()->length(), 5u)
            << "two counter places, the status, the picture and the screen";
        // Runs backwards so that removing the form does not shift children still to be visited.
        for (int i = owner.stage()->numChildren() - 1; i >= 0; --i)
            if (auto form = std::dynamic_pointer_cast<OneCounterEditor>(owner.stage()->getChildAt(i))) {
                auto input = inputIn(*form);
                ASSERT_TRUE(input);
                input->setText(Text("Ring me"));
                // Setting the text from code is followed by the change event that typing would
                // bring, so that the form takes the text over.
                input->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
                owner.stage()->removeChild(form);
            }
        // The text is on the object before anything is saved.
        EXPECT_EQ(actionText(counter), "Ring me");
        ASSERT_TRUE(counter->properties());
        EXPECT_EQ(coerceText(counter->properties()->get("defaultActionText")).str(), "Knock")
            << "a placed product's attributes";
        auto frame = firstObject<World2UserImageObjectImpl>(frameBox);
        auto pictureForm = std::dynamic_pointer_cast<UserImageEditor>(editorOf(frame));
        ASSERT_TRUE(pictureForm) << "the frame offers its editor";
        // ChosenFile answers within this call, so the next line already sees whether the picture
        // was accepted.
        pictureForm->choosePicture();
        EXPECT_EQ(pictureForm->problem().str(), "");
    });
    // With its offset of (-30, -40) the 60 x 40 picture on (500, 250) covers x 470 to 530 and y
    // 210 to 250. The point read, (500, 230), is its middle.
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] { return roomPixel(owner, kFrameX, kFrameY - 20) == kPictureColor; });
    })) << "the chosen picture is not shown";

    owner.in([&] { model->commitChanges(); });
    auto& rooms = small.roomManagementService();
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 1; }));
    const auto first = rooms.userRoomUpdates()[0];
    // Takes the keys by value, so the recorded update stays as it is. Sorting both sides leaves
    // the order of declaration open.
    auto sorted = [](std::vector<std::string> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // An update names its properties from inside the container, so the container's uid is missing
    // here, unlike in the keys of the stored state.
    EXPECT_EQ(sorted(first.propertyAdds),
              sorted({"children.LAMP.transients.text", "children.LAMP.transients.counter",
                      "children.MACHINE.transients.status", "children.P.userImage", "children.TV.videoAppId"}));
    EXPECT_TRUE(first.propertyUpdates.empty()) << "placed objects send adds only";
    EXPECT_TRUE(first.propertyRemoves.empty());
    const auto upload = std::find_if(first.resources.begin(), first.resources.end(),
                                     [](const auto& r) { return r.name == "userimage.png"; });
    // Stops the test before the iterator is dereferenced when there was no such upload.
    ASSERT_NE(upload, first.resources.end());
    EXPECT_EQ(upload->uri, pictureName);
    EXPECT_EQ(upload->data, file->bytes);
    // The screen's id is the MD5 digest of the container's uid directly followed by the object's
    // uid "TV", written as 32 hex digits.
    const std::string digestOf = screenBox->uid().str() + "TV";
    const std::string digest = md5Hex(std::span(reinterpret_cast<const uint8_t*>(digestOf.data()), digestOf.size()));
    // The update is recorded before its state is necessarily stored, so the first key is awaited
    // and the others are read after it.
    ASSERT_TRUE(owner.settle([&] { return stored(counterAt + "text") != "(none)"; })) << "the server holds nothing";
    EXPECT_EQ(stored(counterAt + "text"), "Ring me");
    // The counter was never touched, but its declared place is stored with a starting value of 0.
    EXPECT_EQ(stored(counterAt + "counter"), "0");
    EXPECT_EQ(stored(frameAt), pictureName);
    EXPECT_EQ(stored(screenAt), digest);
    EXPECT_EQ(digest.size(), 32u);
    auto status = small.roomService().propertyState(kOwnerRoom, statusAt);
    ASSERT_TRUE(status.isObject()) << "the scripted status";

    // Entered again as the server holds it: text, counter, status and picture come back.
    auto again = enteredAgain(owner, model);
    // From here on the test works with the new model; the old one belongs to the room before the
    // save.
    ASSERT_TRUE(again) << owner.roomStatus();
    // Each container takes its states once it is in, so the text, the status and the picture may
    // come back at different times.
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            return actionText(firstObject<World2Object>(containerOf(*again, kCounterItem))) == "Ring me" &&
                   transient(firstObject<World2Object>(containerOf(*again, kFunctionalItem)), "status")
                       .as<HLObjectStatus>() &&
                   firstObject<World2UserImageObjectImpl>(containerOf(*again, kFrameItem))->userImage();
        });
    })) << "the saved text, status or picture never came back";
    owner.in([&] {
        EXPECT_EQ(toInt32(transient(firstObject<World2Object>(containerOf(*again, kCounterItem)), "counter")), 0);
        auto machineStatus =
            transient(firstObject<World2Object>(containerOf(*again, kFunctionalItem)), "status").as<HLObjectStatus>();
        ASSERT_TRUE(machineStatus);
        EXPECT_EQ(machineStatus->counter(), 5);
        // The picture was chosen as bytes but comes back as a reference to the uploaded resource,
        // so its URI can be compared with the upload's.
        auto picture = std::dynamic_pointer_cast<ResourceRefImpl>(
            firstObject<World2UserImageObjectImpl>(containerOf(*again, kFrameItem))->userImage());
        ASSERT_TRUE(picture) << "the frame's picture came back as a reference";
        EXPECT_EQ(picture->uri().str(), pictureName);
        // State received from the server must not count as an edit, or the next save would send it
        // again along with the new text.
        EXPECT_FALSE(firstObject<World2PersistableObjectImpl>(containerOf(*again, kCounterItem))->hasUpdatedProperty());
    });
    // The picture now has to be loaded from the stored resource, so the pixel may turn up later
    // than the reference.
    EXPECT_TRUE(owner.settle([&] {
        return owner.in([&] { return roomPixel(owner, kFrameX, kFrameY - 20) == kPictureColor; });
    })) << "the stored picture is not shown";

    // A visitor sees the text, the status and the picture, and the owner's next text arrives live.
    WorldClient visitor(small, "visitor", kVisitorToken);
    // The visitor comes in while the owner is still in the room, which the live update further
    // down depends on.
    enter(visitor);
    ASSERT_TRUE(visitor.settle([&] {
        return visitor.in([&] {
            auto seen = roomModel(kOwnerRoom);
            return seen && actionText(firstObject<World2Object>(containerOf(*seen, kCounterItem))) == "Ring me";
        });
    })) << "the visitor never saw the text";
    // The status is a state of its own: it may come after the text.
    auto visitorStatus = [&] {
        return visitor.in([&]() -> std::shared_ptr<HLObjectStatus> {
            // Used without a check, because the wait for the text above has already found the
            // visitor's model.
            auto seen = roomModel(kOwnerRoom);
            return transient(firstObject<World2Object>(containerOf(*seen, kFunctionalItem)), "status")
                .as<HLObjectStatus>();
        });
    };
    ASSERT_TRUE(visitor.settle([&] { return visitorStatus() != nullptr; })) << "the visitor never saw the status";
    EXPECT_EQ(visitorStatus()->counter(), 5);
    EXPECT_TRUE(visitor.settle([&] {
        return visitor.in([&] { return roomPixel(visitor, kFrameX, kFrameY - 20) == kPictureColor; });
    })) << "the visitor never saw the picture";

    owner.in([&] {
        // Writes the text without a form, and on the model entered last, which is the one that is
        // saved next.
        ActionTextEditor::writeActionText(firstObject<World2Object>(containerOf(*again, kCounterItem)),
                                          Text("Ring twice"));
        again->commitChanges();
    });
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 2; }));
    // The place is already known to the server, so a changed text is sent as an update and not as
    // an add. The single entry also shows that the untouched status, picture and screen are not
    // sent again.
    EXPECT_EQ(rooms.userRoomUpdates()[1].propertyUpdates, std::vector<std::string>{"children.LAMP.transients.text"});
    EXPECT_TRUE(rooms.userRoomUpdates()[1].propertyAdds.empty());
    EXPECT_TRUE(rooms.userRoomUpdates()[1].propertyRemoves.empty());
    EXPECT_TRUE(visitor.settle([&] {
        return visitor.in([&] {
            // The model is looked up anew on each try, so the check does not hold on to a room the
            // visitor may have left.
            auto seen = roomModel(kOwnerRoom);
            return seen && actionText(firstObject<World2Object>(containerOf(*seen, kCounterItem))) == "Ring twice";
        });
    })) << "the visitor never saw the new text";

    // Taking the counter out declares both its places as removed.
    auto third = enteredAgain(owner, again);
    ASSERT_TRUE(third) << owner.roomStatus();
    owner.in([&] {
        // As the room editor deletes an item: out of the room's objects, which hands back its owned item.
        auto counter = containerOf(*third, kCounterItem);
        ASSERT_TRUE(counter);
        // Looks for the container by identity and stops right after the removal, as the remaining
        // indexes have shifted by one.
        for (std::size_t i = 0; i < third->objects()->length(); ++i)
            if (third->objects()->getItemAt(i).asObject() == counter) {
                third->objects()->removeItemAt(i);
                break;
            }
        third->commitChanges();
    });
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 3; }));
    // The one container takes both of its declared places with it, though only the text was ever
    // edited. The other three items stay and send nothing.
    EXPECT_EQ(sorted(rooms.userRoomUpdates()[2].propertyRemoves),
              sorted({"children.LAMP.transients.text", "children.LAMP.transients.counter"}));
    EXPECT_TRUE(rooms.userRoomUpdates()[2].propertyAdds.empty());
    EXPECT_TRUE(rooms.userRoomUpdates()[2].propertyUpdates.empty());
    // The key still carries the uid from the first placement. "(none)" means the state itself is
    // gone, where a text merely emptied would read as an empty string.
    EXPECT_TRUE(owner.settle([&] { return stored(counterAt + "text") == "(none)"; })) << stored(counterAt + "text");
}

}  // namespace
}  // namespace kalvo::app
