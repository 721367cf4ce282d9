/*
 * Acts on the object's view for scripts, and copes with a view that arrives after this member
 * does. Initialization waits on two context events and takes the first view it finds; until then
 * visibility is kept in a flag. Enabling and disabling go to the object model instead, so they
 * work without a view.
 */
#include "module/world2/objects/composites/MovieClipMediator.h"

#include "domain/room/Geometry.gen.h"
#include "module/world2/objects/composites/CompositeSupport.h"
#include "module/world2/objects/controller/World2ObjectMediator.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void MovieClipMediator::initialize() {
    auto context = facade();
    if (!context) return;
    auto object = composites::objectOf(context);
    // A context without an object stays; only an object known to stand outside a live room makes
    // the member leave.
    if (object && !composites::inLiveRoom(*object)) {
        context->removeMediator(Text(NAME));
        return;
    }
    const auto take = weakly(&MovieClipMediator::takeView);
    onComplete_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE), take);
    // The declarations add their members while the context completes: the view may come later.
    onMember_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_MEMBER_ADDED), take);
    // A context that is already complete may raise neither event again, so the view is looked up
    // directly.
    if (context->initialized()) takeView();
}

void MovieClipMediator::takeView() {
    if (view_) return;
    view_ = composites::objectViewOf(facade());
    if (!view_) return;
    // The first view found is kept, so both waits end here.
    onComplete_.reset();
    onMember_.reset();
    // Applies a hide() or show() that came before the view.
    view_->setVisible(visible_);
}

void MovieClipMediator::hide() {
    visible_ = false;
    if (view_) view_->setVisible(false);
}

void MovieClipMediator::show() {
    visible_ = true;
    if (view_) view_->setVisible(true);
}

void MovieClipMediator::enable() {
    auto object = composites::objectOf(facade());
    if (!object) return;
    // The two flags are set as opposites, here and in disable(), so neither call leaves a mix.
    object->setExplicitMouseInteractivity(true);
    object->setExplicitMousePassivity(false);
}

void MovieClipMediator::disable() {
    auto context = facade();
    auto object = composites::objectOf(context);
    if (!object) return;
    object->setExplicitMouseInteractivity(false);
    object->setExplicitMousePassivity(true);
    // A hover tint would stay on an object that no longer hears the pointer leave.
    if (auto view = std::dynamic_pointer_cast<World2ObjectMediator>(context->retrieveMediator(Text("Mediator"))))
        view->setColorTransform(ColorTransform());
}

void MovieClipMediator::setCurrentPosition(Text propertyName) {
    auto context = facade();
    if (!view_ || !context) return;
    auto point = std::make_shared<P2D>();
    // With x 100 and width 40 the stored x is 120; y is the view's own y.
    point->setX(view_->x() + view_->width() / 2);
    point->setY(view_->y());
    context->setValue(propertyName, Value(std::static_pointer_cast<Object>(point)));
}

void MovieClipMediator::dispose() {
    onComplete_.reset();
    onMember_.reset();
    view_.reset();
}

}  // namespace kalvo
