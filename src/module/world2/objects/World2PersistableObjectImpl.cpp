/*
 * Answers the persistence questions of a room object by handing them to PersistenceUtil under the
 * object's own ptype, so the ptype held at the moment of the call selects the strategy. The
 * declaration calls and the declaration id also pass the path that getPath derives from the
 * container. Path, room id and inventory info are read through the parent at each call and nothing
 * is cached, so they follow a change of container.
 */
#include "module/world2/objects/World2PersistableObjectImpl.h"

#include <string>

#include "core/persistence/PersistenceUtil.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/room/Room.gen.h"
#include "platform/util/WeakSelf.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

void World2PersistableObjectImpl::initDefaults() {
    roomkinds::initObjectDefaults(*this, Text("PersistableObject"), false);
    setUpdatedProperties(std::make_shared<ArrayCollection>());
}

// A null uid is written out as a word, giving "children.null"; a uid of "42" gives "children.42".
Text World2PersistableObjectImpl::getPath() {
    const auto container = parent();
    const Text uid = container ? container->uid() : Text();
    return Text("children." + (uid.isNull() ? std::string("null") : uid.str()));
}

// Goes up two levels, from the object to its container and on to that container's parent; a gap at
// either level gives a default Text.
Text World2PersistableObjectImpl::getIsrn() {
    const auto container = parent();
    const auto room = container ? container->parent() : nullptr;
    return room ? room->isrn() : Text();
}

std::shared_ptr<InventoryInfo> World2PersistableObjectImpl::getRelatedInventoryInfo() {
    const auto container = parent();
    return container ? container->inventoryInfo() : nullptr;
}

std::shared_ptr<ArrayCollection> World2PersistableObjectImpl::getAttributeHints() {
    return std::make_shared<ArrayCollection>(PersistenceUtil::getAttributeHints(ptype().view()));
}
// Handing over shared_from_this needs a shared owner, so this call and its siblings cannot be made
// from the constructor or on an instance held by value.
std::shared_ptr<ArrayCollection> World2PersistableObjectImpl::getAddPropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getAddPropertyDeclarations(ptype().view(), getPath(), shared_from_this()));
}
std::shared_ptr<ArrayCollection> World2PersistableObjectImpl::getUpdatePropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getUpdatePropertyDeclarations(ptype().view(), getPath(), shared_from_this()));
}
std::shared_ptr<ArrayCollection> World2PersistableObjectImpl::getRemovePropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getRemovePropertyDeclarations(ptype().view(), getPath(), shared_from_this()));
}
Text World2PersistableObjectImpl::getPropertyDeclarationID() {
    return PersistenceUtil::getPropertyDeclarationID(ptype().view(), getPath(), shared_from_this());
}

// The locked weak handle is null when no shared pointer owns the object, where shared_from_this
// would throw.
void World2PersistableObjectImpl::applyProductAttributes(std::shared_ptr<Object> attributes) {
    PersistenceUtil::applyProductAttributes(attributes, ptype().view(), platform::weakOf(this).lock());
}

void World2PersistableObjectImpl::applyAttributes(std::shared_ptr<Object> attributes) {
    applyProductAttributes(std::move(attributes));
}

void World2PersistableObjectImpl::addEditors(std::shared_ptr<Array> editors) {
    PersistenceUtil::addEditors(ptype().view(), shared_from_this(), editors);
}

// The copy keeps later edits of one object's properties from showing up in the other's; a null
// source leaves the properties as they are.
void World2PersistableObjectImpl::copyOnRotate(std::shared_ptr<World2Object> source) {
    if (!source) return;
    const Value copy = ObjectUtil::getInstance().copyObject(Value(source->properties()));
    setProperties(copy.asObject());
}

void World2PersistableObjectImpl::injectValidationHint(Array& hints) const {
    for (const auto& hint : hints.items())
        if (hint.isText() && hint.asText() == ptype().view()) return;
    hints.push(Value(ptype()));
}

}  // namespace kalvo
