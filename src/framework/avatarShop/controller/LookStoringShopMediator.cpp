/*
 * Keeps the shop window away while a bought look is being stored. A purchase result led by the
 * block marker removes the window and sets blockedByRendering_; a later ordinary result or a
 * failure clears the flag, and a failure during the block also brings the window back.
 */
#include "framework/avatarShop/controller/LookStoringShopMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/shop/model/IPostPurchaseActionProvider.h"
#include "platform/log/Log.h"
#include "runtime/logging/ErrorLevel.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace {}  // namespace

// During the block, closing just removes the window and bypasses the base handler, leaving flag
// and dress change untouched.
void LookStoringShopMediator::closehandler(platform::Event& event) {
    if (blockedByRendering_) {
        if (auto gui = guiManager(); gui && window()) gui->removeWindow(window(), false);
        return;
    }
    ShopMediator::closehandler(event);
}

void LookStoringShopMediator::purchaseResultImpl(const ValueList& results) {
    // An empty list or a non-text first entry takes the ordinary path below.
    const bool hide = !results.empty() && results.front().isText() &&
                      results.front().asText().view() == IPostPurchaseActionProvider::HIDE_AND_BLOCK;
    if (hide) {
        if (auto gui = guiManager(); gui && window()) gui->removeWindow(window(), false);
        blockedByRendering_ = true;
        changingAvatarDress(true);
        return;
    }
    changingAvatarDress(false);
    blockedByRendering_ = false;
    ShopMediator::purchaseResultImpl(results);
}

void LookStoringShopMediator::showBlockedWindow() {
    if (auto gui = guiManager(); gui && window()) gui->addWindow(window(), true);
}

void LookStoringShopMediator::postPurchaseFailed(const Value& fault) {
    log().warn("storing the bought look failed: {0}", {fault});
    // Without a block the window stays as it is, but a fault with a value is still reported.
    if (blockedByRendering_) {
        changingAvatarDress(false);
        // Cleared before the window returns, so its next close reaches the base handler.
        blockedByRendering_ = false;
        showBlockedWindow();
    }
    // A fault without a value comes from a failed save whose warning the user has seen already.
    if (fault.isNullish()) return;
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::WARNING, texts::shop::somethingWentWrongOnAvatarConfig());
}

}  // namespace kalvo
