#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "domain/room/RoomObjects.api.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IContextFacade;
class IControllerMediator;
struct ClipLoaderInfo;

// Shows one part of a room object: loads the part's resource through the shared loading queue
// (priority 50 plus the index of the object's container in its room), shows the picture or clip,
// follows the part's resource, offset and transform, and reports "worldPartResourceLoaded" once
// the part is as loaded as it will get: after a load, a failure, a refusal, or 1000 ms when there
// is nothing to load.
//
// Made through make<T>(part), which starts the load once the display is owned.
class World2PartSprite : public Sprite, public IDisposable {
public:
    static constexpr int32_t kBasePriority = 50;
    static constexpr int64_t kNothingToLoadMs = 1000;
    static constexpr std::string_view kUserDirectoryPrefix = "/User";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    template <class T>
    static std::shared_ptr<T> make(const std::shared_ptr<IHaveViewComponent>& part) {
        auto display = std::make_shared<T>(part);
        display->construct();
        return display;
    }

    explicit World2PartSprite(std::shared_ptr<IHaveViewComponent> part);
    ~World2PartSprite() override;

    void dispose() override;
    bool disposed() const { return disposed_; }

    // Framework-internal: the loader of the current resource, or none.
    const std::shared_ptr<Loader>& loader() const { return loader_; }
    const Text& uuid() const { return uuid_; }
    // The part while it exists, else null.
    IWorld2Part* partModel() const { return part_.expired() ? nullptr : partApi_; }
    const std::shared_ptr<IContextFacade>& adoptedChildContext() const { return adoptedContext_; }
    const std::shared_ptr<IControllerMediator>& adopterMember() const { return adopterMember_; }

    // The queue priority of this part's loads.
    int32_t queuePriority() { return kBasePriority + calculateObjectsQueuePriorityOffset(); }

    // The property bundles' replacement of "%{bundle.key}" placeholders in outside addresses, set
    // at start-up for the current runtime; addresses stay as they are without one.
    using Replacer = std::function<Text(const Text&)>;
    static Replacer& replacePlaceholders();

    // The displays of every part kind, registered with the part models' display makers.
    static void registerMakers(PartDisplays& displays);

protected:
    // The steps of construction that need the display to be owned.
    virtual void construct();
    virtual void loadAsset();
    virtual void loadAssetImpl(const std::shared_ptr<Object>& resource);
    // The index of the object's container in its room's list of containers (-1 when the room
    // does not list it), 0 without object, container or room.
    virtual int32_t calculateObjectsQueuePriorityOffset();
    virtual void dispatchLoadedEvent();
    virtual void resourceChanged();
    virtual void loadComplete(Event& event);
    virtual void loadError(Event& event);
    virtual void addLoaderInfoToDisplayList(const LoaderInfo& info);
    virtual void adopt(const std::shared_ptr<IContextFacade>& objectContext,
                       const std::shared_ptr<ClipLoaderInfo>& info);

    // While "reducedAnimations" is on, an added display and every clip inside it stand on their
    // first frame.
    DisplayObject& doAddChild(const DisplayObjectPtr& child) override;
    DisplayObject& doAddChildAt(const DisplayObjectPtr& child, int index) override;

    // The part's object's context, or none.
    std::shared_ptr<IContextFacade> objectContext() const;

private:
    void reportAfterWait();
    void listenToLoad();
    void stopListeningToLoad();
    void releaseLoader();
    void applyTransform();
    void applyMouseRuleForClip(const LoaderInfo& info);
    std::shared_ptr<Object> self() { return std::static_pointer_cast<Object>(shared_from_this()); }

    // The part owns its display (its view component), so the display only follows it; partApi_
    // is used while part_ can be locked.
    std::weak_ptr<IHaveViewComponent> holder_;
    std::weak_ptr<Object> part_;  // the same object as holder_
    IWorld2Part* partApi_ = nullptr;
    std::shared_ptr<Loader> loader_;
    std::shared_ptr<IContextFacade> adoptedContext_;
    std::shared_ptr<IControllerMediator> adopterMember_;
    std::shared_ptr<IContextFacade> adopterContext_;
    LoaderContextPtr byteContext_;
    Text uuid_;
    std::vector<Subscription> partEvents_;
    std::vector<Subscription> loadEvents_;
    PendingTimer wait_;
    bool disposed_ = false;
};

// Interactive and quiz parts take the mouse themselves.
class World2InteractivePartSprite : public World2PartSprite, public IInteractive {
public:
    using World2PartSprite::World2PartSprite;
};

// The display of seat parts: every child added to it (the loaded content, a seated avatar's
// clip) is followed by a "worldPartResourceLoaded" report, so the object display recounts and
// the depth sorter looks again.
class World2AvatarContainerPartSprite : public World2PartSprite {
public:
    using World2PartSprite::World2PartSprite;
    void dispose() override;

protected:
    DisplayObject& doAddChild(const DisplayObjectPtr& child) override;
    DisplayObject& doAddChildAt(const DisplayObjectPtr& child, int index) override;
};

// The display of a picture frame's image part: it shows the frame's picture (the part's
// userImage), or the part's own resource while it has none, and follows changes of either. A
// picture is a user's file: a clip is never shown.
class World2ConstraintPartSprite : public World2PartSprite {
public:
    using World2PartSprite::World2PartSprite;
    void dispose() override;
    void construct() override;

protected:
    void loadAsset() override;
    void loadComplete(Event& event) override;

private:
    Subscription userImageChanged_;
};

// The display of a bed's sleep part, which holds a lying avatar's clip as a seat holds a sitter's.
class World2AvatarSleepContainerPartSprite : public World2AvatarContainerPartSprite {
public:
    using World2AvatarContainerPartSprite::World2AvatarContainerPartSprite;
};

}  // namespace kalvo
