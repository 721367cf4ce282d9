/*
 * Sorts logged messages by level into four lists, passes them to the client logger and mirrors
 * them into the matching text pane. The lists fill whether or not the window is open, so opening
 * it rebuilds the panes from them. Toggling adds the window to the GUI manager or removes it, and
 * its close event ends in the same removal. Disposal drops the window but leaves the lists as they
 * are.
 */
#include "module/logging/LogManager.h"

#include <optional>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/logging/Logging.texts.h"
#include "platform/log/Log.h"
#include "platform/ui/containers/Panel.h"
#include "platform/util/WeakSelf.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.logging.LogManager");
}

// The level value's list: ERROR (1, also 0), WARNING (2), INFO (8), DEBUG (4, also 3); none for
// any other value.
std::optional<LogManager::List> listOf(uint32_t level) {
    switch (level) {
        case 0:
        case 1:
            return LogManager::List::Error;
        case 2:
            return LogManager::List::Warning;
        case 8:
            return LogManager::List::Info;
        case 3:
        case 4:
            return LogManager::List::Debug;
        default:
            return std::nullopt;
    }
}

// An empty message at the start adds no line, because text is still empty when the next one comes:
// "", "a" and "b" give "a" and "b" on two lines. log() follows the same rule when it appends.
std::string joined(const std::vector<Text>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += '\n';
        text += line.view();
    }
    return text;
}

}  // namespace

LogWindow::LogWindow() {
    setShowCloseButton(true);
    setAutomationName(Text("logWindow"));
    setTitle(texts::toolbar::logWindowTitle());
    setWidth(520);
    setHeight(480);
}

void LogWindow::createChildren() {
    KalvoWindow::createChildren();
    for (auto* pane : {&levelError, &levelWarning, &levelInfo, &levelDebug}) {
        *pane = std::make_shared<platform::TextField>();
        (*pane)->setMultiline(true);
        addChild(*pane);
    }
}

void LogManager::initialize() {
    window_ = std::make_shared<LogWindow>();
    closeListener_ = window_->addEventListener(Text(platform::TitleWindow::CLOSE),
                                               platform::weakly(this, &LogManager::removeWindow));
}

void LogManager::dispose() {
    // removeWindow() still hands window_ to the GUI manager, so it has to run before the reset.
    if (shown_) removeWindow();
    closeListener_ = {};
    window_.reset();
}

std::shared_ptr<platform::TextField> LogManager::pane(List list) const {
    // Null before initialize(), after dispose() and while the panes are not created yet; callers
    // test the result.
    if (!window_) return nullptr;
    switch (list) {
        case List::Error:
            return window_->levelError;
        case List::Warning:
            return window_->levelWarning;
        case List::Info:
            return window_->levelInfo;
        case List::Debug:
            return window_->levelDebug;
    }
    return nullptr;
}

void LogManager::log(uint32_t level, Text message) {
    const auto list = listOf(level);
    // A level without a list, such as 5, drops the message entirely: it is neither kept nor
    // logged.
    if (!list) return;
    lists_[static_cast<std::size_t>(*list)].push_back(message);
    switch (*list) {
        case List::Error:
            logger().error(message.view());
            break;
        case List::Warning:
            logger().warn(message.view());
            break;
        case List::Info:
            logger().info(message.view());
            break;
        case List::Debug:
            logger().debug(message.view());
            break;
    }
    if (auto field = pane(*list)) field->appendText(Text((field->text().view().empty() ? "" : "\n") + message.str()));
}

void LogManager::toggleWindow() {
    if (!window_) return;
    if (shown_) {
        removeWindow();
        return;
    }
    auto gui = Contexts::available(contexts::GuiManager);
    if (!gui) {
        logger().warn("the log window needs the GUI manager, which is not available");
        return;
    }
    // Added before the panes are filled, since they are created with the first showing. setText()
    // replaces the old content, so lines appended while the window was hidden do not appear twice.
    gui->as<IGuiManager>().addWindow(window_, true);
    shown_ = true;
    for (std::size_t i = 0; i < kLists; ++i)
        if (auto field = pane(static_cast<List>(i))) field->setText(Text(joined(lists_[i])));
}

void LogManager::removeWindow() {
    if (!shown_) return;
    // Cleared before the manager is called, so a nested call during the removal stops at the check
    // above.
    shown_ = false;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeWindow(window_, true);
}

}  // namespace kalvo
