#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "uikit/AlertWindow.h"

namespace kalvo {

// An alert box that shows only when its level passes the client's alert-level mask. Messages
// for the user (level USER) always show; developer messages (ERROR, WARNING, DEBUG, INFO) only
// when the host turned their bits on. A filtered alert is still an alert object: it is never
// shown and reports itself closed ("close") after 3 seconds, so callers can always treat the
// result alike.
class KalvoAlert : public EventDispatcher {
public:
    // Button bits of the alert box.
    static constexpr uint32_t YES = 1;
    static constexpr uint32_t NO = 2;
    static constexpr uint32_t OK = 4;
    static constexpr uint32_t CANCEL = 8;
    static constexpr int64_t kFilteredCloseDelayMs = 3000;
    static constexpr const char* CLOSE = "close";

    // Called with the button bit that closed the alert.
    using CloseHandler = std::function<void(uint32_t detail)>;

    // Framework-internal: the mask of LogLevel bits, one per runtime, 0 until start-up sets it.
    static void setAlertLevel(uint32_t mask);
    static uint32_t alertLevel();
    // The level rule: USER and values that are no LogLevel flag always pass, NONE never, the
    // other flags when their bit is in the mask.
    static bool passes(uint32_t level, uint32_t mask);

    // Shows the alert over parent (none: the application's display root) when the level passes.
    static std::shared_ptr<KalvoAlert> show(uint32_t level, const Text& text, const Text& title = Text(),
                                            uint32_t flags = OK,
                                            std::shared_ptr<DisplayObjectContainer> parent = nullptr,
                                            CloseHandler closeHandler = nullptr, uint32_t defaultButton = OK);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether the alert passed its level; true also when there is no screen to put it on.
    bool shown() const { return shown_; }
    uint32_t level() const { return level_; }
    const Text& text() const { return text_; }
    const Text& title() const { return title_; }
    uint32_t defaultButton() const { return defaultButton_; }
    // The window on the screen; null for a filtered alert or without a display root.
    const std::shared_ptr<AlertWindow>& window() const { return window_; }

    // Closes a shown alert as its button of that bit does: the window goes, the close handler
    // runs, then "close" is dispatched. Only the first close counts.
    void close(uint32_t detail);
    bool closed() const { return closed_; }

    KalvoAlert(uint32_t level, Text text, Text title, uint32_t defaultButton)
        : level_(level), text_(std::move(text)), title_(std::move(title)), defaultButton_(defaultButton) {}

private:
    void open(uint32_t flags, const std::shared_ptr<DisplayObjectContainer>& parent, CloseHandler closeHandler);
    void startFilteredClose();

    uint32_t level_;
    Text text_;
    Text title_;
    uint32_t defaultButton_;
    bool shown_ = false;
    bool closed_ = false;
    CloseHandler closeHandler_;
    std::shared_ptr<AlertWindow> window_;
    Subscription timer_;
};

}  // namespace kalvo
