#pragma once

#include <array>
#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/display/TextField.h"
#include "runtime/mvc/ControllerMediator.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The developer's log window: one multi-line pane per level. The panes exist once the window
// has been shown for the first time; its close button dispatches "close".
class LogWindow : public KalvoWindow {
public:
    LogWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<platform::TextField> levelError, levelWarning, levelInfo, levelDebug;

protected:
    void createChildren() override;
};

// The member of "com.kalvo.module.logging::Manager": keeps every message of the run by level,
// hands each to the client's logging and shows them in the log window.
class LogManager : public Mediator, public ILogManager {
public:
    enum class List { Error, Warning, Info, Debug };
    static constexpr std::size_t kLists = 4;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("LogManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ILogManager::desc}; }
    void initialize() override;
    void dispose() override;

    void log(uint32_t level, Text message) override;
    // Shows the window when it is not shown, removes it when it is.
    void toggleWindow();

    const std::vector<Text>& messages(List list) const { return lists_[static_cast<std::size_t>(list)]; }
    const std::shared_ptr<LogWindow>& window() const { return window_; }
    bool windowShown() const { return shown_; }

private:
    void removeWindow();
    std::shared_ptr<platform::TextField> pane(List list) const;

    std::array<std::vector<Text>, kLists> lists_;
    std::shared_ptr<LogWindow> window_;
    bool shown_ = false;
    Subscription closeListener_;
};

}  // namespace kalvo
