/*
 * Builds a stage's user interface root out of five stacked layers and keeps the application as
 * large as the stage. The create function assembles the object in steps that need a living
 * shared_ptr, and a stage listener then sends each resize through stageResized. The static lookups
 * lead from an object or a stage to the system manager responsible for it.
 */
#include "platform/ui/managers/SystemManager.h"

#include "platform/ui/managers/CursorManager.h"
#include "platform/ui/managers/FocusManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {

namespace {

SpritePtr layer(const char* name, bool interactive) {
    auto s = std::make_shared<Sprite>();
    s->setName(Text(name));
    if (!interactive) {
        // Tips and cursor pictures never take the pointer from what lies below them.
        s->setMouseEnabled(false);
        s->setMouseChildren(false);
    }
    return s;
}

}  // namespace

// Only makes the layers; attaching them is left to create, after make_shared has returned. The
// constructor is public for make_shared, and its Token parameter is a private type.
SystemManager::SystemManager(Token, const StagePtr& stage)
    : stage_(stage),
      applicationLayer_(layer("application", true)),
      popUpLayer_(layer("popUpChildren", true)),
      rawLayer_(layer("rawChildren", true)),
      toolTipLayer_(layer("toolTipChildren", false)),
      cursorLayer_(layer("cursorChildren", false)) {
    setName(Text("systemManager"));
}

std::shared_ptr<SystemManager> SystemManager::create(const StagePtr& stage) {
    if (!stage) throw Error(Text("a system manager needs a stage"));
    auto sm = std::make_shared<SystemManager>(Token{}, stage);
    // The order of this list is the stacking order, the cursor layer being added last and so on
    // top.
    for (const SpritePtr& l :
         {sm->applicationLayer_, sm->popUpLayer_, sm->rawLayer_, sm->toolTipLayer_, sm->cursorLayer_})
        sm->addChild(l);
    // Later system managers skip this and keep runtime_ null, so their destructors leave the first
    // one's claim in place.
    if (Runtime* rt = Runtime::currentOrNull(); rt && !rt->instance<SystemManager>()) {
        rt->claim<SystemManager>(sm.get(), "a top-level system manager exists already");
        sm->runtime_ = rt;
    }
    stage->addChild(sm);
    sm->cursorManager_ = std::make_unique<CursorManager>(*sm);
    sm->focusManager_ = std::make_unique<FocusManager>(*sm);
    std::weak_ptr<SystemManager> weak = sm;
    // The callback holds the manager weakly, so listening to the stage does not keep it alive.
    stage
        ->addEventListener(Text(Event::RESIZE), weakly(weak, [](SystemManager* s, Event&) { s->stageResized(); }), weak)
        .detach();
    sm->width_ = stage->stageWidth();
    sm->height_ = stage->stageHeight();
    return sm;
}

SystemManager::~SystemManager() {
    if (runtime_) runtime_->release(this);
}

SystemManager* SystemManager::topLevel() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->instance<SystemManager>() : nullptr;
}

SystemManager* SystemManager::of(const DisplayObject& o) {
    // The walk starts at o itself, so a system manager passed in is its own answer.
    for (const DisplayObject* p = &o; p; p = p->parentRaw())
        if (auto* sm = dynamic_cast<const SystemManager*>(p)) return const_cast<SystemManager*>(sm);
    if (const Stage* stage = o.stage())
        for (const DisplayObjectPtr& child : stage->children())
            if (auto* sm = dynamic_cast<SystemManager*>(child.get())) return sm;
    return topLevel();
}

DisplayObjectContainer& SystemManager::toolTipParent(Stage& stage) {
    for (const DisplayObjectPtr& child : stage.children())
        if (auto* sm = dynamic_cast<SystemManager*>(child.get())) return *sm->toolTipChildren();
    return stage;
}

void SystemManager::place(DisplayObject& o, double x, double y) {
    if (auto* c = dynamic_cast<UIComponent*>(&o)) {
        c->move(x, y);
        return;
    }
    o.setX(x);
    o.setY(y);
}

Rectangle SystemManager::screen() const {
    return Rectangle{0, 0, width_, height_};
}

void SystemManager::setApplication(UIComponentPtr application) {
    // An application that other code has moved to another parent stays where it is.
    if (application_ && application_->parentRaw() == applicationLayer_.get())
        applicationLayer_->removeChild(application_);
    application_ = std::move(application);
    if (!application_) return;
    // Index 0 puts it below whatever else is in this layer, such as pop-ups shown with
    // PopUpManagerChildList::Application.
    applicationLayer_->addChildAt(application_, 0);
    sizeApplication();
}

void SystemManager::sizeApplication() {
    if (!application_) return;
    // Nothing lays out a component outside a component: the screen's size is made its own.
    application_->move(0, 0);
    application_->setWidth(width_);
    application_->setHeight(height_);
}

// The new size is stored and applied before the event goes out. When a stage grows from 800x600 to
// 1024x768, listeners already read 1024x768 from screen() and find the application resized.
void SystemManager::stageResized() {
    auto stage = stage_.lock();
    if (!stage) return;
    width_ = stage->stageWidth();
    height_ = stage->stageHeight();
    sizeApplication();
    dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

}  // namespace kalvo::platform
