#pragma once

#include <memory>
#include <vector>

#include "domain/room/RoomObjects.gen.h"
#include "module/world2/objects/ObjectInteractivity.h"
#include "module/world2/objects/RoomDisplayInterfaces.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// The display of one room object: one part display per part, in the order of the object's parts
// list, standing at the object's screen position. It stays invisible until every part has
// reported, then announces "displayInvalidated" and "displayComplete", and does so again at each
// later report. An object with a hit area of more than 3 points gets an invisible hit polygon as
// its first child, which every index-based child operation leaves out: index 0 is always the
// first part's display and the count is that of the part displays. A part display whose part
// leaves the parts list is detached and disposed.
//
// Made through make<T>(object).
class World2ObjectSprite : public Sprite, public IDepthSortedDisplay, public IInteractivityHost, public IDisposable {
public:
    static constexpr const char* kHostResetText = "host cannot be reset";
    static constexpr const char* kInvalidatingErrorText = "Error invalidating dsplay!";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    template <class T>
    static std::shared_ptr<T> make(const std::shared_ptr<World2Object>& object) {
        auto display = std::make_shared<T>(object);
        display->construct();
        return display;
    }

    explicit World2ObjectSprite(std::shared_ptr<World2Object> object);

    const std::shared_ptr<World2Object>& object() const { return object_; }
    std::shared_ptr<IDepthSortable> host() const override { return host_; }
    // Always fails: the object of a display is fixed.
    void setHost(std::shared_ptr<IDepthSortable> value) override;
    // Where bubbles are anchored, in the display's own coordinates.
    Point center() const { return {0, 0}; }

    void updatePosition();
    void setProxyNeedsInteractivity(bool value) override;
    void applyInteractivityRule();
    void dispose() override;

    int acknowledgedCount() const { return acknowledged_; }
    const std::shared_ptr<Sprite>& hitPolygon() const { return hitPolygon_; }

protected:
    void construct();
    int hidden() const;
    const DisplayObjectPtr& doGetChildAt(int index) const override;
    int doGetChildIndex(const DisplayObject* child) const override;
    DisplayObject& doAddChildAt(const DisplayObjectPtr& child, int index) override;
    DisplayObjectPtr doRemoveChildAt(int index) override;
    void doSetChildIndex(const DisplayObjectPtr& child, int index) override;
    void doSwapChildrenAt(int a, int b) override;
    int doNumChildren() const override;

private:
    struct PartDisplay {
        DisplayObjectPtr display;
        Subscription onLoaded;
    };
    DisplayObjectPtr buildPartDisplay(const Value& part);
    void partLoaded();
    void partsChanged(Event& event);
    void announce(std::string_view type);
    std::vector<PartDisplay>::iterator findPart(const DisplayObject* display);

    std::shared_ptr<World2Object> object_;
    std::shared_ptr<IDepthSortable> host_;
    std::shared_ptr<Sprite> hitPolygon_;
    std::vector<PartDisplay> parts_;
    std::vector<Subscription> objectEvents_;
    bool proxyNeedsInteractivity_ = false;
    int acknowledged_ = 0;
    bool disposed_ = false;
};

// The display classes of the object kinds. Those whose mediators follow the pointer take the
// mouse themselves.
class World2ChairObjectSprite : public World2ObjectSprite {
public:
    using World2ObjectSprite::World2ObjectSprite;
};
class World2BedObjectSprite : public World2ChairObjectSprite {
public:
    using World2ChairObjectSprite::World2ChairObjectSprite;
};
class World2MicroPhoneObjectSprite : public World2ObjectSprite {
public:
    using World2ObjectSprite::World2ObjectSprite;
};
class World2InteractiveObjectSprite : public World2ObjectSprite, public IInteractive {
public:
    using World2ObjectSprite::World2ObjectSprite;
};
class World2HttpLinkObjectSprite : public World2InteractiveObjectSprite {
public:
    using World2InteractiveObjectSprite::World2InteractiveObjectSprite;
};
class World2DoorObjectSprite : public World2InteractiveObjectSprite {
public:
    using World2InteractiveObjectSprite::World2InteractiveObjectSprite;
};
class World2UserImageObjectSprite : public World2InteractiveObjectSprite {
public:
    using World2InteractiveObjectSprite::World2InteractiveObjectSprite;
};

}  // namespace kalvo
