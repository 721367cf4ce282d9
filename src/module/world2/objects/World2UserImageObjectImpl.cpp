/*
 * Keeps one user picture in step between the object, its World2ConstraintPartImpl parts and what
 * is handed to persistence. Changes of picture made here go through showUserImage, which sets the
 * object first and then the parts. A new picture is a ResourceRefImpl whose uri is CREATIONURI:
 * getAttachments wraps its bytes under the uri that getResourceUri works out. The remaining calls
 * forward to PersistenceUtil with the fixed PERSISTENCE_TYPE, and those that need a path take it
 * from the container.
 */
#include "module/world2/objects/World2UserImageObjectImpl.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "core/user/UserHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/content/Attachments.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomUpdates.gen.h"
#include "module/world2/objects/IWorld2ContainerRoom.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

namespace {

// Gives null both for a null image and for an image of another class, so one test of the result
// covers the two cases.
std::shared_ptr<ResourceRefImpl> repositoryReference(const std::shared_ptr<Object>& image) {
    return std::dynamic_pointer_cast<ResourceRefImpl>(image);
}

// A null reference counts as not new, which is why getAttachments can use its reference after this
// check alone.
bool isNewPicture(const std::shared_ptr<ResourceRefImpl>& ref) {
    return ref && ref->uri().view() == ResourceRefImpl::CREATIONURI;
}

}  // namespace

void World2UserImageObjectImpl::initDefaults() {
    roomkinds::initObjectDefaults(*this, Text("UserImageObject"), true);
}

// The object and its parts share the same image object, not copies. Nothing is marked for saving
// here; a change that has to be stored also needs markUserImageUpdated.
void World2UserImageObjectImpl::showUserImage(std::shared_ptr<Object> image) {
    setUserImage(image);
    if (!children()) return;
    for (const auto& child : children()->items())
        if (auto part = child.as<World2ConstraintPartImpl>()) part->setUserImage(image);
}

// Accepts both forms of a picture: a non-empty text becomes a reference built from that text, and
// any other value is taken as an object.
void World2UserImageObjectImpl::showStoredPicture(const Value& picture) {
    if (picture.isText() && !picture.asText().empty()) {
        showUserImage(std::make_shared<ResourceRefImpl>(picture.asText()));
        return;
    }
    showUserImage(picture.asObject());
}

// Repeated calls leave a single PROPERTY entry, since the list is searched before the name is
// added; the list itself is made on demand.
void World2UserImageObjectImpl::markUserImageUpdated() {
    setHasUpdatedProperty(true);
    if (!updatedProperties()) setUpdatedProperties(std::make_shared<ArrayCollection>());
    for (const auto& name : updatedProperties()->items())
        if (name.isText() && name.asText() == PROPERTY) return;
    updatedProperties()->addItem(Value(Text(PROPERTY)));
}

// A picture the object already has wins: it is pushed to the parts, and their own resources are
// left alone. Only without one are the parts searched.
void World2UserImageObjectImpl::initialize() {
    World2ObjectModel<World2UserImageObject>::initialize();
    if (userImage()) {
        showUserImage(userImage());
        return;
    }
    if (!children()) return;
    // A frame that comes with a picture in a part takes it over as its own.
    bool taken = false;
    for (const auto& child : children()->items()) {
        auto part = child.as<World2ConstraintPartImpl>();
        if (!part || !part->resource()) continue;
        auto resource = part->resource();
        // The part gives its resource up because the picture now belongs to the object; the local
        // pointer keeps it alive in between. The loop goes on after a find, so with pictures A and
        // B in two parts, B ends up as the user image everywhere.
        part->setResource(nullptr);
        showUserImage(resource);
        taken = true;
    }
    // Only a frame that took a picture over reports itself to the room's persistence; one that
    // arrived with its own user image returned earlier.
    if (!taken) return;
    auto container = parent();
    auto roomModel = container ? container->parent() : nullptr;
    // Casting a null pointer gives null, so a missing container, a missing room and a room of
    // another kind all end at the same check below.
    auto* room = dynamic_cast<const IWorld2ContainerRoom*>(roomModel.get());
    if (room && room->persistenceUtil())
        room->persistenceUtil()->addPersistables({Value(std::static_pointer_cast<Object>(shared_from_this()))});
}

// A picture that already has a real uri keeps it. Otherwise the uri is built from the signed-on
// user's directory and a file name: line item 57 gives a name of "57_userImage.png", while a
// missing inventory info or a line item of 0 puts the declaration id in place of the number.
Text World2UserImageObjectImpl::getResourceUri() {
    auto ref = repositoryReference(userImage());
    if (ref && !ref->uri().isNull() && !ref->uri().empty() && !isNewPicture(ref)) return ref->uri();
    const auto info = getRelatedInventoryInfo();
    const int32_t lineItem = info ? info->lineItemId() : 0;
    const std::string file = lineItem != 0 ? std::to_string(lineItem) : getPropertyDeclarationID().str();
    return Text("resource:" + PathBuilder::buildUserDir(signedOnProfileId()).str() + "/userImage/" + file +
                "_userImage.png");
}

// Gives an empty array unless the picture is new, so a picture that already has its own uri is not
// attached again.
std::shared_ptr<Array> World2UserImageObjectImpl::getAttachments() {
    auto attachments = makeArray();
    auto ref = repositoryReference(userImage());
    if (!isNewPicture(ref)) return attachments;
    auto attachment = std::make_shared<ResourceAttachmentImpl>();
    // The reference still carries the CREATIONURI marker, so the target has to come from
    // getResourceUri.
    attachment->setUri(getResourceUri());
    attachment->setName(Text(FILE_NAME));
    attachment->setData(ref->attachmentData());
    attachment->setAllowUpdate(true);
    attachment->setManaged(false);
    attachments->push(Value(std::static_pointer_cast<Object>(attachment)));
    return attachments;
}

// A source of another class or without a picture changes nothing, and this object keeps the
// picture it has.
void World2UserImageObjectImpl::copyOnRotate(std::shared_ptr<World2Object> source) {
    auto old = std::dynamic_pointer_cast<World2UserImageObject>(source);
    if (!old || !old->userImage()) return;
    auto copy = ObjectUtil::getInstance().copyObject(Value(old->userImage())).asObject();
    if (auto oldRef = repositoryReference(old->userImage())) {
        // The pending bytes are the client's own and not part of a copy.
        if (auto ref = repositoryReference(copy); ref && oldRef->hasAttachmentData())
            ref->setAttachmentData(oldRef->attachmentData());
        showUserImage(copy);
        // Only a repository reference is marked as updated; a picture of any other class is shown
        // as a copy without a mark.
        markUserImageUpdated();
        return;
    }
    showUserImage(copy);
}

// Has the same form as in World2PersistableObjectImpl: uid "42" gives "children.42" and a null uid
// "children.null".
Text World2UserImageObjectImpl::getPath() {
    const auto container = parent();
    const Text uid = container ? container->uid() : Text();
    return Text("children." + (uid.isNull() ? std::string("null") : uid.str()));
}

Text World2UserImageObjectImpl::getIsrn() {
    const auto container = parent();
    const auto room = container ? container->parent() : nullptr;
    return room ? room->isrn() : Text();
}

std::shared_ptr<InventoryInfo> World2UserImageObjectImpl::getRelatedInventoryInfo() {
    const auto container = parent();
    return container ? container->inventoryInfo() : nullptr;
}

// Besides naming the declaration, this id serves getResourceUri as the file name when there is no
// line item, so a change to it also moves where such pictures are addressed.
Text World2UserImageObjectImpl::getPropertyDeclarationID() {
    return PersistenceUtil::getPropertyDeclarationID(PERSISTENCE_TYPE, getPath(), shared_from_this());
}

std::shared_ptr<ArrayCollection> World2UserImageObjectImpl::getAttributeHints() {
    return std::make_shared<ArrayCollection>(PersistenceUtil::getAttributeHints(PERSISTENCE_TYPE));
}

// The declarations are wrapped in a new collection at each call, so adding to or removing from the
// result does not alter the object.
std::shared_ptr<ArrayCollection> World2UserImageObjectImpl::getAddPropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getAddPropertyDeclarations(PERSISTENCE_TYPE, getPath(), shared_from_this()));
}

std::shared_ptr<ArrayCollection> World2UserImageObjectImpl::getUpdatePropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getUpdatePropertyDeclarations(PERSISTENCE_TYPE, getPath(), shared_from_this()));
}

std::shared_ptr<ArrayCollection> World2UserImageObjectImpl::getRemovePropertyDeclarations() {
    return std::make_shared<ArrayCollection>(
        PersistenceUtil::getRemovePropertyDeclarations(PERSISTENCE_TYPE, getPath(), shared_from_this()));
}

// Without a shared owner the target passed here is null, whereas the neighbouring calls through
// shared_from_this would throw.
void World2UserImageObjectImpl::applyProductAttributes(std::shared_ptr<Object> attributes) {
    PersistenceUtil::applyProductAttributes(attributes, PERSISTENCE_TYPE, platform::weakOf(this).lock());
}

void World2UserImageObjectImpl::addEditors(std::shared_ptr<Array> editors) {
    PersistenceUtil::addEditors(PERSISTENCE_TYPE, shared_from_this(), editors);
}

}  // namespace kalvo
