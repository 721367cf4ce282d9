/*
 * Builds a display for each part of a room object and keeps the children in step with the object's
 * parts list. construct puts in the hit polygon, builds the part displays and subscribes to the
 * object; later list changes arrive in partsChanged. Each part display reports through partLoaded,
 * which makes the object visible once the reports reach the number of parts. The do… overrides at
 * the end shift child indices past the polygon, and hidden() is the single place that decides by
 * how much. dispose takes all of it down and drops the object, so methods that read object_ must
 * be called before it.
 */
#include "module/world2/objects/view/World2ObjectSprite.h"

#include <algorithm>
#include <string>

#include "core/loader/DeviceHelper.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/PartDisplays.h"
#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/view/World2PartSprite.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/Trazer.h"

namespace kalvo {

namespace {

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(World2ObjectSprite::classInfoStatic());
}

// Real indices of a container that hides `hidden` children at its bottom; negative ones stay
// negative, so the base refuses them.
int shifted(int index, int hidden) {
    // With one hidden child, index 0 becomes 1 and index 2 becomes 3, while -1 stays -1.
    return index < 0 ? index : index + hidden;
}

}  // namespace

// The object is held twice, as itself and as the depth-sorting host, and dispose releases both.
// Listening and building wait for construct, since they need the shared handle that does not exist
// yet here.
World2ObjectSprite::World2ObjectSprite(std::shared_ptr<World2Object> object)
    : object_(std::move(object)), host_(object_) {
    if (!object_) throw Error("an object display needs an object");
}

void World2ObjectSprite::setHost(std::shared_ptr<IDepthSortable>) {
    throw Error(kHostResetText);
}

void World2ObjectSprite::construct() {
    objectEvents_.push_back(
        object_->addEventListener(Text("explicitMouseInteractivityChanged"),
                                  platform::weakly(this, &World2ObjectSprite::applyInteractivityRule)));
    const auto& parts = object_->children();
    // An object without parts gets no reports that could show it later, so it is visible from the
    // start.
    setVisible(!parts || parts->length() == 0);
    objectEvents_.push_back(object_->addEventListener(Text("screenPositionChanged"),
                                                      platform::weakly(this, &World2ObjectSprite::updatePosition)));
    const auto& area = object_->hitArea();
    // Four points are the least that make a polygon; three or fewer leave the display without a
    // hit area of its own.
    if (area && area->length() > 3) {
        hitPolygon_ = std::make_shared<Sprite>();
        auto& g = hitPolygon_->graphics();
        g.beginFill(0xFF0000, 1);
        bool first = true;
        Point start;
        for (const auto& v : area->items()) {
            auto point = v.as<P2D>();
            // An item that is not a P2D counts as the point 0, 0.
            const Point p = point ? Point{point->x(), point->y()} : Point{};
            if (first) {
                g.moveTo(p.x, p.y);
                start = p;
                first = false;
            } else {
                g.lineTo(p.x, p.y);
            }
        }
        g.lineTo(start.x, start.y);
        g.endFill();
        hitPolygon_->setMouseEnabled(false);
        hitPolygon_->setVisible(false);
        // Goes to the base directly to take the real bottom place. Once the polygon is a child,
        // hidden() answers 1 and the overridden operations count from the child above it.
        Sprite::doAddChildAt(hitPolygon_, 0);
        setHitArea(hitPolygon_);
    }
    if (parts) {
        std::size_t i = 0;
        while (i < parts->length()) {
            const Value part = parts->getItemAt(i);
            DisplayObjectPtr display;
            try {
                display = buildPartDisplay(part);
            } catch (const Error& e) {
                Trazer::traze(Value(shared_from_this()),
                              {Value(Text(std::string("part display failed: ") + e.what()))});
            }
            // Dropping the part keeps the list as long as the row of displays, which the index
            // mapping and the count in partLoaded rely on. The list's change listener is added
            // only after this loop, so the removal does not come back into partsChanged.
            if (!display) {
                // The part that moves into its place comes next.
                parts->removeItemAt(i);
                continue;
            }
            Sprite::doAddChild(display);
            ++i;
        }
    }
    // Runs after the loop because the rule looks at the displays collected in parts_.
    applyInteractivityRule();
    if (parts)
        objectEvents_.push_back(collectionEvents(*parts).addEventListener(
            Text(CollectionEvent::COLLECTION_CHANGE), platform::weakly(this, &World2ObjectSprite::partsChanged)));
    updatePosition();
}

// Throws instead of returning null, so callers handle a part that makes no display and one whose
// making fails in the same catch. The entry in parts_ holds the subscription to the display's
// loaded report.
DisplayObjectPtr World2ObjectSprite::buildPartDisplay(const Value& part) {
    auto* factory = part.asPtr<IPartDisplayFactory>();
    if (!factory) throw Error("the part makes no display");
    DisplayObjectPtr display = factory->createPartDisplay();
    if (!display) throw Error("the part made no display");
    PartDisplay entry;
    entry.display = display;
    entry.onLoaded = display->addEventListener(Text(RoomObjectEvents::WORLD_PART_RESOURCE_LOADED),
                                               platform::weakly(this, &World2ObjectSprite::partLoaded));
    parts_.push_back(std::move(entry));
    return display;
}

std::vector<World2ObjectSprite::PartDisplay>::iterator World2ObjectSprite::findPart(const DisplayObject* display) {
    return std::find_if(parts_.begin(), parts_.end(),
                        [display](const PartDisplay& p) { return p.display.get() == display; });
}

// Counts reports and compares them with the present length of the list. With 3 parts, the first
// two reports only raise the counter, the third shows the object, and a fourth, as after a changed
// resource, announces again.
void World2ObjectSprite::partLoaded() {
    if (disposed_) return;
    ++acknowledged_;
    const auto& parts = object_->children();
    const int count = parts ? static_cast<int>(parts->length()) : 0;
    if (acknowledged_ < count) return;
    announce(RoomObjectEvents::DISPLAY_INVALIDATED);
    setVisible(true);
    announce(RoomObjectEvents::DISPLAY_COMPLETE);
}

// An exception from a listener is logged and stops here, so a failure during the first
// announcement does not keep partLoaded from making the second. On an iPhone the display is hidden
// as well.
void World2ObjectSprite::announce(std::string_view type) {
    try {
        dispatchEvent(std::make_shared<Event>(Text(type)));
    } catch (...) {
        const Value error(platform::errorMessage(std::current_exception()));
        logger()->error(kInvalidatingErrorText, Args(&error, 1));
        if (DeviceHelper::isIphone()) setVisible(false);
    }
}

void World2ObjectSprite::partsChanged(Event& event) {
    const auto& change = static_cast<CollectionEvent&>(event);
    if (change.kind() == CollectionChangeKind::Add) {
        int i = 0;
        for (const auto& part : change.items()) {
            DisplayObjectPtr display;
            try {
                display = buildPartDisplay(part);
            } catch (const Error& e) {
                Trazer::traze(Value(shared_from_this()),
                              {Value(Text(std::string("part display failed: ") + e.what()))});
            }
            if (display) {
                // i counts only the displays that were built: for three new parts at location 2 of
                // which the second fails, the others go to 2 and 3. The minimum keeps the index
                // from passing the end.
                addChildAt(display, std::min(change.location() + i, numChildren()));
                ++i;
            }
        }
    } else if (change.kind() == CollectionChangeKind::Remove) {
        // Takes from the same index each time, because the later children move down. Removing 2
        // items at location 1 takes child 1 and then the one that was child 2.
        for (std::size_t n = 0; n < change.items().size(); ++n) {
            if (change.location() < 0 || change.location() >= numChildren()) break;
            DisplayObjectPtr removed = removeChildAt(change.location());
            // Erasing the entry also lets go of the subscription to the removed display's reports.
            if (auto it = findPart(removed.get()); it != parts_.end()) parts_.erase(it);
            // Its part has left the object: its loads and adopted clips go with it.
            if (auto* disposable = dynamic_cast<IDisposable*>(removed.get())) disposable->dispose();
        }
    }
    // An interactive part or a seat part may have come or gone, which changes the inputs of the
    // rule.
    applyInteractivityRule();
}

// Without a screen position the display stays where it was.
void World2ObjectSprite::updatePosition() {
    if (const auto& position = object_->screenPosition()) {
        setX(position->x());
        setY(position->y());
    }
}

void World2ObjectSprite::setProxyNeedsInteractivity(bool value) {
    proxyNeedsInteractivity_ = value;
    applyInteractivityRule();
}

// Only gathers the inputs; interactivityRule makes the decision. It must run again whenever one of
// them changes, which is why construct, partsChanged and setProxyNeedsInteractivity end up here.
void World2ObjectSprite::applyInteractivityRule() {
    InteractivityInputs in;
    in.proxyNeedsInteractivity = proxyNeedsInteractivity_;
    in.explicitMousePassivity = object_->explicitMousePassivity();
    in.explicitMouseInteractivity = object_->explicitMouseInteractivity();
    in.displayIsInteractive = dynamic_cast<IInteractive*>(this) != nullptr;
    for (const auto& part : parts_) {
        if (dynamic_cast<IInteractive*>(part.display.get())) in.anInteractivePart = true;
        if (dynamic_cast<World2AvatarContainerPartSprite*>(part.display.get())) in.aSeatPart = true;
    }
    const MouseTaking taking = interactivityRule(in);
    setMouseEnabled(taking.mouseEnabled);
    setMouseChildren(taking.mouseChildren);
}

void World2ObjectSprite::dispose() {
    if (disposed_) return;
    disposed_ = true;
    Tweens::current().killChildTweensOf(*this);
    // The subscriptions go first, so that changes to the object no longer reach a display that is
    // being emptied.
    objectEvents_.clear();
    // The count leaves the polygon out, so this loop ends with it still in place, and it is
    // removed by itself below.
    while (numChildren() > 0) {
        DisplayObjectPtr display = removeChildAt(0);
        if (auto* disposable = dynamic_cast<IDisposable*>(display.get())) disposable->dispose();
    }
    parts_.clear();
    setHitArea(nullptr);
    if (hitPolygon_ && hitPolygon_->parentRaw() == this) removeChild(hitPolygon_);
    hitPolygon_.reset();
    object_.reset();
    host_.reset();
}

int World2ObjectSprite::hidden() const {
    // Checks the parent and not just the pointer, since the polygon exists for a while before it
    // is added, and an index may be shifted only while it really is a child.
    return hitPolygon_ && hitPolygon_->parentRaw() == this ? 1 : 0;
}

const DisplayObjectPtr& World2ObjectSprite::doGetChildAt(int index) const {
    return Sprite::doGetChildAt(shifted(index, hidden()));
}

// The polygon is reported as no child at all. For the others, a real index of 1 becomes 0, and a
// negative answer of the base passes through unshifted.
int World2ObjectSprite::doGetChildIndex(const DisplayObject* child) const {
    if (hidden() && child == hitPolygon_.get()) return -1;
    const int raw = Sprite::doGetChildIndex(child);
    return raw < 0 ? raw : raw - hidden();
}

DisplayObject& World2ObjectSprite::doAddChildAt(const DisplayObjectPtr& child, int index) {
    return Sprite::doAddChildAt(child, shifted(index, hidden()));
}

DisplayObjectPtr World2ObjectSprite::doRemoveChildAt(int index) {
    return Sprite::doRemoveChildAt(shifted(index, hidden()));
}

void World2ObjectSprite::doSetChildIndex(const DisplayObjectPtr& child, int index) {
    Sprite::doSetChildIndex(child, shifted(index, hidden()));
}

void World2ObjectSprite::doSwapChildrenAt(int a, int b) {
    Sprite::doSwapChildrenAt(shifted(a, hidden()), shifted(b, hidden()));
}

int World2ObjectSprite::doNumChildren() const {
    return Sprite::doNumChildren() - hidden();
}

}  // namespace kalvo
