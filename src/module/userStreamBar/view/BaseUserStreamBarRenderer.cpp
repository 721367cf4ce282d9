#include "module/userStreamBar/view/BaseUserStreamBarRenderer.h"

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/userStreamBar/UserStreamBar.texts.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/IUserStreamBarHost.h"
#include "module/userStreamBar/view/TickerItemWrapper.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Pending.h"
#include "texts/Texts.gen.h"

namespace kalvo {

BaseUserStreamBarRenderer::BaseUserStreamBarRenderer() {
    setHeight(ROW_HEIGHT);
    setPercentWidth(100);
}

BaseUserStreamBarRenderer::~BaseUserStreamBarRenderer() = default;

void BaseUserStreamBarRenderer::listenToPointer() {
    if (!listeners_.empty()) return;
    auto self = platform::weakOf(this);
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OVER),
                                          platform::weakly(self, &BaseUserStreamBarRenderer::onRollOver)));
    listeners_.push_back(addEventListener(Text(platform::MouseEvent::ROLL_OUT),
                                          platform::weakly(self, &BaseUserStreamBarRenderer::onRollOut)));
}

void BaseUserStreamBarRenderer::setData(const Value& item) {
    // A list holds its renderers shared from the start: the pointer is watched from the first row.
    listenToPointer();
    // The list gives a row its item again whenever its rows change: the pointer resting on it
    // goes on counting.
    if (!strictEquals(item, data_)) {
        stayTimer_.reset();
        profileUnavailable_ = false;
    }
    data_ = item;
    wrapper_ = item.as<UserStreamBarItemWrapper>();
    // The friend list's invite entry is no user: it shows the invite text.
    if (item.as<InviteInfo>()) {
        wrapper_.reset();
        setText(texts::userStreamBar::action_openFBInviteWithoutSync);
        return;
    }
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
    // The row's user first: a ticker row's text names that user, and a row whose profile is still
    // loading shows itself again once it is there.
    std::shared_ptr<IBaseProfileInfo> profile;
    auto host = profileUnavailable_ ? nullptr : host_.lock();
    if (auto profiles = host ? host->profiles() : std::nullopt) {
        const auto id = static_cast<int32_t>(wrapper_->profileId());
        auto self = platform::weakOf(this);
        // Only while the row still shows the same entry.
        const auto stillShown =
            [shown = std::weak_ptr<UserStreamBarItemWrapper>(wrapper_)](const BaseUserStreamBarRenderer& me) {
                return me.wrapper_ && me.wrapper_ == shown.lock();
            };
        const bool loaded =
            platform::readOrRetry([&] { profile = profiles->getBaseProfileInfo(id, true); },
                                  platform::weaklyGuarded(self, stillShown, &BaseUserStreamBarRenderer::showUser),
                                  // Without the profile the row shows what it has.
                                  platform::weaklyGuarded(self, stillShown, [](BaseUserStreamBarRenderer* me) {
                                      me->profileUnavailable_ = true;
                                      me->showUser();
                                  }));
        if (!loaded) {
            setText(Text(""));
            return;
        }
    }
    // A ticker row asks for its text first; a row with a text shows it.
    if (std::dynamic_pointer_cast<TickerItemWrapper>(wrapper_))
        dispatchEvent(
            std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::TICKER_DATA_SET), wrapper_));
    if (const auto& description = wrapper_->actionBubbleDescription();
        description && !description->text().isNull() && !description->text().view().empty()) {
        setHtmlText(description->text());
    } else {
        // A plain text field: the name is shown as it is, never read as markup.
        setText(profile ? profile->name() : Text(""));
    }
    if (profile && profile->isDeleted())
        dispatchEvent(std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::USER_DELETED), wrapper_));
}

void BaseUserStreamBarRenderer::onRollOver() {
    if (!wrapper_) return;
    auto self = platform::weakOf(this);
    stayTimer_ =
        EventLoop::current().setTimeout(STAY_OVER_MS, platform::weakly(self, &BaseUserStreamBarRenderer::stayedOver));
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
