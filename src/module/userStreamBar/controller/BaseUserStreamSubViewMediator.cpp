/*
 * Holds what the side bar's list sub-views share: event subscriptions gathered in viewListeners_
 * until dispose drops them, and facade lookups that reach the action bubble's owner and the bar.
 */
#include "module/userStreamBar/controller/BaseUserStreamSubViewMediator.h"

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "platform/ui/controls/List.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

BaseUserStreamSubViewMediator::BaseUserStreamSubViewMediator() = default;
BaseUserStreamSubViewMediator::~BaseUserStreamSubViewMediator() = default;

void BaseUserStreamSubViewMediator::dispose() {
    viewListeners_.clear();
    description_.reset();
    viewComponent_ = Value();
}

void BaseUserStreamSubViewMediator::watchScrolling(platform::List& list) {
    viewListeners_.push_back(
        list.addEventListener(Text("scroll"), weakly(&BaseUserStreamSubViewMediator::listScrolled)));
}

void BaseUserStreamSubViewMediator::listScrolled() {
    auto f = facade();
    if (!f) return;
    // The owner is looked up anew on each scroll, so one registered later is still found; with
    // none, scrolling changes nothing here.
    if (auto owner = std::dynamic_pointer_cast<IActionBubbleOwner>(f->retrieveMediator(Text(IActionBubbleOwner::NAME))))
        owner->hideActionBubble();
}

void BaseUserStreamSubViewMediator::addToBar() {
    auto f = facade();
    if (!f) return;
    // shared_from_this needs a shared_ptr that already owns this member, so addToBar cannot be
    // called from a constructor.
    if (auto bar = std::dynamic_pointer_cast<IUserStreamBar>(f->retrieveMediator(Text("UserStreamBarMediator"))))
        bar->addUserStreamView(std::dynamic_pointer_cast<IUserStreamViewMediator>(shared_from_this()));
}

}  // namespace kalvo
