#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "uikit/view/controls/Button.h"

namespace kalvo::billing {

// The developer's log of the payment flow: the lines handed to the billing context's addLog,
// one under another. Lines added within one frame are shown together at the next commit, in their
// order; "clear" empties the list (lines still pending appear at the next commit).
class DebugView : public platform::Canvas {
public:
    DebugView();
    ~DebugView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void addLog(const Text& line);
    // Removes the lines shown.
    void clear();

    // The lines shown, top first.
    std::vector<Text> shownLines() const;
    const std::shared_ptr<platform::VBox>& debug() const { return debug_; }
    // Null until the children exist.

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::deque<Text> pending_;
    bool linesPending_ = false;
    std::shared_ptr<platform::Canvas> scroller_;
    std::shared_ptr<platform::VBox> debug_;
    std::shared_ptr<uikit::Button> clearButton_;
    std::vector<Subscription> listeners_;
};

using DebugViewPtr = std::shared_ptr<DebugView>;

}  // namespace kalvo::billing
