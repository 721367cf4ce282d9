/*
 * Checks what each strategy declares for an object: paths, keys, line item, sku and value,
 * rendered as text lines. Most tests work on the object "o1" in container "c1" from the fixture,
 * calling a strategy directly, through the PersistenceUtil registry, or through the object's own
 * methods, which reach the registered strategy. The container supplies the line item and sku, and
 * the object's transients and marks decide values and updates. Further tests cover the refusal of
 * objects without a sku, the editors offered, and the ids of video parts. The alert test stands
 * apart from the fixture because it needs a stage of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/persistence/PersistenceUtil.h"
#include "domain/support/Md5.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/ActionTextEditor.h"
#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/persistence/strategies/MAVOneCounter.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/persistence/strategies/TwoCounters.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/persistence/strategies/VideoScreen.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/controls/Alert.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/LogLevel.h"
#include "support/ui/UITestStage.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {
namespace {

// A null list counts as empty, so a missing answer shows up as a failed comparison and not as a
// null access.
ValueList itemsIn(const std::shared_ptr<ArrayCollection>& list) {
    return list ? list->items() : ValueList{};
}

std::string shown(const Value& value) {
    return value.isNull() ? "null" : coerceText(value).str();
}

// One line per declaration: kind, path, key, type, line item, sku and value where it has them.
std::vector<std::string> described(const ValueList& list) {
    std::vector<std::string> out;
    for (const auto& item : list) {
        auto d = item.as<PropertyDeclaration>();
        std::string line = d->path().str() + " " + d->key().str() + " " + d->type().str();
        // The kind goes in front of the line already built. An empty sku leaves two spaces in a
        // row, as in "OneCounter 0  null".
        if (auto add = item.as<AddPropertyDeclaration>())
            line = "add " + line + " " + std::to_string(add->lineItemId()) + " " + add->sku().str() + " " +
                   shown(add->value());
        if (auto update = item.as<UpdatePropertyDeclaration>())
            line = "update " + line + " " + std::to_string(update->lineItemId()) + " " + update->sku().str() + " " +
                   shown(update->value());
        if (auto remove = item.as<RemovePropertyDeclaration>())
            line = "remove " + line + " " + std::to_string(remove->lineItemId());
        out.push_back(line);
    }
    return out;
}

// Puts the container into the room's object list and gives it line item 42 with sku "SKU". Tests
// then change single parts of that state through the helpers.
class Strategies : public testing::World2Test {
protected:
    Strategies() {
        // Becomes the first part of a video part's app id, as in "0-42-1_" followed by a digest.
        room->setIsrn(Text("0-42-1"));
        if (!room->objects()) room->setObjects(std::make_shared<ArrayCollection>());
        // The container has to be in the list, or a refusal would have nothing to take out of the
        // room.
        room->objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
        setInventory(42, "SKU");
    }
    // Replaces the whole inventory info. A null sku leaves setSku uncalled, which is the state
    // that MAVOneCounter and HLO refuse.
    void setInventory(int32_t lineItem, const char* sku) {
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setLineItemId(lineItem);
        if (sku) info->setSku(Text(sku));
        container->setInventoryInfo(info);
    }
    // Appends without looking for duplicates and does not touch the value; the value is set
    // separately with setTransient.
    void mark(const char* place) {
        object->setHasUpdatedProperty(true);
        if (!object->updatedProperties()) object->setUpdatedProperties(std::make_shared<ArrayCollection>());
        object->updatedProperties()->addItem(Value(Text(place)));
    }
    // Stores a value without marking it, so a test can have a value that no update may declare.
    void setTransient(const char* name, Value value) {
        if (!object->transients()) object->setTransients(makeObject());
        object->transients()->set(Text(name), std::move(value));
    }
};

TEST_F(Strategies, CounterKindsDeclareTheirPlacesWithTheOwnersValuesOnlyWhereMarked) {
    OneCounter one;
    TwoCounters two;
    MAVOneCounter mav;
    const Text path("children.c1");
    EXPECT_EQ(described(one.getAddPropertyDeclarations(object, path)),
              (std::vector<std::string>{"add children.c1 children.o1.transients.text OneCounter 42 SKU null",
                                        "add children.c1 children.o1.transients.counter OneCounter 42 SKU null"}));
    // Nothing is marked yet, so there is nothing to update, although adds and removals list every
    // place of the kind.
    EXPECT_TRUE(one.getUpdatePropertyDeclarations(object, path).empty());
    EXPECT_EQ(described(one.getRemovePropertyDeclarations(object, path)),
              (std::vector<std::string>{"remove children.c1 children.o1.transients.text OneCounter 42",
                                        "remove children.c1 children.o1.transients.counter OneCounter 42"}));

    // The text gets a value but no mark, counter2 gets both, and counter1 gets neither.
    setTransient("text", Value(Text("Ring me")));
    setTransient("counter2", Value(7));
    mark("transients.counter2");
    // Only the marked place, with its current value; the unmarked text stays out.
    EXPECT_EQ(described(two.getUpdatePropertyDeclarations(object, path)),
              (std::vector<std::string>{"update children.c1 children.o1.transients.counter2 TwoCounters 42 SKU 7"}));
    // An add lists all three places but takes a value only from a marked one: the text prints null
    // although it holds "Ring me", while counter2 prints 7.
    EXPECT_EQ(described(two.getAddPropertyDeclarations(object, path)),
              (std::vector<std::string>{"add children.c1 children.o1.transients.text TwoCounters 42 SKU null",
                                        "add children.c1 children.o1.transients.counter1 TwoCounters 42 SKU null",
                                        "add children.c1 children.o1.transients.counter2 TwoCounters 42 SKU 7"}));
    // The click counter builds its own path from the container, whatever it is handed.
    EXPECT_EQ(described(mav.getAddPropertyDeclarations(object, Text("children.elsewhere"))),
              (std::vector<std::string>{"add children.c1 children.o1.transients.counter MAVOneCounter 42 SKU null"}));
    // Removals ignore the handed path in the same way and use the container's "children.c1".
    EXPECT_EQ(described(mav.getRemovePropertyDeclarations(object, Text("children.elsewhere"))),
              (std::vector<std::string>{"remove children.c1 children.o1.transients.counter MAVOneCounter 42"}));
    EXPECT_EQ(one.getPropertyDeclarationID(object, path), "c1o1");
    EXPECT_EQ(one.getAttributeHints().size(), 4u);
    EXPECT_EQ(two.getAttributeHints().size(), 4u);
    EXPECT_EQ(mav.getAttributeHints().size(), 23u);
    // Reads the hint by position, so the order of the hints is fixed by this test as well.
    auto hint = mav.getAttributeHints()[5].as<PersistableAttributeHint>();
    EXPECT_EQ(hint->name(), "server.mavAccelFactor");
    EXPECT_EQ(hint->description(),
              "Defines how many activity actions one acceleration is worth.\nIf this value == 1, acceleration pathway "
              "is not available for the object.");
    // A sku-less counter of the simple kinds is declared with an empty sku.
    setInventory(0, nullptr);
    // The two spaces before null are the empty sku. OneCounter still declares here, where the
    // click counter would refuse.
    EXPECT_EQ(described(one.getAddPropertyDeclarations(object, path))[0],
              "add children.c1 children.o1.transients.text OneCounter 0  null");
}

TEST_F(Strategies, FunctionalItemsDeclareANullStatusAndCopyNoServerAttributes) {
    HLO hlo;
    EXPECT_EQ(described(hlo.getAddPropertyDeclarations(object, Text("children.c1"))),
              (std::vector<std::string>{"add children.c1 children.o1.transients.status HLO 42 SKU null"}));
    // The path "ignored" does not appear in the result; it comes from the container instead.
    EXPECT_EQ(described(hlo.getRemovePropertyDeclarations(object, Text("ignored"))),
              (std::vector<std::string>{"remove children.c1 children.o1.transients.status HLO 42"}));
    // Even a marked status gives no update, unlike a marked counter or text.
    mark("transients.status");
    EXPECT_TRUE(hlo.getUpdatePropertyDeclarations(object, Text("children.c1")).empty());
    EXPECT_EQ(hlo.getPropertyDeclarationID(object, Text("children.c1")), "c1o1");
    // Not a persistable object: no declaration id.
    EXPECT_TRUE(hlo.getPropertyDeclarationID(std::make_shared<World2UserImageObjectImpl>(), Text("x")).isNull());
}

// Each kind looks at one entry of the transients to decide whether the server state exists. If it
// is missing, all the adds of that kind are declared again, so the expected number is either 0 or
// the full count.
TEST_F(Strategies, MissingServerStateIsDeclaredAgain) {
    // hasMap is separate from the entries because a missing map and a map without the wanted entry
    // are different cases.
    struct Row {
        const char* what;
        std::string_view type;
        std::vector<std::pair<const char*, Value>> transients;  // none: no transients map
        bool hasMap;
        std::size_t declared;
    };
    // The kinds differ on null: for a counter the entry only has to be present, so a null counter
    // declares 0, while a null status still counts as missing and declares 1. For TwoCounters an
    // entry named "counter" does not help, and text, counter1 and counter2 make 3.
    const Row rows[] = {
        {"counter: no transients", OneCounter::TYPE, {}, false, 2},
        {"counter: no counter entry", OneCounter::TYPE, {{"text", Value(Text("x"))}}, true, 2},
        {"counter: present and null", OneCounter::TYPE, {{"counter", Value::null()}}, true, 0},
        {"two counters: counter1 is the one looked at", TwoCounters::TYPE, {{"counter", Value(1)}}, true, 3},
        {"two counters: counter1 present", TwoCounters::TYPE, {{"counter1", Value(1)}}, true, 0},
        {"click counter: no transients", MAVOneCounter::TYPE, {}, false, 1},
        {"functional item: no transients", HLO::TYPE, {}, false, 1},
        {"functional item: null status", HLO::TYPE, {{"status", Value::null()}}, true, 1},
        {"functional item: status", HLO::TYPE, {{"status", Value(Text("ENABLED"))}}, true, 0},
        {"picture frame: never", UserImage::TYPE, {}, false, 0},
    };
    // The check below goes through the registry by type name, so each kind in the table has to be
    // registered first.
    for (auto s : std::vector<std::shared_ptr<IPersistenceStrategy>>{
             std::make_shared<OneCounter>(), std::make_shared<TwoCounters>(), std::make_shared<MAVOneCounter>(),
             std::make_shared<HLO>(), std::make_shared<UserImage>()})
        PersistenceUtil::registerPersistenceStrategy(s);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts each row with a new map or none, so entries of the previous row cannot satisfy
        // the check.
        object->setTransients(row.hasMap ? makeObject() : nullptr);
        for (const auto& [name, value] : row.transients) object->transients()->set(Text(name), value);
        object->setPtype(Text(row.type));
        const auto declarations = PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing(row.type, object);
        EXPECT_EQ(declarations.size(), row.declared);
        // The call is given no path, so "children.c1" must have been worked out from the object's
        // container.
        for (const auto& d : declarations) EXPECT_EQ(d.as<AddPropertyDeclaration>()->path(), "children.c1");
    }
}

// A refusal returns no declarations and also takes the container out of the room. During a walk
// that removal waits until the walk ends, so the list does not change while it is being gone
// through.
TEST_F(Strategies, ASkulessClickCounterOrFunctionalItemIsRefusedAndLeavesTheRoomOnceAfterTheWalk) {
    // The line item is set and only the sku is missing, which shows that the sku decides the
    // refusal.
    setInventory(7, nullptr);
    std::vector<std::string> removed;
    // Records each removal by uid, because the final length alone could not show whether the
    // container was removed once or twice.
    auto sub =
        collectionEvents(*room->objects()).addEventListener(Text(CollectionEvent::COLLECTION_CHANGE), [&](Event& e) {
            const auto& change = static_cast<const CollectionEvent&>(e);
            if (change.kind() == CollectionChangeKind::Remove)
                for (const auto& item : change.items())
                    removed.push_back(item.as<World2ObjectContainer>()->uid().str());
        });
    MAVOneCounter mav;
    HLO hlo;
    // A second object in the same container, so that two refusals ask for the same removal in one
    // walk.
    auto second = std::make_shared<World2PersistableObjectImpl>();
    second->setUid(Text("o2"));
    second->setParent(container);
    room->walkObjects([&] {
        EXPECT_TRUE(mav.getAddPropertyDeclarations(object, Text("children.c1")).empty());
        // The second object has no status, so the check tries to declare an add and meets the same
        // refusal.
        EXPECT_TRUE(hlo.checkStatusAndInjectAddDeclarationsIfMissing(second).empty());
        EXPECT_EQ(room->objects()->length(), 1u) << "nothing leaves during the walk";
    });
    // Two refusals, one removal: the container is taken out once, after the callback has returned.
    EXPECT_EQ(removed, std::vector<std::string>{"c1"});
    EXPECT_EQ(room->objects()->length(), 0u);
    // Outside a walk the container leaves at once.
    room->objects()->addItem(Value(std::static_pointer_cast<Object>(container)));
    EXPECT_TRUE(hlo.getAddPropertyDeclarations(object, Text("children.c1")).empty());
    EXPECT_EQ(room->objects()->length(), 0u);
    // The first "c1" is from the walk, the second from the direct call just made.
    EXPECT_EQ(removed, (std::vector<std::string>{"c1", "c1"}));
}

TEST_F(Strategies, CounterEditorsAreOfferedWhileTheProductAllowsEditingAndWriteTheActionText) {
    OneCounter one;
    MAVOneCounter mav;
    one.setEditorFactory([] { return std::make_shared<OneCounterEditor>(); });
    // The click counter gets a factory too, so its lack of an editor below cannot come from a
    // missing factory.
    mav.setEditorFactory([] { return std::make_shared<OneCounterEditor>(); });
    // Only the text "1" allows editing; "true", "0" and an absent attribute, written as nullptr,
    // do not.
    const std::pair<const char*, std::size_t> rows[] = {{nullptr, 0}, {"0", 0}, {"true", 0}, {"1", 1}};
    for (const auto& [allow, offered] : rows) {
        SCOPED_TRACE(allow ? allow : "no attribute");
        // New properties in each pass, so a permission applied earlier does not carry over.
        object->setProperties(makeObject());
        auto attributes = makeObject();
        if (allow) attributes->set(Text("client.actionTextEditAllow"), Value(Text(allow)));
        // Has to come before addEditors, which is not given the attributes and can only go by what
        // was applied here.
        one.applyProductAttributes(object, attributes);
        auto editors = makeArray();
        one.addEditors(object, editors);
        // Stops the test on a wrong length, because the first entry is read further down.
        ASSERT_EQ(editors->length(), offered);
        mav.addEditors(object, editors);
        EXPECT_EQ(editors->length(), offered) << "the click counter has no editor";
        if (!offered) continue;
        auto entry = editors->items()[0].asObject();
        EXPECT_EQ(entry->get("obj").asObject(), object);
        // The entry carries a function and not a finished editor; the editor is created when that
        // function is called.
        auto make = entry->get("editor").as<Function>();
        ASSERT_TRUE(make);
        EXPECT_TRUE(make->call({}).as<OneCounterEditor>());
    }
    // The second write replaces the text but adds no second mark, so the place is listed once
    // however often the text is written.
    ActionTextEditor::writeActionText(object, Text("Ring"));
    ActionTextEditor::writeActionText(object, Text("Ring me"));
    EXPECT_EQ(object->transients()->get("text").asText(), "Ring me");
    EXPECT_TRUE(object->hasUpdatedProperty());
    ASSERT_EQ(object->updatedProperties()->length(), 1u);
    EXPECT_EQ(object->updatedProperties()->items()[0].asText(), "transients.text");
}

TEST_F(Strategies, APictureFrameDeclaresItsPictureNameAndAlwaysOffersItsEditor) {
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
    auto frame = std::make_shared<World2UserImageObjectImpl>();
    frame->initDefaults();
    frame->setUid(Text("F1"));
    frame->setParent(container);
    // The id is the full dotted path of the property, not the joined uids that counters and
    // functional items use.
    EXPECT_EQ(frame->getPropertyDeclarationID(), "children.c1.children.F1.userImage");
    EXPECT_EQ(described(itemsIn((frame->getAddPropertyDeclarations()))),
              (std::vector<std::string>{"add children.c1 children.F1.userImage UserImage 42 SKU null"}));
    EXPECT_EQ(frame->getUpdatePropertyDeclarations()->length(), 0u);
    // The mark alone brings the update about; its value is still null.
    frame->markUserImageUpdated();
    EXPECT_EQ(described(itemsIn((frame->getUpdatePropertyDeclarations()))),
              (std::vector<std::string>{"update children.c1 children.F1.userImage UserImage 42 SKU null"}));
    auto editors = makeArray();
    frame->addEditors(editors);
    EXPECT_EQ(editors->length(), 0u) << "no editor view registered";
    // Registering the same type again takes the place of the first strategy. The frame then offers
    // an editor without being rebuilt, so it must look up its strategy at the time of the call.
    auto strategy = std::make_shared<UserImage>();
    strategy->setEditorFactory([] { return std::make_shared<OneCounterEditor>(); });
    PersistenceUtil::registerPersistenceStrategy(strategy);
    frame->addEditors(editors);
    EXPECT_EQ(editors->length(), 1u);
}

TEST_F(Strategies, AVideoPartDeclaresTheDigestOfItsContainerAndObject) {
    PersistenceUtil::registerPersistenceStrategy(std::make_shared<VideoScreen>());
    // Builds the chain part, screen, holder, from which the part finds its uids, inventory and
    // room. The screen is returned as well, so the test keeps a reference to it while it uses the
    // part.
    auto partIn = [&](const std::shared_ptr<World2ObjectContainerImpl>& holder, const char* objectUid) {
        auto screen = std::make_shared<World2PersistableObjectImpl>();
        screen->setUid(Text(objectUid));
        screen->setParent(holder);
        auto part = std::make_shared<World2SharedVideoPartImpl>();
        part->setParent(screen);
        return std::pair{part, screen};
    };
    // Has the room as parent but no inventory info, which is why its declaration below shows line
    // item 0 and an empty sku.
    auto other = std::make_shared<World2ObjectContainerImpl>();
    other->setUid(Text("c2"));
    other->setParent(room);
    auto [first, firstObject] = partIn(container, "TV");
    auto [second, secondObject] = partIn(other, "TV");
    // The digest is taken over container uid and object uid joined without a separator: "c1" and
    // "TV" give "c1TV".
    const std::string c1TV = "c1TV";
    const std::string digest = md5Hex(std::span(reinterpret_cast<const uint8_t*>(c1TV.data()), c1TV.size()));
    // The app id is the room's isrn, an underscore and the digest, while the declaration below
    // carries the digest without the room part.
    EXPECT_EQ(first->videoAppId().str(), "0-42-1_" + digest);
    EXPECT_EQ(first->getPropertyDeclarationID(), first->videoAppId());
    const auto adds = described(itemsIn((first->getAddPropertyDeclarations())));
    EXPECT_EQ(adds, (std::vector<std::string>{"add children.c1 children.TV.videoAppId VideoScreen 42 SKU " + digest}));
    const std::string c2TV = "c2TV";
    const std::string otherDigest = md5Hex(std::span(reinterpret_cast<const uint8_t*>(c2TV.data()), c2TV.size()));
    // Both screens have the uid "TV", so only the container uid keeps their ids apart.
    EXPECT_NE(otherDigest, digest);
    EXPECT_EQ(described(itemsIn((second->getAddPropertyDeclarations()))),
              (std::vector<std::string>{"add children.c2 children.TV.videoAppId VideoScreen 0  " + otherDigest}));
    EXPECT_EQ(first->getUpdatePropertyDeclarations()->length(), 0u);
    EXPECT_EQ(described(itemsIn((first->getRemovePropertyDeclarations()))),
              (std::vector<std::string>{"remove children.c1 children.TV.videoAppId VideoScreen 42"}));
    // Outside any room.
    auto loose = std::make_shared<World2ObjectContainerImpl>();
    loose->setUid(Text("c3"));
    auto [unparented, looseObject] = partIn(loose, "TV");
    // Without a room there is no isrn to build from, and the part answers with a fixed id.
    EXPECT_EQ(unparented->videoAppId(), "unparentedVideoApp");
    // The part still declares its add, with a null value and no sku; VideoScreen does not refuse
    // as the click counter does.
    EXPECT_EQ(described(itemsIn((unparented->getAddPropertyDeclarations()))),
              (std::vector<std::string>{"add children.c3 children.TV.videoAppId VideoScreen 0  null"}));
}

// The alert itself, on a screen: its own runtime, so no room context here.
TEST(StrategyRefusal, TheWarningTextShowsWhenTheMaskHasWarning) {
    testing::UITestStage ui{400, 300};
    auto sm = platform::SystemManager::create(ui.stagePtr());
    auto app = std::make_shared<UIComponent>();
    sm->setApplication(app);
    ui.runFrames(1);
    // Has to be set before the refusal, since the level decides whether a warning opens an alert
    // at all.
    KalvoAlert::setAlertLevel(LogLevel::WARNING);
    auto holder = std::make_shared<World2ObjectContainerImpl>();
    holder->setUid(Text("c1"));
    // An inventory info on which no sku was ever set is enough to trigger the refusal.
    holder->setInventoryInfo(std::make_shared<InventoryInfoImpl>());
    auto clicker = std::make_shared<World2PersistableObjectImpl>();
    clicker->setUid(Text("o1"));
    clicker->setParent(holder);
    MAVOneCounter mav;
    EXPECT_TRUE(mav.getAddPropertyDeclarations(clicker, Text("children.c1")).empty());
    // Gives the alert frames in which to appear before the popups are searched.
    ui.runFrames(2);
    std::vector<std::string> texts;
    // Other popups are skipped by the cast, so the comparison below demands exactly one alert with
    // this text.
    for (int i = 0; i < sm->popUpChildren()->numChildren(); ++i)
        if (auto alert = std::dynamic_pointer_cast<Alert>(sm->popUpChildren()->getChildAt(i)))
            texts.push_back(alert->text().str());
    EXPECT_EQ(texts, std::vector<std::string>{"will not add MAVOneCounter persistable object declaration, because it "
                                              "has no sku set, maybe you are adding it by uri?"});
    // Detaches the application from the system manager before the local stage and manager are
    // destroyed.
    sm->setApplication(nullptr);
}

}  // namespace
}  // namespace kalvo
