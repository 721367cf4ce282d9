#include "uikit/view/windows/KalvoAlert.h"

#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/PerRuntime.h"
#include "runtime/logging/LogLevel.h"

namespace kalvo {

namespace {

// With the initial mask of 0 none of the developer levels passes.
struct AlertLevelState {
    uint32_t mask = 0;
};

AlertLevelState& alertState() {
    return platform::perRuntime<AlertLevelState>();
}

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.uikit.KalvoAlert");
}

// What an alert without a parent is shown over: the application, else the screen.
DisplayObject* defaultParent() {
    // Null before there is a top-level system manager; show() then falls back to a fake alert.
    SystemManager* sm = SystemManager::topLevel();
    if (!sm) return nullptr;
    if (const auto& app = sm->application()) return app.get();
    return sm;
}

}  // namespace

FakeAlert::FakeAlert() {
    setVisible(false);
}

// The timer is started here and not in the constructor, because start() takes a weak reference to
// the alert, which needs a shared owner first.
std::shared_ptr<FakeAlert> FakeAlert::create() {
    auto alert = std::make_shared<FakeAlert>();
    alert->start();
    return alert;
}

void FakeAlert::start() {
    auto& loop = EventLoop::current();
    auto weak = weakOf(this);
    // The weak reference lets the alert go away before the time is up; the callback then does
    // nothing. The spent timer is let go before the event, since a listener may drop the alert.
    timer_ = loop.setTimeout(CLOSE_DELAY_MS, weakly(weak, [](FakeAlert* self) {
                                 self->timer_.reset();
                                 self->dispatchEvent(std::make_shared<CloseEvent>(Text(CloseEvent::CLOSE)));
                             }));
}

void KalvoAlert::setAlertLevel(uint32_t mask) {
    alertState().mask = mask;
}

uint32_t KalvoAlert::alertLevel() {
    return alertState().mask;
}

// Example: with only the WARNING bit in the mask, WARNING passes and ERROR does not. A combination
// such as ERROR | WARNING equals none of the cases and passes through the default.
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

AlertPtr KalvoAlert::show(uint32_t level, const Text& text, const Text& title, uint32_t flags,
                          const DisplayObjectPtr& parent, std::function<void(CloseEvent&)> closeHandler,
                          const ClassInfo* iconClass, uint32_t defaultButton) {
    auto fake = [] { return FakeAlert::create(); };
    // Checked before the parent, so a filtered alert leaves no log line about a lacking screen.
    if (!passes(level, alertLevel())) return fake();
    DisplayObject* over = parent ? parent.get() : defaultParent();
    // A parent that is not on a stage counts as no screen, also when the caller named it.
    if (!over || !over->stage()) {
        logger().warn("no screen to show the alert \"{0}\" on", {Value(title)});
        return fake();
    }
    return Alert::show(text, title, flags, over, std::move(closeHandler), iconClass, defaultButton);
}

}  // namespace kalvo
