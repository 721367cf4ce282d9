/*
 * Runs objects through the add, update and remove calls of a PersistenceUtil and compares the
 * three lists it has gathered with expected text lines. Strategies are registered through static
 * calls, while the pending lists belong to one instance, so each table row starts from a new
 * PersistenceUtil. The order of calls is what the rows vary, because a later call can cancel or
 * alter what an earlier one left pending. The last two tests cover what a reset drops and keeps,
 * and what the registry answers for a kind it does not know.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/persistence/PersistenceUtil.h"
#include "module/world2/objects/World2ObjectContainerImpl.h"
#include "module/world2/objects/World2PersistableObjectImpl.h"
#include "module/world2/persistence/strategies/HLO.h"
#include "module/world2/persistence/strategies/OneCounter.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "platform/value/Coerce.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// Persistable objects in containers, and one accumulator collecting between two saves.
class Accumulator : public testing::CoreTest {
public:
    Accumulator() {
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<OneCounter>());
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<HLO>());
    }

    // An object of the kind in a container of its own; line item 0 places it without owned item.
    std::shared_ptr<World2PersistableObjectImpl> place(const char* uid, const char* ptype, const char* containerUid,
                                                       int32_t lineItem) {
        // Each call builds a new container even when the uid repeats, so two calls with "C1" give
        // equal paths but different container instances.
        auto container = std::make_shared<World2ObjectContainerImpl>();
        container->setUid(Text(containerUid));
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setLineItemId(lineItem);
        // The sku is set even with line item 0, because HLO refuses to declare an object whose
        // container has none.
        info->setSku(Text("SKU"));
        container->setInventoryInfo(info);
        auto object = std::make_shared<World2PersistableObjectImpl>();
        object->setUid(Text(uid));
        object->setPtype(Text(ptype));
        object->setParent(container);
        containers.push_back(container);
        return object;
    }

    // Imitates a user's change. Both halves matter: the stored value is what a declaration
    // carries, and the mark is what makes the strategy declare an update for that place. The list
    // of marks is replaced, not extended, so repeated edits still leave one mark.
    static void edit(World2PersistableObjectImpl& object, const char* text) {
        if (!object.transients()) object.setTransients(makeObject());
        object.transients()->set(Text("text"), Value(Text(text)));
        object.setHasUpdatedProperty(true);
        object.setUpdatedProperties(std::make_shared<ArrayCollection>(ValueList{Value(Text("transients.text"))}));
    }

    static std::string shown(const Value& value) { return value.isNull() ? "null" : coerceText(value).str(); }

    // Keeps the order of the list, so an expectation also fixes the order in which declarations
    // were recorded. The kind is not printed, since each list is compared on its own.
    static std::vector<std::string> described(const std::shared_ptr<ArrayCollection>& list) {
        std::vector<std::string> out;
        for (const auto& item : list->items()) {
            auto d = item.as<PropertyDeclaration>();
            std::string line = d->path().str() + "." + d->key().str();
            // Path "children.C1", key "children.A.transients.text", line item 42 and value "Ring
            // me" give "children.C1.children.A.transients.text 42 Ring me".
            if (auto add = item.as<AddPropertyDeclaration>())
                line += " " + std::to_string(add->lineItemId()) + " " + shown(add->value());
            if (auto update = item.as<UpdatePropertyDeclaration>())
                line += " " + std::to_string(update->lineItemId()) + " " + shown(update->value());
            // A removal has no value to print, so its line ends with the line item.
            if (auto remove = item.as<RemovePropertyDeclaration>()) line += " " + std::to_string(remove->lineItemId());
            out.push_back(line);
        }
        return out;
    }

    // Holds a reference to each container for the life of the fixture, as place() hands back only
    // the object.
    std::vector<std::shared_ptr<World2ObjectContainerImpl>> containers;
};

Value v(const std::shared_ptr<Object>& object) {
    return Value(object);
}

TEST_F(Accumulator, WhatOneSaveSends) {
    using Lines = std::vector<std::string>;
    // The lambdas capture nothing and get the fixture as an argument, which lets the table be
    // built before any scenario runs. The three lists are the expected state after run has
    // finished.
    struct Row {
        const char* what;
        std::function<void(Accumulator&, PersistenceUtil&)> run;
        Lines add, update, remove;
    };
    const Row rows[] = {
        {"placed, the text edited before the save: the adds carry the value current at the save",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 42);
             util.addPersistables({v(a)});
             // The add recorded a null text. The update that follows creates no entry of its own
             // but fills that add with "Ring me"; the counter was not edited and stays null.
             edit(*a, "Ring me");
             util.updatePersistables({v(a)});
         },
         {"children.C1.children.A.transients.text 42 Ring me", "children.C1.children.A.transients.counter 42 null"},
         {},
         {}},
        {"there before, changed",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 42);
             edit(*a, "Hi");
             // With no add pending for the object, the change becomes an update, and only for the
             // marked text.
             util.updatePersistables({v(a)});
         },
         {},
         {"children.C1.children.A.transients.text 42 Hi"},
         {}},
        {"there before, taken out",
         [](Accumulator& t, PersistenceUtil& util) { util.removePersistables({v(t.place("H", "HLO", "C1", 42))}); },
         {},
         {},
         {"children.C1.children.H.transients.status 42"}},
        {"placed, then taken out",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 42);
             util.addPersistables({v(a)});
             // Both pending adds, text and counter, are withdrawn and no removal takes their
             // place.
             util.removePersistables({v(a)});
         },
         {},
         {},
         {}},
        {"placed without owned item, then taken out",
         [](Accumulator& t, PersistenceUtil& util) {
             // Line item 0 checks that the pending add is also found again when no owned item
             // identifies it.
             auto h = t.place("H", "HLO", "C1", 0);
             util.addPersistables({v(h)});
             util.removePersistables({v(h)});
         },
         {},
         {},
         {}},
        {"taken out, put back in another container of the same owned item, then changed: an update",
         [](Accumulator& t, PersistenceUtil& util) {
             util.removePersistables({v(t.place("A", "OneCounter", "C1", 42))});
             // A new instance in a new container, so neither the pointer nor the container path
             // can link it to the removal. Uid "A" and line item 42 are what the two have in
             // common.
             auto back = t.place("A", "OneCounter", "C2", 42);
             // Cancels the two pending removals and records no add, so the object counts as one
             // that was there before. The later edit is therefore an update, under the new path in
             // C2.
             util.addPersistables({v(back)});
             edit(*back, "Back");
             util.updatePersistables({v(back)});
         },
         {},
         {"children.C2.children.A.transients.text 42 Back"},
         {}},
        {"without owned item taken out and put back: the address entry is cut at the removal",
         [](Accumulator& t, PersistenceUtil& util) {
             auto h = t.place("H", "HLO", "C1", 0);
             util.removePersistables({v(h)});
             util.addPersistables({v(h)});
         },
         {},
         {},
         {}},
        {"changed without owned item, then taken out: the update goes and no removal is recorded",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 0);
             edit(*a, "Gone");
             util.updatePersistables({v(a)});
             // The outcome differs by property: the text had a pending update, which disappears
             // without a removal, while the counter had nothing pending and gets its removal.
             util.removePersistables({v(a)});
         },
         {},
         {},
         {"children.C1.children.A.transients.counter 0"}},
        {"changed, then taken out with an owned item that has pending adds: the update goes, the removals stay",
         [](Accumulator& t, PersistenceUtil& util) {
             // H shares line item 42 with A, and its pending add is the only difference between
             // this row and the next one. It makes the removal of A drop A's update.
             auto h = t.place("H", "HLO", "C1", 42);
             util.addPersistables({v(h)});
             auto a = t.place("A", "OneCounter", "C1", 42);
             edit(*a, "Gone");
             util.updatePersistables({v(a)});
             util.removePersistables({v(a)});
         },
         {"children.C1.children.H.transients.status 42 null"},
         {},
         {"children.C1.children.A.transients.text 42", "children.C1.children.A.transients.counter 42"}},
        {"changed, then taken out with an owned item that has nothing pending: both stay",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 42);
             edit(*a, "Gone");
             util.updatePersistables({v(a)});
             // Line item 42 has no pending add here, so the text update remains beside the two
             // removals.
             util.removePersistables({v(a)});
         },
         {},
         {"children.C1.children.A.transients.text 42 Gone"},
         {"children.C1.children.A.transients.text 42", "children.C1.children.A.transients.counter 42"}},
        {"updates asked twice without a reset are recorded twice",
         [](Accumulator& t, PersistenceUtil& util) {
             auto a = t.place("A", "OneCounter", "C1", 42);
             edit(*a, "Twice");
             util.updatePersistables({v(a)});
             // The first call leaves the marks on the object, so the second one declares the same
             // place again.
             util.updatePersistables({v(a)});
         },
         {},
         {"children.C1.children.A.transients.text 42 Twice", "children.C1.children.A.transients.text 42 Twice"},
         {}},
        {"placed twice: the second add changes nothing",
         [](Accumulator& t, PersistenceUtil& util) {
             auto h = t.place("H", "HLO", "C1", 42);
             util.addPersistables({v(h), v(h)});
         },
         {"children.C1.children.H.transients.status 42 null"},
         {},
         {}},
        {"two objects of one owned item placed: each declares",
         [](Accumulator& t, PersistenceUtil& util) {
             // Line item 42 alone does not make two adds the same; the object counts too. The
             // entries follow the order of the arguments.
             util.addPersistables({v(t.place("H", "HLO", "C1", 42)), v(t.place("G", "HLO", "C1", 42))});
         },
         {"children.C1.children.H.transients.status 42 null", "children.C1.children.G.transients.status 42 null"},
         {},
         {}},
        {"a kind without strategy declares nothing",
         [](Accumulator& t, PersistenceUtil& util) {
             auto x = t.place("X", "Unknown", "C1", 42);
             util.addPersistables({v(x)});
             util.removePersistables({v(x)});
         },
         {},
         {},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new instance for each row keeps pending entries from leaking into the next; the
        // containers and registered strategies are shared by the rows.
        PersistenceUtil util;
        row.run(*this, util);
        EXPECT_EQ(described(util.propertyDeclarations()->add()), row.add);
        EXPECT_EQ(described(util.propertyDeclarations()->update()), row.update);
        EXPECT_EQ(described(util.propertyDeclarations()->remove()), row.remove);
    }
}

TEST_F(Accumulator, AResetEmptiesListsAndIndexesAndKeepsThePets) {
    PersistenceUtil util;
    auto pets = std::make_shared<PetDeclarations>();
    util.setPetDeclarations(pets);
    auto a = place("A", "OneCounter", "C1", 42);
    // Leaves two pending removals, text and counter, for the reset to clear.
    util.removePersistables({v(a)});
    util.reset();
    EXPECT_EQ(util.propertyDeclarations()->remove()->length(), 0u);
    EXPECT_EQ(util.petDeclarations(), pets);
    // The index forgot the removal: putting the object back now is a placement.
    util.addPersistables({v(a)});
    // Text and counter. If the removals were still indexed, the add would cancel against them and
    // the list would be empty.
    EXPECT_EQ(util.propertyDeclarations()->add()->length(), 2u);
    // And it counts as added: its edit rides on the add.
    edit(*a, "Fresh");
    util.updatePersistables({v(a)});
    EXPECT_EQ(util.propertyDeclarations()->update()->length(), 0u);
    // Item 0 is the text, because OneCounter declares it before the counter.
    EXPECT_EQ(util.propertyDeclarations()->add()->getItemAt(0).as<AddPropertyDeclaration>()->value().asText(), "Fresh");
}

TEST_F(Accumulator, RegistryForwardsWithEmptyAnswersWithoutStrategy) {
    auto a = place("A", "OneCounter", "C1", 42);
    // The id joins container uid "C1" and object uid "A" without a separator.
    EXPECT_EQ(PersistenceUtil::getPropertyDeclarationID("OneCounter", Text("children.C1"), a), "C1A");
    EXPECT_EQ(a->getPropertyDeclarationID(), "C1A");
    EXPECT_EQ(PersistenceUtil::getAttributeHints("OneCounter").size(), 4u);
    // An unknown kind gives an empty text, not a null one, so callers can tell this answer from a
    // null id.
    const auto id = PersistenceUtil::getPropertyDeclarationID("Unknown", Text("children.C1"), a);
    EXPECT_FALSE(id.isNull());
    EXPECT_EQ(id, "");
    EXPECT_TRUE(PersistenceUtil::getAddPropertyDeclarations("Unknown", Text("children.C1"), a).empty());
    EXPECT_TRUE(PersistenceUtil::getRemovePropertyDeclarations("Unknown", Text("children.C1"), a).empty());
    EXPECT_TRUE(PersistenceUtil::getUpdatePropertyDeclarations("Unknown", Text("children.C1"), a).empty());
    EXPECT_TRUE(PersistenceUtil::getAttributeHints("Unknown").empty());
    EXPECT_TRUE(PersistenceUtil::checkStatusAndInjectAddDeclarationsIfMissing("Unknown", a).empty());
    // addEditors appends to the array it is given, so a length of 0 shows that nothing was
    // offered.
    auto editors = makeArray();
    PersistenceUtil::addEditors("Unknown", a, editors);
    EXPECT_EQ(editors->length(), 0u);
}

}  // namespace
}  // namespace kalvo
