#include "module/world2/avatar/view/AvatarMovementManager.h"

#include <algorithm>

#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

template <typename T>
bool contains(const std::vector<std::weak_ptr<T>>& list, const T* member) {
    return std::any_of(list.begin(), list.end(), [member](const auto& weak) { return weak.lock().get() == member; });
}

template <typename T>
void add(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& member) {
    if (!member) return;
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    if (!contains(list, member.get())) list.push_back(member);
}

template <typename T>
void remove(std::vector<std::weak_ptr<T>>& list, const T* member, unsigned& removals) {
    std::erase_if(list, [member](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == member;
    });
    ++removals;
}

// The members at the start of the frame, into a buffer kept between frames: a member may register
// or unregister others (or itself) while it is called.
template <typename T>
void snapshot(const std::vector<std::weak_ptr<T>>& list, std::vector<std::shared_ptr<T>>& into) {
    into.clear();
    for (const auto& weak : list)
        if (auto member = weak.lock()) into.push_back(std::move(member));
}

}  // namespace

void AvatarMovementManager::initialize() {
    const auto facade = this->facade();
    if (!facade) return;
    frameHandler_ = facade->registerEnterFrameHandler(weakly(&AvatarMovementManager::frameEntered));
}

void AvatarMovementManager::frameEntered() {
    onFrame(loop().getTimer());
}

void AvatarMovementManager::dispose() {
    frameHandler_ = Subscription();
    clips_.clear();
    walkers_.clear();
    idlers_.clear();
    ++removals_;
}

void AvatarMovementManager::registerMC(const std::shared_ptr<Clip>& clip) {
    add(clips_, clip);
}

void AvatarMovementManager::unregisterMC(const std::shared_ptr<Clip>& clip) {
    if (!clip) return;
    remove(clips_, clip.get(), removals_);
    clip->stopShadow();
}

void AvatarMovementManager::registerWalkAction(const std::shared_ptr<Walker>& walker) {
    add(walkers_, walker);
}

void AvatarMovementManager::unregisterWalkAction(const std::shared_ptr<Walker>& walker) {
    remove(walkers_, walker.get(), removals_);
}

void AvatarMovementManager::registerIdleAction(const std::shared_ptr<Idler>& idler) {
    add(idlers_, idler);
}

void AvatarMovementManager::unregisterIdleAction(const std::shared_ptr<Idler>& idler) {
    remove(idlers_, idler.get(), removals_);
}

void AvatarMovementManager::onFrame(double now) {
    // A member unregistered by another's call earlier in this frame is skipped.
    const auto stillThere = [this, start = removals_](const auto& list, const auto* member) {
        return removals_ == start || contains(list, member);
    };
    snapshot(clips_, clipsOfFrame_);
    for (const auto& clip : clipsOfFrame_) {
        // A step never catches up: the next one is due an interval after this frame. An unset
        // (NaN) counter fails the comparison and is never stepped.
        if (!stillThere(clips_, clip.get()) || !(clip->mcFrameCounter() + FRAME_INTERVAL <= now)) continue;
        clip->nextFrame();
        clip->setMcFrameCounter(now);
    }
    snapshot(walkers_, walkersOfFrame_);
    for (const auto& walker : walkersOfFrame_)
        if (stillThere(walkers_, walker.get())) walker->updateAvatarScreenPosition();
    snapshot(idlers_, idlersOfFrame_);
    for (const auto& idler : idlersOfFrame_)
        if (stillThere(idlers_, idler.get()) && now > idler->idleTime()) idler->initIdleMode();
    clipsOfFrame_.clear();
    walkersOfFrame_.clear();
    idlersOfFrame_.clear();
}

}  // namespace kalvo
