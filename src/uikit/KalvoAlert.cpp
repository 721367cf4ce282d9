/*
 * Shows an alert if its level passes the runtime's mask, and otherwise lets it close by itself
 * after a delay without a window. A shown alert ends in close, reached from a window button or
 * called directly, which runs the close handler and then dispatches CLOSE. A filtered alert
 * dispatches CLOSE from a timer and never calls the handler. The closed_ flag is shared by both
 * ways and lets CLOSE go out once per alert.
 */
#include "uikit/KalvoAlert.h"

#include <vector>

#include "core/logging/LogLevel.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

struct AlertLevelState {
    uint32_t mask = 0;
};

// Kept per runtime, so a mask set in one runtime does not affect alerts in another. It starts at
// 0.
AlertLevelState& alertState() {
    return Runtime::current().lazy<AlertLevelState>([] { return std::make_shared<AlertLevelState>(); });
}

std::vector<AlertWindow::Button> buttonsFor(uint32_t flags) {
    // The table order, not the flag values, sets the order of the buttons: CANCEL | YES gives Yes,
    // then Cancel. Each bit is also the detail that close receives.
    static constexpr std::pair<uint32_t, const char*> kButtons[] = {
        {KalvoAlert::YES, "Yes"}, {KalvoAlert::NO, "No"}, {KalvoAlert::OK, "OK"}, {KalvoAlert::CANCEL, "Cancel"}};
    std::vector<AlertWindow::Button> out;
    for (const auto& [bit, label] : kButtons)
        if (flags & bit) out.push_back({Text(label), bit});
    // An alert always has a way to close it.
    if (out.empty()) out.push_back({Text("OK"), KalvoAlert::OK});
    return out;
}

}  // namespace

void KalvoAlert::setAlertLevel(uint32_t mask) {
    alertState().mask = mask;
}

uint32_t KalvoAlert::alertLevel() {
    return alertState().mask;
}

// NONE is rejected whatever the mask is, and the four named levels depend on it. Combined flags
// match no case and so pass even with a mask of 0.
bool KalvoAlert::passes(uint32_t level, uint32_t mask) {
    switch (level) {
        case LogLevel::NONE:
            return false;
        case LogLevel::ERROR:
        case LogLevel::WARNING:
        case LogLevel::DEBUG:
        case LogLevel::INFO:
            return LogLevel::enabled(mask, level);
        default:  // USER, and any value that is no single flag
            return true;
    }
}

const ClassInfo& KalvoAlert::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit::KalvoAlert", .base = &EventDispatcher::classInfoStatic()});
    return info;
}

std::shared_ptr<KalvoAlert> KalvoAlert::show(uint32_t level, const Text& text, const Text& title, uint32_t flags,
                                             std::shared_ptr<DisplayObjectContainer> parent, CloseHandler closeHandler,
                                             uint32_t defaultButton) {
    auto alert = std::make_shared<KalvoAlert>(level, text, title, defaultButton);
    if (passes(level, alertLevel()))
        alert->open(flags, parent, std::move(closeHandler));
    else
        alert->startFilteredClose();
    return alert;
}

void KalvoAlert::open(uint32_t flags, const std::shared_ptr<DisplayObjectContainer>& parent,
                      CloseHandler closeHandler) {
    // Set before the return for a missing parent, so an alert without a window can still be closed
    // through close and its handler still runs.
    shown_ = true;
    closeHandler_ = std::move(closeHandler);
    DisplayObjectContainer* over = parent.get();
    // Declared outside the block so that it keeps the system manager alive while the raw pointer
    // over is in use.
    std::shared_ptr<Sprite> root;
    if (!over) {
        // Headless runs have no application yet: the alert counts as shown without a window.
        if (auto globals = KalvoVMGlobals::getInstance()) root = globals->systemManager();
        over = root.get();
    }
    if (!over) return;
    window_ = AlertWindow::create(title_, text_, buttonsFor(flags));
    // The alert owns the window and the window owns this handler, so a strong pointer here would
    // form a cycle.
    std::weak_ptr<KalvoAlert> weak = std::static_pointer_cast<KalvoAlert>(shared_from_this());
    window_->setButtonHandler([weak](uint32_t detail) {
        if (auto self = weak.lock()) self->close(detail);
    });
    window_->showOver(*over);
}

void KalvoAlert::close(uint32_t detail) {
    if (!shown_ || closed_) return;
    // Set before the handler and the listeners run, so a close call from one of them returns at
    // once.
    closed_ = true;
    auto keep = shared_from_this();
    if (window_) window_->close();
    // Moving the handler out releases whatever it captured as soon as it has run, before CLOSE is
    // dispatched.
    if (auto handler = std::move(closeHandler_)) handler(detail);
    dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
}

void KalvoAlert::startFilteredClose() {
    auto& loop = EventLoop::of(Runtime::current());
    std::weak_ptr<KalvoAlert> weak = std::static_pointer_cast<KalvoAlert>(shared_from_this());
    // The delay lets show return first, so the caller can still add a CLOSE listener. shown_ stays
    // false, which makes close do nothing for this alert, so the timer sets closed_ itself.
    timer_ = loop.subscribe(loop.setTimeout(kFilteredCloseDelayMs, [weak] {
        auto self = weak.lock();
        if (!self || self->closed_) return;
        self->closed_ = true;
        self->dispatchEvent(std::make_shared<Event>(Text(CLOSE)));
    }));
}

}  // namespace kalvo
