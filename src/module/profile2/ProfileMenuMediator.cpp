/*
 * Builds the profile menu once, on the first request for its view, and fills it with three action
 * buttons and a label for the group entry. initialize(), addGroupMenuItem() and addMenuData() go
 * through getViewComponent() first, so the label exists whichever of them runs first. Friendship
 * and game requests share one path, showRequest(), which writes a second label into the container
 * given to setSubMenuTarget().
 */
#include "module/profile2/ProfileMenuMediator.h"

#include "domain/profile/Friends.gen.h"
#include "module/profile2/ProfileProxy2.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "uikit/Button.h"

namespace kalvo {

ProfileMenuMediator::ProfileMenuMediator(std::shared_ptr<ProfileProxy2> model) : model_(std::move(model)) {}
ProfileMenuMediator::~ProfileMenuMediator() = default;

void ProfileMenuMediator::initialize() {
    getViewComponent();
}

void ProfileMenuMediator::dispose() {
    clicks_.clear();
    // The request label sits in a container handed in from outside, so it is taken out by hand
    // before the pointer to that container is dropped.
    if (request_ && request_->parent()) request_->parent()->removeChild(request_);
    subMenuTarget_.reset();
    model_.reset();
}

std::shared_ptr<platform::UIComponent> ProfileMenuMediator::getViewComponent() {
    if (view_) return view_;
    // view_ has to be set before addAction() runs, since that method appends its buttons to it.
    view_ = std::make_shared<platform::HBox>();
    view_->setName(Text("profileMenu"));
    addAction("changeToRoom", "changeToRoom");
    addAction("reportProfile", "reportProfile");
    addAction("changeBlacklistStatus", "changeBlacklistStatus");
    group_ = std::make_shared<platform::Label>();
    group_->setName(Text("groupEntry"));
    view_->addChild(group_);
    return view_;
}

void ProfileMenuMediator::addAction(const char* label, const char* eventType) {
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text(label));
    button->setLabel(Text(label));
    // The window's mediator handles the action; the event bubbles up to the window.
    clicks_.push_back(button->addEventListener(Text(platform::MouseEvent::CLICK),
                                               [weak = std::weak_ptr(button), type = std::string(eventType)](Event&) {
                                                   // The button is held weakly, because a strong
                                                   // pointer would let the button's own listener keep
                                                   // it alive.
                                                   if (auto b = weak.lock())
                                                       b->dispatchEvent(std::make_shared<Event>(Text(type), true));
                                               }));
    view_->addChild(button);
}

void ProfileMenuMediator::setSubMenuTarget(std::shared_ptr<platform::Container> target) {
    subMenuTarget_ = std::move(target);
}

void ProfileMenuMediator::showRequest(Text request) {
    // The request is stored even without a target, so pendingRequest() still reports it. The label
    // is made once, and later requests only change its text.
    pendingRequest_ = std::move(request);
    if (!subMenuTarget_) return;
    if (!request_) {
        request_ = std::make_shared<platform::Label>();
        request_->setName(Text("pendingRequest"));
    }
    request_->setText(pendingRequest_);
    if (!request_->parent()) subMenuTarget_->addChild(request_);
}

void ProfileMenuMediator::handleFriendship() {
    showRequest(Text("friendship"));
}

void ProfileMenuMediator::handleProductGame(const Value&, const Text& gameId) {
    showRequest(Text("game " + (gameId.isNull() ? std::string() : gameId.str())));
}

void ProfileMenuMediator::handleGameByType(const Text& gameId) {
    showRequest(Text("game " + (gameId.isNull() ? std::string() : gameId.str())));
}

void ProfileMenuMediator::addGroupMenuItem(const Value& own, const Value& other) {
    getViewComponent();
    std::string line;
    auto groupOf = [](const Value& v) -> std::string {
        auto info = v.as<GroupMemberInfo>();
        return info && !info->groupId().isNull() ? info->groupId().str() : std::string();
    };
    const std::string mine = groupOf(own);
    const std::string theirs = groupOf(other);
    // The other user's group wins. With own group 5 and an undefined other the line reads "group
    // 5"; if other is defined but names no group the line is empty, because the own group counts
    // only when no other was given.
    if (!theirs.empty())
        line = "group " + theirs;
    else if (!mine.empty() && other.isUndefined())
        line = "group " + mine;
    group_->setText(Text(line));
}

void ProfileMenuMediator::addMenuData() {
    getViewComponent();
    group_->setText(Text(""));
}

Text ProfileMenuMediator::groupLine() const {
    return group_ ? group_->text() : Text("");
}

}  // namespace kalvo
