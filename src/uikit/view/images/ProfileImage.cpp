/*
 * Turns a profile record into a resource reference, and the reference into something the image can
 * show: a built-in class, a URL known at once, or a URL that arrives later. Setting an id fetches
 * the record, if need be after a wait. A new record, a new picture version in the bound record or
 * another broken class just marks the picture as stale, and the next properties pass rebuilds it.
 * One reference at most is waited for, and it is dropped before a rebuild, so a late URL cannot
 * replace a newer picture.
 */
#include "uikit/view/images/ProfileImage.h"

#include <cmath>

#include "core/builder/PathBuilder.h"
#include "core/cache/GlobalContentCache.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ClassObject.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Runtime.h"
#include "runtime/proxy/ItemPendingResponder.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.ProfileImage");
}

// The built-in class a reference names instead of a file: the kit's broken profile picture,
// or a class registered under that name.
const ClassInfo* injectedClassOf(const Text& name) {
    // Matched before the registry is asked, so the broken picture is found even with no current
    // runtime; any other name then gives null.
    if (name.view() == PathBuilder::BrokenProfileImage) return &BrokenProfileImage::classInfoStatic();
    platform::Runtime* rt = platform::Runtime::currentOrNull();
    return rt ? rt->classes().findClass(name.view()) : nullptr;
}

}  // namespace

// --- the broken profile picture

BrokenProfileImage::BrokenProfileImage() {
    auto& g = graphics();
    g.beginFill(GROUND_COLOR);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    g.beginFill(FIGURE_COLOR);
    g.drawCircle(SIZE / 2, 19, 10);
    g.drawEllipse(8, 32, SIZE - 16, SIZE - 32);
    g.endFill();
}

// --- the control

ProfileImage::ProfileImage()
    : broken_(&BrokenProfileImage::classInfoStatic()), contentLoader_(GlobalContentCache::instance()) {
    setCacheGroup(Text(CACHE_GROUP));
}

ProfileImage::~ProfileImage() = default;

uint32_t ProfileImage::profileId() const {
    return profileInfo_ ? profileInfo_->profileId() : storedId_;
}

double ProfileImage::pictureVersion() const {
    return profileInfo_ ? profileInfo_->pictureVersion() : pictureVersion_;
}

void ProfileImage::setProfileId(uint32_t id) {
    // The stored id starts at 0, so setting 0 on a fresh control does nothing.
    if (id == storedId_ || (profileInfo_ && profileInfo_->profileId() == id)) return;
    storedId_ = id;
    bindProfile(id);
}

void ProfileImage::bindProfile(uint32_t id) {
    std::shared_ptr<IBaseProfileInfo> record;
    try {
        // A record that is not there yet is reported by a thrown ItemPendingError, so the line
        // that binds it is reached just when the record is at hand.
        record = ProfileHost::getInstance()->getBaseProfileInfo(static_cast<int32_t>(id), true);
    } catch (const ItemPendingError& pending) {
        showSource(Value::null());
        // An answer for an id set before the last one binds nothing.
        ItemPendingError wait = pending;
        // The id travels with the responder and comes back as its first parameter. After setting 7
        // and then 9, the answer for 7 finds 9 stored and is dropped. A matching answer runs
        // bindProfile again from the start, which may wait once more. The control must be owned by
        // a shared_ptr for shared_from_this to work.
        wait.addResponder(std::make_shared<ItemPendingResponder>(
            shared_from_this(),
            [](const ObjectPtr& target, Args params) {
                auto self = std::static_pointer_cast<ProfileImage>(target);
                const auto asked = static_cast<uint32_t>(params[0].asNumber());
                if (self->storedId_ == asked) self->bindProfile(asked);
            },
            ValueList{Value(static_cast<double>(id))}));
        return;
    }
    setProfileInfo(std::move(record));
}

void ProfileImage::profileChanged(platform::Event& e) {
    auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
    // The picture's address depends on its version, so changes to the record's other properties
    // cause no rebuild.
    if (change && change->property() == "pictureVersion") handlePictureChanged(&e);
}

void ProfileImage::setProfileInfo(std::shared_ptr<IBaseProfileInfo> record) {
    // Leaves before anything is cleared, so binding the same record again does not blank the
    // picture.
    if (record == profileInfo_) return;
    stopWaiting();
    // The rebuild waits for the next properties pass; without this the former user's picture would
    // stay under the new record until then.
    showSource(Value::null());
    versionWatch_.reset();
    profileInfo_ = std::move(record);
    // A null record, or one that sends no events, gives a null cast and is simply not watched.
    if (auto* events = dynamic_cast<WireEventSource*>(profileInfo_.get())) {
        versionWatch_ = events->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                 weakly(this, &ProfileImage::profileChanged), false, 0);
    }
    handlePictureChanged();
}

void ProfileImage::setBroken(const ClassInfo* cls) {
    if (cls == broken_) return;
    broken_ = cls;
    handlePictureChanged();
}

void ProfileImage::handlePictureChanged(platform::Event*) {
    // Several changes before the next pass set the same flag and cost a single rebuild.
    pictureChanged_ = true;
    invalidateProperties();
}

void ProfileImage::setSource(const Value&) {
    platform::trace(Text(SOURCE_REFUSED));
}

void ProfileImage::showSource(const Value& v) {
    // Names the base explicitly, because this class's own setSource refuses every value.
    platform::Image::setSource(v);
}

void ProfileImage::commitProperties() {
    if (pictureChanged_) {
        // Cleared before the rebuild, so a change reported while it runs marks another pass and is
        // not lost.
        pictureChanged_ = false;
        stopWaiting();
        rebuild();
    }
    platform::CachedImage::commitProperties();
}

void ProfileImage::rebuild() {
    // A bound record is enough by itself. Without one, both an id above 0 and a version are
    // needed: id 7 with version 3 builds a reference, id 7 with NaN shows the broken class.
    const bool hasInformation = profileInfo_ || (storedId_ > 0 && !std::isnan(pictureVersion_));
    if (!hasInformation) {
        showSource(broken_ ? classValue(*broken_) : Value::null());
        return;
    }
    std::shared_ptr<ResourceRefImpl> reference;
    try {
        reference = PathBuilder::buildProfileImageReference(static_cast<int32_t>(profileId()), Value(pictureVersion()),
                                                            size.view());
    } catch (const Error& e) {
        // A size the picture does not come in: the control has no picture to show.
        logger().warn("no profile picture of size {0}: {1}", {Value(size), Value(Text(e.what()))});
        showSource(broken_ ? classValue(*broken_) : Value::null());
        return;
    }
    // A built-in class is checked before any URL. An unknown one leaves the control empty and does
    // not fall back to the broken class.
    if (!reference->injectedClass().empty()) {
        const ClassInfo* injected = injectedClassOf(reference->injectedClass());
        if (!injected) logger().warn("unknown built-in picture {0}", {Value(reference->injectedClass())});
        showSource(injected ? classValue(*injected) : Value::null());
        return;
    }
    if (const Text& url = reference->publicUrl(); !url.empty()) {
        showSource(Value(url));
        return;
    }
    // Reference and watch are in place before resolve(), so a URL announced during that call is
    // not missed.
    pendingReference_ = reference;
    publicUrlWatch_ =
        reference->addEventListener(Text("publicUrlChanged"), weakly(this, &ProfileImage::onPublicUrlChanged));
    reference->resolve();
}

void ProfileImage::onPublicUrlChanged() {
    if (!pendingReference_) return;
    publicUrlWatch_.reset();
    // Copied, not referred to, because the next line may release the last hold on the reference.
    // An empty URL shows nothing.
    const Text url = pendingReference_->publicUrl();
    pendingReference_.reset();
    showSource(url.empty() ? Value::null() : Value(url));
}

void ProfileImage::stopWaiting() {
    publicUrlWatch_.reset();
    pendingReference_.reset();
}

void ProfileImage::updateDisplayList(double w, double h) {
    platform::CachedImage::updateDisplayList(w, h);
    const DisplayObjectPtr& shown = content();
    if (!shown) return;
    // The scaled picture sits centred in the control's box.
    const platform::Rectangle box = shown->getBounds(this);
    // The box is measured in the control's coordinates, so its offset is taken out of the shift. A
    // 50 x 50 picture at 0, 0 in a 100 x 60 control moves by 25 and 5; on a second pass the box
    // already starts there and the shift is 0.
    shown->setX(shown->x() + (w - box.width) / 2 - box.x);
    shown->setY(shown->y() + (h - box.height) / 2 - box.y);
}

}  // namespace kalvo
