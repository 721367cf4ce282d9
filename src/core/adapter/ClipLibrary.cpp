/*
 * Builds display trees from clip data. The root comes from the behaviour registered for its class
 * name or is a plain timeline clip; it is connected to the shared channel and then filled by
 * build, which calls itself through makeItem for nested timelines. Data that does not fit throws,
 * so no half-built root is returned.
 */
#include "core/adapter/ClipLibrary.h"

#include <algorithm>

#include "core/adapter/AdoptableMovieClip.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// Nested timelines deeper than this are refused: the data comes from outside.
constexpr int kMaxDepth = 32;

void build(MovieClip& clip, const ClipData& data, int depth);

DisplayObjectPtr makeItem(const ClipItem& item, int depth) {
    DisplayObjectPtr object;
    if (item.picture) {
        object = std::make_shared<Bitmap>(item.picture);
    } else if (item.timeline) {
        auto nested = std::make_shared<MovieClip>();
        build(*nested, *item.timeline, depth + 1);
        object = nested;
    } else {
        auto shape = std::make_shared<Shape>();
        // The fill is split into colour and alpha: 0x80FF0000 gives colour 0xFF0000 and alpha 128
        // / 255, about 0.5.
        shape->graphics().beginFill(item.fill & 0xFFFFFF, ((item.fill >> 24) & 0xFF) / 255.0);
        shape->graphics().drawRect(item.box.x, item.box.y, item.box.width, item.box.height);
        shape->graphics().endFill();
        object = shape;
    }
    object->setName(item.name);
    object->setX(item.x);
    object->setY(item.y);
    return object;
}

void build(MovieClip& clip, const ClipData& data, int depth) {
    // The root is depth 0, so 32 nested levels pass and the next one throws. This also ends the
    // recursion for data that contains itself.
    if (depth > kMaxDepth) throw Error("clip timelines nest too deep");
    // Frame scripts that a behaviour added before the data arrived keep their frames.
    clip.setTotalFrames(std::max(clip.totalFrames(), data.totalFrames));
    // One object is made per item, in item order, so that an index in a frame's list is also an
    // index here. Items that no frame lists are made too.
    std::vector<DisplayObjectPtr> made;
    made.reserve(data.items.size());
    for (const auto& item : data.items) made.push_back(makeItem(item, depth));
    if (data.frames.empty()) {
        for (const auto& o : made) clip.addChild(o);
    } else {
        for (const auto& [frame, indices] : data.frames) {
            // The limit is the clip's own count after the adjustment above. If a behaviour already
            // set 10 frames and the data says 5, frame 8 is accepted.
            if (frame < 1 || frame > clip.totalFrames())
                throw Error("clip frame " + std::to_string(frame) + " is out of range");
            std::vector<DisplayObjectPtr> shown;
            for (std::size_t i : indices) {
                if (i >= made.size()) throw Error("clip frame " + std::to_string(frame) + " names a missing item");
                // Frames share the object instead of getting copies: with lists {0, 1} and {1},
                // item 1 is the same instance on both frames.
                shown.push_back(made[i]);
            }
            clip.setFrameContent(frame, std::move(shown));
        }
    }
    for (const auto& label : data.labels) clip.addFrameLabel(label.name, label.frame);
}

}  // namespace

ClipLibrary& ClipLibrary::getInstance() {
    return platform::perRuntime<ClipLibrary>();
}

void ClipLibrary::registerBehaviour(const Text& type, Factory factory) {
    if (type.empty() || !factory) throw Error("a clip behaviour needs a type and a factory");
    behaviours_[type.str()] = std::move(factory);
}

bool ClipLibrary::hasBehaviour(std::string_view type) const {
    return behaviours_.count(std::string(type)) > 0;
}

void ClipLibrary::buildTimeline(MovieClip& clip, const ClipData& data) {
    build(clip, data, 0);
}

std::shared_ptr<MovieClip> ClipLibrary::instantiate(const ClipData& data,
                                                    const std::shared_ptr<EventDispatcher>& channel) {
    std::shared_ptr<MovieClip> root;
    // An empty class name never selects a behaviour, and an unknown one is no error: both take the
    // plain clip below.
    if (auto it = behaviours_.find(data.className.str()); it != behaviours_.end() && !data.className.empty()) {
        root = it->second();
        // A factory may return null, and the steps below use the root without checking it again.
        if (!root) throw Error("the behaviour of " + data.className.str() + " made no clip");
    } else {
        root = std::make_shared<MovieClip>();
    }
    // Only an adoptable root receives the channel. For any other root it is left unused here,
    // whatever the caller passed.
    if (auto adoptable = std::dynamic_pointer_cast<AdoptableMovieClip>(root)) adoptable->connect(channel);
    buildTimeline(*root, data);
    return root;
}

ClipLoaderInfoPtr ClipLibrary::load(const ClipData& data, bool childAllowsParent, bool parentAllowsChild) {
    auto info = std::make_shared<ClipLoaderInfo>();
    // The channel has to exist before the root is made, because instantiate passes it on. The same
    // object stays in the info, where the adoption handshake dispatches its register message.
    info->sharedEvents = std::make_shared<EventDispatcher>();
    info->content = instantiate(data, info->sharedEvents);
    auto loader = std::make_shared<Sprite>();
    loader->addChild(info->content);
    info->loader = loader;
    info->childAllowsParent = childAllowsParent;
    info->parentAllowsChild = parentAllowsChild;
    return info;
}

}  // namespace kalvo
