/*
 * Sets up, checks and prepares for storing a room object that holds one container per facing. The
 * containers sit in attitudeReferences, a map from facing to either a reference or the container
 * itself, and the methods here all work on that map. Validation accepts both forms and copes with
 * containers still loading, while the storing steps handle references only.
 */
#include "module/world2/objects/World2ObjectComponentImpl.h"

#include <array>
#include <string>

#include "core/or/ObjectRefImpl.h"
#include "core/or/ObjectStoreDescription.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "platform/value/ItemPendingError.h"

namespace kalvo {
namespace {

// The component types that validate accepts; a new type has to be added here or its objects are
// reported.
constexpr std::array<std::string_view, 6> kObjectTypes = {
    World2ComponentType::DECORATION_VALUE, World2ComponentType::ENTERTAINMENT_VALUE,
    World2ComponentType::FURNITURE_VALUE,  World2ComponentType::INTERACTIVE_VALUE,
    World2ComponentType::LUXUS_VALUE,      World2ComponentType::OBJECT_VALUE};

void add(Array& problems, std::string text) {
    problems.push(Value(Text(std::move(text))));
}

// The container a facing reference names: the reference's data (which throws the pending-data
// error while it loads), or the value itself when it is no reference.
std::shared_ptr<World2ObjectContainer> containerOf(const Value& reference) {
    if (auto* ref = reference.asPtr<ObjectRefImpl>()) return ref->getData().as<World2ObjectContainer>();
    return reference.as<World2ObjectContainer>();
}

}  // namespace

// The map starts empty but not null, so facings can be added at once. No default attitude is
// chosen here.
void World2ObjectComponentImpl::initDefaults() {
    setAttitudeReferences(makeObject());
    setType(World2ComponentType::OBJECT);
}

std::shared_ptr<Array> World2ObjectComponentImpl::validate() {
    auto problems = makeArray();
    if (attitudeImplementations()) add(*problems, "attitudeImplementations is still set, please upgrade the object");
    const auto& references = attitudeReferences();
    if (const auto& facing = defaultAttitude()) {
        // A missing map counts like a map without the facing, so the default is reported in both
        // cases.
        if (!references || !references->members().find(facing->val().view()))
            add(*problems, "default attitude set but does not exist");
    } else {
        add(*problems, "no default attitude set");
    }
    if (const auto& kind = type()) {
        bool valid = false;
        for (auto name : kObjectTypes) valid = valid || kind->val() == name;
        if (!valid) add(*problems, "type set but does not seem to be valid for object component");
    } else {
        add(*problems, "type not set");
    }
    bool someLocked = false;
    bool someUnlocked = false;
    if (references) {
        for (const auto& [facing, reference] : references->members().entries()) {
            std::shared_ptr<World2ObjectContainer> container;
            try {
                container = containerOf(reference);
            } catch (const ItemPendingError&) {
                // A container still loading adds a text and is skipped, so one pending facing does
                // not stop the check of the others. It also takes no part in the locked comparison
                // below.
                add(*problems, "some containers are still pending and could not be validated");
                continue;
            }
            if (!container) continue;
            (container->locked() ? someLocked : someUnlocked) = true;
            auto own = container->validate();
            if (!own || own->length() == 0) continue;
            const Text& attitude = container->attitude();
            add(*problems, "attitude " + (attitude.isNull() ? std::string("null") : attitude.str()) + " has errors: ");
            for (const auto& text : own->items()) problems->push(text);
        }
    }
    if (someLocked && someUnlocked) add(*problems, "some container are locked some are not");
    return problems;
}

void World2ObjectComponentImpl::addChildStoreDescriptions(
    std::vector<std::shared_ptr<ObjectStoreDescription>>& descriptions, std::string_view basePath, bool allowUpdate,
    bool managed, bool randomizeResourceNames) {
    // The pending-data error is not caught here, so the referenced containers must be loaded
    // before this is called.
    const auto& references = attitudeReferences();
    if (!references) return;
    for (const auto& [facing, reference] : references->members().entries()) {
        auto* ref = reference.asPtr<ObjectRefImpl>();
        if (!ref) continue;
        auto container = ref->getData().as<World2ObjectContainer>();
        if (!container) continue;
        // With the base path "a/b" and the attitude "front", the path is "a/b/front" and the
        // reference's URI becomes "object:a/b/front". Both come from one string, so reference and
        // description name the same place.
        const std::string path = std::string(basePath) + "/" + container->attitude().str();
        ref->setUri(Text("object:" + path));
        descriptions.push_back(
            std::make_shared<ObjectStoreDescription>(Text(path), Value(std::static_pointer_cast<Object>(container)),
                                                     allowUpdate, managed, randomizeResourceNames));
    }
}

// Passes the call on to the references in the map; containers held directly have no URL here and
// are skipped.
void World2ObjectComponentImpl::invalidateChildren() {
    const auto& references = attitudeReferences();
    if (!references) return;
    for (const auto& [facing, reference] : references->members().entries())
        if (auto* ref = reference.asPtr<ObjectRefImpl>()) ref->invalidateUrl();
}

}  // namespace kalvo
