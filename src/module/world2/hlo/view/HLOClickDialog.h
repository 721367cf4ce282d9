#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Label;
class VBox;
}  // namespace platform

// The window of a functional item's click dialog: a title, a line of text and one button per
// action the item allows now.
class HLOClickDialog : public KalvoWindow {
public:
    explicit HLOClickDialog(std::string_view name);
    ~HLOClickDialog() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void setText(const Text& text);
    const Text& text() const { return text_; }
    // A button that runs the action; its automation name is the action's command.
    void addAction(const Text& command, const Text& label, std::function<void()> action);
    std::vector<Text> actions() const;
    // Runs the action of that command, as its button does; false when the dialog has none.
    bool press(std::string_view command);

protected:
    void createChildren() override;

private:
    struct Action {
        Text command;
        std::function<void()> run;
        Subscription click;
    };
    Text text_ = Text("");
    std::shared_ptr<platform::VBox> box_;
    std::shared_ptr<platform::Label> label_;
    std::vector<Action> actions_;
};

}  // namespace kalvo
