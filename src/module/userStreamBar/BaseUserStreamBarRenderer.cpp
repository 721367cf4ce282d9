/*
 * Shows one user as a text row and reports when the pointer rests on it. setData turns the list
 * item into a wrapper, from which showUser takes the text and the pointer handlers take the
 * subject of their event. Rolling over starts a timer; rolling out or new data drops it, so the
 * staying-over event belongs to the item the pointer rested on.
 */
#include "module/userStreamBar/BaseUserStreamBarRenderer.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/Contexts.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/userStreamBar/ActionBubbleDescription.h"
#include "module/userStreamBar/TickerItemWrapper.h"
#include "module/userStreamBar/UserStreamBarItemEvent.h"
#include "module/userStreamBar/UserStreamBarItemWrapper.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"

namespace kalvo {

BaseUserStreamBarRenderer::BaseUserStreamBarRenderer() {
    setHeight(ROW_HEIGHT);
    setPercentWidth(100);
}

BaseUserStreamBarRenderer::~BaseUserStreamBarRenderer() = default;

// Needs the row to be held by a shared pointer already, which rules out the constructor. setData
// calls it for each item, and the check keeps it to one pair of listeners.
void BaseUserStreamBarRenderer::listenToPointer() {
    if (!listeners_.empty()) return;
    auto self = platform::weakOf(this);
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER), [self](platform::Event&) {
        if (auto me = self.lock()) me->onRollOver();
    }));
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT), [self](platform::Event&) {
        if (auto me = self.lock()) me->onRollOut();
    }));
}

void BaseUserStreamBarRenderer::setData(const Value& item) {
    // A list holds its renderers shared from the start: the pointer is watched from the first row.
    listenToPointer();
    data_ = item;
    // The same row can be given another item; a timer begun for the former one would otherwise
    // fire for the new wrapper.
    stayTimer_.reset();
    // A wrapper is used as it is, and a friend info gets one built from its profile id. Anything
    // else leaves the row without a wrapper: blank, and silent under the pointer.
    wrapper_ = item.as<UserStreamBarItemWrapper>();
    if (!wrapper_)
        if (auto info = item.as<SocialNetworkFriendInfo>())
            wrapper_ = std::make_shared<UserStreamBarItemWrapper>(static_cast<uint32_t>(info->profileId()));
    showUser();
}

void BaseUserStreamBarRenderer::showUser() {
    if (!wrapper_) {
        setText(Text(""));
        return;
    }
    // A ticker row asks for its text first; a row with a text shows it.
    if (std::dynamic_pointer_cast<TickerItemWrapper>(wrapper_))
        dispatchEvent(
            std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::TICKER_DATA_SET), wrapper_));
    // Read after the event above, so a text that a listener sets during the dispatch is shown in
    // this same pass.
    if (const auto& description = wrapper_->actionBubbleDescription();
        description && !description->text().isNull() && !description->text().view().empty()) {
        setHtmlText(description->text());
        return;
    }
    auto proxy = Contexts::available(contexts::ProfileManager);
    if (!proxy) return;
    IProfileHost::Stub profiles(proxy);
    const auto id = static_cast<int32_t>(wrapper_->profileId());
    auto profile = platform::readOr([&] { return profiles.getBaseProfileInfo(id, true); }, nullptr);
    if (!profile) return;
    // A plain text field: the name is shown as it is, never read as markup.
    setText(profile->name());
    if (profile->isDeleted())
        dispatchEvent(std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::USER_DELETED), wrapper_));
}

void BaseUserStreamBarRenderer::onRollOver() {
    if (!wrapper_) return;
    auto self = platform::weakOf(this);
    // The timer holds the row weakly and so does not keep a discarded row alive.
    stayTimer_ = EventLoop::current().setTimeout(STAY_OVER_MS, [self] {
        if (auto me = self.lock()) me->stayedOver();
    });
}

void BaseUserStreamBarRenderer::onRollOut() {
    stayTimer_.reset();
}

void BaseUserStreamBarRenderer::stayedOver() {
    stayTimer_.reset();
    if (wrapper_)
        dispatchEvent(
            std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::ITEM_STAYING_OVER), wrapper_));
}

}  // namespace kalvo
