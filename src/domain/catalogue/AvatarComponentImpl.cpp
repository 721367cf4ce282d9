/*
 * Renames the old dance type while a component is decoded, marks the mesh that belongs to it, and
 * checks a finished component. Type and mesh may be decoded in either order: the type setter marks
 * a mesh already present, and otherwise isOldDance_ carries the fact over to the mesh setter. Both
 * rely on markDanceMesh, which waits for a mesh object that is still loading. validate may change
 * the component as well as read it.
 */
#include "domain/catalogue/AvatarComponentImpl.h"

#include "domain/catalogue/AppearanceRules.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/support/WireEnum.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"

namespace kalvo {

namespace {

// Treats a missing enum and one holding UNSET alike, so validate reports both with one message.
bool unsetEnum(const WireEnum* value) {
    return !value || value->val() == WireEnum::UNSET;
}

}  // namespace

void AvatarComponentImpl::setMigratedType(std::shared_ptr<AvatarComponentType> type) {
    isOldDance_ = type && type->val() == AppearanceRules::OLD_ANIMATION_TYPE;
    if (isOldDance_) {
        // A decoded value is the component's own object, never a shared constant.
        type->setVal(Text(AppearanceRules::ANIMATION_TYPE));
        // The mesh is still null when the type is decoded first; markDanceMesh then returns and
        // setMigratedMesh does the marking later.
        markDanceMesh(mesh());
    }
    setType(std::move(type));
}

void AvatarComponentImpl::setMigratedMesh(std::shared_ptr<ObjectRef> mesh) {
    // The type already carries its new name by now, so only the flag can tell an old dance from
    // other animations.
    if (isOldDance_ && mesh) markDanceMesh(mesh);
    setMesh(std::move(mesh));
}

void AvatarComponentImpl::markDanceMesh(const std::shared_ptr<ObjectRef>& mesh) {
    if (!mesh) return;
    Value object;
    try {
        object = AppearanceRules::referencedObject(*mesh);
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        // Held weakly, so that the pending load does not keep a replaced reference alive.
        std::weak_ptr<ObjectRef> weakMesh = mesh;
        pending.addResponder(
            makeResponder(weakly(weak,
                                 [weakMesh](AvatarComponentImpl* self, const Value&) {
                                     auto arrived = weakMesh.lock();
                                     if (arrived && self->mesh() == arrived)
                                         AppearanceRules::markAsDanceMesh(arrived->data());
                                 }),
                          // A mesh that fails to load is not drawn at all, so there is nothing left to mark.
                          [](const Value&) {}));
        return;
    }
    AppearanceRules::markAsDanceMesh(object);
}

void AvatarComponentImpl::initDefaults() {
    setId(Text(""));
    setMesh(std::make_shared<ObjectRef>());
    setUpcutDepth(1);
    setSex(std::make_shared<AvatarSex>());
    setType(std::make_shared<AvatarComponentType>());
    auto texture = std::make_shared<AvatarTexture>();
    texture->setFile(std::make_shared<ResourceRef>());
    texture->setUseSeperate(false);
    setTexture(std::move(texture));
}

std::shared_ptr<Array> AvatarComponentImpl::validate() {
    auto problems = makeArray();
    // Decides both whether the texture is dropped and whether a missing one counts as a problem.
    const bool animation = type() && type()->val() == AppearanceRules::ANIMATION_TYPE;
    // An animation plays its own file; a texture left on it would only be merged by mistake.
    if (animation) setTexture(nullptr);
    if (!mesh())
        problems->push(Value(Text("mesh is not set")));
    else if (mesh()->uri().empty())
        problems->push(Value(Text("no uri set for mesh")));
    if (unsetEnum(sex().get())) problems->push(Value(Text("sex is not set")));
    if (!animation) {
        if (!texture())
            problems->push(Value(Text("texture not set")));
        else if (!texture()->file() || !AppearanceRules::usableFile(*texture()->file()))
            problems->push(Value(Text("texture file not set")));
    }
    if (unsetEnum(type().get())) problems->push(Value(Text("type is not set")));
    if (id().empty()) problems->push(Value(Text("id is not set")));
    return problems;
}

}  // namespace kalvo
