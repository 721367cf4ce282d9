/*
 * Builds a fixed-size welcome dialog with a message and an OK button, and hides the title bar's
 * close button. A click runs okClicked, which records the mark in the local store and then raises
 * "close". Nothing here removes the window, so a listener has to act on that event.
 */
#include "module/world2/room/view/BetaWelcomeScreen.h"

#include <exception>

#include "core/vm/KalvoVMGlobals.h"
#include "module/world2/World2.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

BetaWelcomeScreen::BetaWelcomeScreen() {
    setAutomationName(Text("betaWelcome"));
    setTitle(texts::world::betaWelcomeTitle());
    setShowCloseButton(false);
    setWidth(320);
    setHeight(150);
}

void BetaWelcomeScreen::createChildren() {
    KalvoWindow::createChildren();
    auto column = std::make_shared<platform::VBox>();
    column->setPercentWidth(100);
    auto message = std::make_shared<platform::Label>();
    message->setText(texts::world::betaWelcomeMessage());
    column->addChild(message);
    okButton_ = std::make_shared<platform::Button>();
    okButton_->setLabel(texts::world::roomWindowOk());
    okButton_->setName(Text("okButton"));
    click_ =
        okButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(this, &BetaWelcomeScreen::okClicked));
    column->addChild(okButton_);
    addChild(column);
}

void BetaWelcomeScreen::okClicked() {
    // The mark is stored before the close is announced, because a listener may drop the window in
    // response. seen() swallows standard exceptions, so a failing store does not hold back the
    // event.
    seen();
    dispatchEvent(std::make_shared<Event>(Text("close")));
}

void BetaWelcomeScreen::seen() {
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    // Without an application or its stores the mark is skipped silently, and okClicked still
    // raises "close".
    if (!app || !app->localStores()) return;
    try {
        auto store = app->localStores()->getLocal(STORE, "/");
        store->set(SEEN_KEY, Value(true));
        store->flush();
    } catch (const std::exception& e) {
        // Shown again next time: nothing else depends on the mark.
        LogUtil::getLogger(classInfoStatic())->debug("the welcome mark was not stored: {0}", {Value(Text(e.what()))});
    }
}

}  // namespace kalvo
