#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/controls/Alert.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// An alert that is never shown: what a filtered alert gives its caller. It reports itself
// closed ("close", without a button) once, 3 seconds after it was made.
class FakeAlert : public Alert {
public:
    static constexpr int64_t CLOSE_DELAY_MS = 3000;

    // A new fake alert with its timer started.
    static std::shared_ptr<FakeAlert> create();
    FakeAlert();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

private:
    void start();
    Subscription timer_;
};

// The framework's alert box, shown only when its level passes the client's alert-level mask.
// Messages for the user (level USER) always show; developer messages (ERROR, WARNING, DEBUG,
// INFO) only when the host turned their bits on. A filtered alert gives a FakeAlert, so callers
// can always treat the result as an alert.
class KalvoAlert {
public:
    KalvoAlert() = delete;

    // Framework-internal: the mask of LogLevel bits, one per runtime, 0 until start-up sets it.
    static void setAlertLevel(uint32_t mask);
    static uint32_t alertLevel();
    // The level rule: USER and values that are no LogLevel flag always pass, NONE never, the
    // other flags when their bit is in the mask.
    static bool passes(uint32_t level, uint32_t mask);

    // Shows the alert over parent (none: the application) when the level passes, else gives a
    // FakeAlert. Where there is no screen to show it on, the alert is logged and a FakeAlert
    // stands in for it.
    static AlertPtr show(uint32_t level, const Text& text = Text(""), const Text& title = Text(""),
                         uint32_t flags = Alert::OK, const DisplayObjectPtr& parent = nullptr,
                         std::function<void(CloseEvent&)> closeHandler = nullptr, const ClassInfo* iconClass = nullptr,
                         uint32_t defaultButton = Alert::OK);
};

}  // namespace kalvo
