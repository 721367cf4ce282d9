#include "module/world2/objects/composites/AvoidAreaMediator.h"

#include "module/world2/objects/RoomObjectEvents.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "platform/display/InteractiveObject.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void AvoidAreaMediator::initialize() {
    auto context = facade();
    if (!context) return;
    const auto take = weakly(&AvoidAreaMediator::contextComplete);
    onComplete_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), take);
    // The declarations add their members while the context completes, so the view may come
    // after this member: it is taken as soon as it is there.
    onMember_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_MEMBER_ADDED), take);
    if (context->initialized()) contextComplete();
}

void AvoidAreaMediator::contextComplete() {
    if (partDisplay_) return;
    auto view = std::dynamic_pointer_cast<DisplayObjectContainer>(composites::objectViewOf(facade()));
    // Child 0 of an object display is the display of its first part.
    if (!view || view->numChildren() == 0) return;
    partDisplay_ = std::dynamic_pointer_cast<DisplayObjectContainer>(view->getChildAt(0));
    if (!partDisplay_) return;
    onComplete_.reset();
    onMember_.reset();
    onLoaded_ = partDisplay_->addEventListener(Text(RoomObjectEvents::WORLD_PART_RESOURCE_LOADED),
                                               weakly(&AvoidAreaMediator::partLoaded));
}

void AvoidAreaMediator::partLoaded() {
    onLoaded_.reset();
    if (!partDisplay_ || partDisplay_->numChildren() == 0) return;
    // The part display holds its loader, the loader the loaded clip.
    auto loader = std::dynamic_pointer_cast<DisplayObjectContainer>(partDisplay_->getChildAt(0));
    auto clip = loader && loader->numChildren() > 0
                    ? std::dynamic_pointer_cast<DisplayObjectContainer>(loader->getChildAt(0))
                    : nullptr;
    if (!clip) return;
    for (auto name : {HIT_AREA, WALL})
        if (auto shape = clip->getChildByName(name)) shape->setVisible(false);
    clip->setMouseEnabled(false);
    clip->setMouseChildren(false);
}

void AvoidAreaMediator::dispose() {
    onComplete_.reset();
    onMember_.reset();
    onLoaded_.reset();
    partDisplay_.reset();
}

}  // namespace kalvo
