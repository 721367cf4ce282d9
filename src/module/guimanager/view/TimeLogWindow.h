#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controls/Label.h"
#include "runtime/logging/TimeLog.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The diagnostic window of the start-up timing lines. While it is the time log's window, the
// log calls update() for each new line; the window then shows its messages anew. Its close
// button dispatches "close".
class TimeLogWindow : public KalvoWindow, public ITimeLogView {
public:
    TimeLogWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // None until the window is given the log's lines; none again once it is closed.
    const std::optional<std::vector<Text>>& messages() const { return messages_; }
    void setMessages(std::optional<std::vector<Text>> messages);
    // Reads the time log's lines again (the log added one).
    void update() override;
    // The text shown: the messages, one per line.
    Text shownText() const;

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::optional<std::vector<Text>> messages_;
    bool messagesChanged_ = false;
    std::shared_ptr<platform::TextField> field_;
};

}  // namespace kalvo
