/*
 * Swaps one style inside the avatar description in memory and then publishes the description with
 * the extra objects in one call. updateAvatarStyle keeps its arguments in members and reads the
 * description, at once or after a wait; apply finds the style, replaces it and publishes. The
 * members hold a single update, so an instance serves one call at a time, and it must be owned by
 * a shared_ptr because the callbacks keep it alive through shared_from_this.
 */
#include "module/shopAvatar/AvatarDescriptionUpdate.h"

#include <optional>

#include "core/avatarStyles/AvatarDescriptionLoader.h"
#include "core/builder/PathBuilder.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ObjectStoreDescription.h"
#include "domain/profile/Friends.gen.h"
#include "framework/avatarShop/model/ShopAvatarServices.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"

namespace kalvo {

namespace {

// Builds the event for failures found here, so that they reach the responder through the same fail
// as the store's own faults.
Value faultValue(const Text& code, const Text& text) {
    auto fault = std::make_shared<platform::Fault>(code, text);
    return Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr)));
}

// Gives a default Text when there is no style or its reference is not an ObjectRefImpl; such a
// style can be matched by identity only.
Text refUri(const std::shared_ptr<AvatarStyle>& style) {
    auto ref = style ? std::dynamic_pointer_cast<ObjectRefImpl>(style->avatarConfigRef()) : nullptr;
    return ref ? ref->uri() : Text();
}

}  // namespace

AvatarDescriptionUpdate::AvatarDescriptionUpdate(int32_t profileId) : profileId_(profileId) {}

void AvatarDescriptionUpdate::updateAvatarStyle(std::shared_ptr<AvatarStyle> oldStyle,
                                                std::shared_ptr<AvatarStyle> newStyle, bool select,
                                                std::shared_ptr<IResponder> responder, Extras extras) {
    oldStyle_ = std::move(oldStyle);
    newStyle_ = std::move(newStyle);
    select_ = select;
    responder_ = std::move(responder);
    extras_ = std::move(extras);
    auto self = shared_from_this();  // kept by the wait, if there is one
    std::shared_ptr<AvatarDescription> description;
    try {
        auto loader = std::make_shared<AvatarDescriptionLoader>(profileId_);
        // When this is false the call ends here, and one of the two callbacks goes on later with
        // the description or the fault.
        if (!readOrRetry([&] { description = loader->getAvatarDescription(); },
                         [self, loader](const Value& answer) { self->apply(resultOf(answer).as<AvatarDescription>()); },
                         [self](const Value& fault) { self->fail(fault); }))
            return;
    } catch (const std::exception& e) {
        fail(faultValue(Text("Client.Error"), Text(e.what())));
        return;
    }
    apply(description);
}

void AvatarDescriptionUpdate::apply(const std::shared_ptr<AvatarDescription>& description) {
    const auto& styles = description ? description->avatarStyles() : nullptr;
    std::optional<std::size_t> index;
    if (styles) {
        const Text oldRef = refUri(oldStyle_);
        // Identity is tried over the whole list first: with the old object at 2 and a style of
        // equal reference at 0, the index is 2.
        for (std::size_t i = 0; i < styles->length() && !index; ++i)
            if (styles->getItemAt(i).as<AvatarStyle>() == oldStyle_) index = i;
        // An empty reference is not compared, since it would match the first style that has none
        // either.
        for (std::size_t i = 0; i < styles->length() && !index && !oldRef.empty(); ++i)
            if (refUri(styles->getItemAt(i).as<AvatarStyle>()) == oldRef) index = i;
    }
    // A null description or one without a style list ends here too. Nothing has been changed yet,
    // so there is nothing to restore.
    if (!index) {
        fail(faultValue(Text(STYLE_NOT_FOUND), Text("the style to replace is not in the avatar description")));
        return;
    }
    const Value previous = styles->setItemAt(Value(std::static_pointer_cast<Object>(newStyle_)), *index);
    const int32_t previousSelection = description->selectedIndex();
    if (select_) description->setSelectedIndex(static_cast<int32_t>(*index));
    // Holds the description, the list and both old values by copy, so the swap can still be undone
    // when the fault arrives long after this method returned.
    auto restore = [description, styles, previous, previousSelection, i = *index] {
        styles->setItemAt(previous, i);
        description->setSelectedIndex(previousSelection);
    };
    ObjectPublisher::Descriptions stored{std::make_shared<ObjectStoreDescription>(
        Text(PathBuilder::buildUserDir(profileId_).str() + "/AvatarDescription"),
        Value(std::static_pointer_cast<Object>(description)), true)};
    stored.insert(stored.end(), extras_.begin(), extras_.end());
    auto self = shared_from_this();
    try {
        // The changed description object is itself what gets published, so the swap has to come
        // first; a later fault and an exception thrown here both undo it.
        ObjectPublisher::publish(
            stored, shopavatar::rpcManager(),
            makeResponder(
                [self](const Value&) {
                    if (self->responder_)
                        self->responder_->result(Value(std::static_pointer_cast<Object>(self->newStyle_)));
                },
                [self, restore](const Value& fault) {
                    restore();
                    self->fail(fault);
                }));
    } catch (const std::exception& e) {
        restore();
        fail(faultValue(Text("Client.Error"), Text(e.what())));
    }
}

void AvatarDescriptionUpdate::fail(const Value& fault) {
    if (responder_) responder_->fault(fault);
}

}  // namespace kalvo
