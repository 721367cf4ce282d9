/*
 * Keeps an optional list of lines and shows them joined in one text field. Setting the lines only
 * marks them changed; commitProperties writes the text later.
 */
#include "module/guimanager/view/TimeLogWindow.h"

#include <string>

#include "module/guimanager/GuiManager.texts.h"

namespace kalvo {

TimeLogWindow::TimeLogWindow() {
    setShowCloseButton(true);
    setAutomationName(Text("timeLogWindow"));
    setTitle(texts::toolbar::timeLogTitle());
    setWidth(420);
    setHeight(320);
}

void TimeLogWindow::createChildren() {
    KalvoWindow::createChildren();
    field_ = std::make_shared<platform::TextField>();
    field_->setMultiline(true);
    addChild(field_);
    // Lines set before the field existed are still due to be written.
    messagesChanged_ = true;
}

void TimeLogWindow::setMessages(std::optional<std::vector<Text>> messages) {
    messages_ = std::move(messages);
    messagesChanged_ = true;
    invalidateProperties();
}

void TimeLogWindow::update() {
    // The log's lines are the window's lines: a window that has none is not the log's window.
    if (!messages_) return;
    setMessages(TimeLog::cachedMessages());
}

Text TimeLogWindow::shownText() const {
    std::string text;
    if (messages_)
        for (const auto& line : *messages_) {
            if (!text.empty()) text += '\n';
            text += line.view();
        }
    return Text(text);
}

void TimeLogWindow::commitProperties() {
    KalvoWindow::commitProperties();
    // The flag is cleared only once there is a field, so a commit that runs before the children
    // exist doesn't lose the change.
    if (!messagesChanged_ || !field_) return;
    messagesChanged_ = false;
    field_->setText(shownText());
}

}  // namespace kalvo
