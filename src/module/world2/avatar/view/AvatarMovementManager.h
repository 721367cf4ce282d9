#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The one per-frame loop of a room's avatars and pets, the room context's member
// "AvatarMovementManager": it steps every registered clip at most once per frame and no more often
// than every FRAME_INTERVAL milliseconds, moves every walk on every frame and wakes idle avatars
// whose time has come. It holds its members weakly and never disposes them.
class AvatarMovementManager : public Proxy {
public:
    static constexpr std::string_view NAME = "AvatarMovementManager";
    static constexpr double FRAME_INTERVAL = 65;

    // What the manager steps: an avatar clip. `mcFrameCounter` is the client time in milliseconds
    // of its last step; not a number until whoever registers the clip gives it a time.
    class Clip {
    public:
        virtual ~Clip() = default;
        virtual double mcFrameCounter() const = 0;
        virtual void setMcFrameCounter(double time) = 0;
        virtual void nextFrame() = 0;
        virtual void stopShadow() = 0;
    };

    // A walk strategy: moves its avatar along its path by the time that has passed.
    class Walker {
    public:
        virtual ~Walker() = default;
        virtual void updateAvatarScreenPosition() = 0;
    };

    // An idle strategy: once the client time is past `idleTime`, `initIdleMode` starts its idle
    // animation and either sets a later time or unregisters it.
    class Idler {
    public:
        virtual ~Idler() = default;
        virtual double idleTime() const = 0;
        virtual void initIdleMode() = 0;
    };

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    void registerMC(const std::shared_ptr<Clip>& clip);
    // Also ends the clip's shadow mode, whether it was registered or not.
    void unregisterMC(const std::shared_ptr<Clip>& clip);
    void registerWalkAction(const std::shared_ptr<Walker>& walker);
    void unregisterWalkAction(const std::shared_ptr<Walker>& walker);
    void registerIdleAction(const std::shared_ptr<Idler>& idler);
    void unregisterIdleAction(const std::shared_ptr<Idler>& idler);

    // One display frame at client time `now` (milliseconds); the frame handler calls it with the
    // loop's time.
    void onFrame(double now);

private:
    void frameEntered();
    std::vector<std::weak_ptr<Clip>> clips_;
    std::vector<std::weak_ptr<Walker>> walkers_;
    std::vector<std::weak_ptr<Idler>> idlers_;
    // Counts removals, so a frame checks its snapshot against the lists only when one happened.
    unsigned removals_ = 0;
    std::vector<std::shared_ptr<Clip>> clipsOfFrame_;
    std::vector<std::shared_ptr<Walker>> walkersOfFrame_;
    std::vector<std::shared_ptr<Idler>> idlersOfFrame_;
    Subscription frameHandler_;
};

}  // namespace kalvo
