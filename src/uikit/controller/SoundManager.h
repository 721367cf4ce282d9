#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/store/LocalStore.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/sound/IManagedSound.h"
#include "uikit/view/sound/SoundChannel.h"
#include "uikit/view/sound/SoundVolumeObject.h"

namespace kalvo {

// The one member of "com.kalvo.module::SoundManager": owns the ambient volume, which persists
// between runs in the local store "globalVolume" (key "volume", 0.7 when absent).
//
// The client has no audio device: nothing is played. The transform of all playback is kept as a
// value, and registered channel wrappers are scaled with every change until they complete.
class SoundManager : public ControllerMediator, public ISoundManager {
public:
    static constexpr const char* kStoreName = "globalVolume";
    static constexpr const char* kVolumeKey = "volume";
    static constexpr double kDefaultVolume = 0.7;

    SoundManager();

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("SoundManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundManager::desc}; }
    // Opens the store of the application and applies the stored volume.
    void initialize() override;
    void dispose() override {}

    void setAmbientVolume(double volume, bool store = false) override;
    void restoreAmbientVolume() override;
    std::shared_ptr<SoundVolumeObject> ambientSoundVolumeObject() override { return volume_; }
    std::shared_ptr<IManagedSound> managedSound() override { return nullptr; }
    // The platform's shared-object kind does not exist here; the volume lives in store() instead,
    // and this property only keeps what a caller sets.
    std::shared_ptr<platform::SharedObject> ambientVolumeSharedObject() override { return sharedObject_; }
    void setAmbientVolumeSharedObject(std::shared_ptr<platform::SharedObject> value) override {
        sharedObject_ = std::move(value);
    }

    // Scales the wrapper with every later volume change, until its channel completes.
    void addSoundChannel(const std::shared_ptr<ExtendedSoundChannel>& wrapper);
    // Drops every wrapper of the channel that raised the event.
    void soundComplete(Event& event);
    const std::vector<std::shared_ptr<ExtendedSoundChannel>>& soundChannels() const { return channels_; }
    // The transform all playback follows: the ambient volume.
    const SoundTransform& globalSoundTransform() const { return globalTransform_; }

    // The store "globalVolume", or null when it could not be opened (the render quality
    // controller keeps its setting in the same store).
    const std::shared_ptr<LocalStore>& store() const { return store_; }
    // Uses this store instead of the application's (a host without an application).
    void setStore(std::shared_ptr<LocalStore> store) { store_ = std::move(store); }

private:
    std::shared_ptr<SoundVolumeObject> volume_;
    std::shared_ptr<LocalStore> store_;
    std::shared_ptr<platform::SharedObject> sharedObject_;
    SoundTransform globalTransform_;
    std::vector<std::shared_ptr<ExtendedSoundChannel>> channels_;
    std::vector<Subscription> completions_;
};

}  // namespace kalvo
