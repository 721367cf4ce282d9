#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "module/guimanager/GuiShellParts.h"
#include "platform/util/Subscription.h"
#include "platform/value/Text.h"
#include "uikit/MinimizedItem.h"
#include "uikit/ToolbarItem.h"
#include "uikit/bubbles/IMoveableCanvas.h"

namespace kalvo {

class KalvoWindow;

// The GUI manager's minimise bar and toolbar operations: windows shrink into an entry of the
// minimise bar or the toolbar and grow back from it (a running flight is turned round rather
// than a second one started), entries go onto the toolbar, optionally for a key of user-task
// triggers ("A" or "A|B"), and the yellow task arrow points at the entry of the open task.
class ToolbarRegistry {
public:
    static constexpr int32_t ARROW_ROTATION = 180;
    static constexpr const char* GUI_MANAGER_CONTEXT = "com.kalvo::GuiManager";
    static constexpr const char* TASK_MANAGER_CONTEXT = "com.kalvo::UserTaskManager";
    static constexpr const char* BUBBLE_MANAGER_CONTEXT = "com.kalvo::BubbleManager";
    static constexpr const char* YOUTUBE_CONTEXT = "com.kalvo.youtube::Youtube";

    explicit ToolbarRegistry(GuiShellParts parts);
    ~ToolbarRegistry();
    ToolbarRegistry(const ToolbarRegistry&) = delete;
    ToolbarRegistry& operator=(const ToolbarRegistry&) = delete;

    void minimizeToMinimizeBar(const std::shared_ptr<KalvoWindow>& window, const MinimizedItemPtr& item);
    void maximizeToWindow(const std::shared_ptr<KalvoWindow>& window, const MinimizedItemPtr& item);
    void minimizeToToolBar(const std::shared_ptr<KalvoWindow>& window, const ToolbarItemPtr& item);
    void maximizeFromToolBar(const std::shared_ptr<KalvoWindow>& window, const ToolbarItemPtr& item);
    void addMinimizedItem(const MinimizedItemPtr& item);
    void removeMinimizedItem(const MinimizedItemPtr& item);
    void hideMiniBar();
    void showMiniBar();

    // triggers null: the entry serves no task.
    void addToolbarItem(const ToolbarItemPtr& item, const Text& triggers = Text());
    void removeToolbarItem(const ToolbarItemPtr& item);
    // Any target of the task arrow (the toolbar's invite icon is one).
    void addTriggerTarget(const Text& triggers, const std::shared_ptr<platform::DisplayObjectContainer>& target);
    // The target registered under a key, or null.
    std::shared_ptr<platform::DisplayObjectContainer> triggerTarget(const Text& key) const;

    // On the user task manager's "openTaskChanged": the arrow moves to the open task's entry.
    void openTaskChanged();
    const std::shared_ptr<IMoveableCanvas>& pointingArrow() const { return pointingArrow_; }

    void addToolbarYoutubeClickHandler();
    void removeToolbarYoutubeClickHandler();

    bool miniBarWasVisible() const { return miniBarWasVisible_; }

private:
    void minimizeInto(const std::shared_ptr<KalvoWindow>& window, const platform::DisplayObjectPtr& entry);
    void maximizeFrom(const std::shared_ptr<KalvoWindow>& window, const platform::DisplayObjectPtr& entry);

    GuiShellParts parts_;
    // Keys in the order they were first registered; a later entry under a key replaces it.
    std::vector<std::pair<Text, std::shared_ptr<platform::DisplayObjectContainer>>> toolbarTriggers_;
    std::shared_ptr<IMoveableCanvas> pointingArrow_;
    bool miniBarWasVisible_ = false;
    Subscription youtubeClicks_;
};

}  // namespace kalvo
