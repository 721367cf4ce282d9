#pragma once

#include <map>
#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/sound/KalvoSound.h"

namespace kalvo {

// The member of "com.kalvo.module::SoundEffect": the client's sound effects by name. Callers
// register a sound once (addSound) and play it by name.
//
// The client has no audio device, so nothing is heard: each playback opens a channel that follows
// the ambient volume of "com.kalvo.module::SoundManager" (the sound's own volume times the ambient
// one) and is kept in playbacks(). Without audio a sound has no length: a playback that does not
// loop ends at once; a looping one (an ambient room sound) plays until stopSound.
class SoundEffectPlayer : public ControllerMediator, public ISoundEffect::Unbuilt {
public:
    struct Playback {
        Text name;
        double loops = 0;
        double volume = 0;  // what the channel played at: own volume times the ambient volume
    };

    SoundEffectPlayer() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("SoundEffect"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISoundEffect::desc}; }
    void initialize() override {}
    // Ends every sound still playing.
    void dispose() override;

    bool hasSound(Text soundName) override;
    // A name registered again keeps its first description, as callers ask hasSound first.
    void addSound(Text soundName, std::shared_ptr<KalvoSoundDescription> description) override;
    std::shared_ptr<KalvoSoundDescription> getSound(Text soundName) override;
    // An unknown name plays nothing; a sound that allows no second instance does not start again
    // while it plays.
    void playSound(Text soundName, double loops = 0) override;
    void stopSound(Text soundName) override;

    // Every playback started, oldest first.
    const std::vector<Playback>& playbacks() const { return playbacks_; }

private:
    std::map<std::string, std::shared_ptr<KalvoSoundDescription>> sounds_;
    std::vector<Playback> playbacks_;
};

}  // namespace kalvo
