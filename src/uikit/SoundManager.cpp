/*
 * Keeps the ambient volume in a SoundVolumeObject and, when asked, in a local store. initialize()
 * opens the store and then applies the stored volume; while there is no store, changes reach only
 * the volume object.
 */
#include "uikit/SoundManager.h"

#include "core/vm/KalvoVMGlobals.h"
#include "platform/log/Log.h"
#include "platform/store/LocalStores.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.SoundManager");
}

}  // namespace

SoundManager::SoundManager() : volume_(std::make_shared<SoundVolumeObject>()) {}

const ClassInfo& SoundManager::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::SoundManager", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<SoundManager>());
         }});
    return info;
}

void SoundManager::initialize() {
    // A store that is already open is kept, while a failed attempt is tried again on the next
    // call. The volume is restored either way.
    if (!store_) {
        try {
            auto globals = KalvoVMGlobals::getInstance();
            auto app = globals ? globals->application() : nullptr;
            if (app && app->localStores()) store_ = app->localStores()->getLocal(kStoreName, "/");
        } catch (const Error& e) {
            // Without a store the volume starts at the default and is never stored.
            logger().debug("error while reading globalVolume shared object: {0}", {Value(Text(e.stackTrace()))});
        }
    }
    restoreAmbientVolume();
}

void SoundManager::restoreAmbientVolume() {
    double volume = kDefaultVolume;
    if (store_) {
        // A stored 0 counts: the user muted the client.
        const Value stored = store_->get(kVolumeKey);
        if (stored.isNumber()) volume = stored.asNumber();
    }
    // Not stored, since the value came from the store or is the default, which should not turn
    // into a saved choice.
    setAmbientVolume(volume, false);
}

void SoundManager::setAmbientVolume(double volume, bool store) {
    // Applied before any storage step, so a missing or failing store does not hold back the
    // change.
    volume_->setVolume(volume);
    if (!store || !store_) return;
    const Value stored = store_->get(kVolumeKey);
    // An unchanged number needs no write or flush.
    if (stored.isNumber() && stored.asNumber() == volume) return;
    store_->set(kVolumeKey, Value(volume));
    try {
        store_->flush();
    } catch (const Error& e) {
        // The value stays in the store's memory and goes out with its next flush.
        logger().debug("error while flushing shared object: {0}\n{1}",
                       {Value(Text(e.what())), Value(Text(e.stackTrace()))});
    }
}

}  // namespace kalvo
