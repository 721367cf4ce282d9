/*
 * Sends messages to a LogManager and checks the places they can end up: its list for each level,
 * the client's logging and the text panes of its window. A log target taps the client's logging,
 * and a fake GUI manager puts the window on a test stage, because the panes exist only once it has
 * been shown. The contexts complete on the stage's loop, so the fixture runs frames before a test
 * body starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "module/logging/LogManager.h"
#include "platform/ui/containers/Panel.h"
#include "runtime/logging/LogContexts.h"
#include "support/client/CoreTest.h"
#include "support/ui/UITestStage.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo {
namespace {

// Takes what the manager logs to the client's logging, as "LEVEL message".
class Capture : public platform::LogTarget {
public:
    // Other code can log to the same Log instance, so entries of other categories are skipped.
    void logEvent(const platform::LogEntry& entry) override {
        if (entry.category == "com.kalvo.module.logging.LogManager")
            lines.push_back(std::string(platform::levelName(entry.level)) + " " + entry.message.str());
    }
    std::vector<std::string> lines;
};

// The GUI manager's window calls: the window is put on a test stage, as the real one does.
class FakeGui : public ControllerMediator, public IGuiManager::Unbuilt {
public:
    explicit FakeGui(testing::UITestStage& ui) : ui_(ui) {}
    Text getMediatorName() const override { return Text("GuiManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IGuiManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    // The tests read the panes right after toggling, with no frame run between, so the stage is
    // validated here at once.
    void addWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("addWindow");
        ui_.stage().addChild(window);
        ui_.validate();
    }
    void removeWindow(std::shared_ptr<KalvoWindow> window, bool) override {
        calls.push_back("removeWindow");
        ui_.stage().removeChild(window);
    }
    std::vector<std::string> calls;

private:
    // The fixture declares its stage first, so it is destroyed last and this reference stays
    // valid.
    testing::UITestStage& ui_;
};

// The contexts live in the test stage's runtime, as the GUI manager's tests have them.
class LogManagerTest : public ::testing::Test {
protected:
    LogManagerTest() {
        registerClientTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<testing::MapParameters>(), Value(), 0);
        capture = std::make_shared<Capture>();
        Log::instance().addTarget(capture);
        gui = std::make_shared<FakeGui>(ui);
        facade->createContext(contexts::GuiManager, Text(), {}, {gui});
        manager = std::make_shared<LogManager>();
        facade->createContext(Text(LogContexts::logWindowContext), Text(), {}, {manager});
        ui.runFrames(2);  // the contexts complete on the loop
    }
    // Log::instance() outlives the test, so the target has to come off or it would go on receiving
    // lines from later tests. The facade then goes before the repository, the reverse of how they
    // were built.
    ~LogManagerTest() override {
        Log::instance().removeTarget(*capture);
        facade.reset();
        repository.reset();
    }

    testing::UITestStage ui;
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::shared_ptr<Capture> capture;
    std::shared_ptr<FakeGui> gui;
    std::shared_ptr<LogManager> manager;
};

TEST_F(LogManagerTest, EachLevelValueGoesToItsListAndLoggerLevelOthersAreDropped) {
    using L = LogManager::List;
    struct Row {
        uint32_t level;
        std::optional<L> list;
        std::string logged;
    };
    // Levels 0 and 1 share the error list and 3 and 4 the debug list, while 16 belongs to none.
    const Row rows[] = {
        {0, L::Error, "ERROR"}, {1, L::Error, "ERROR"}, {2, L::Warning, "WARN"}, {3, L::Debug, "DEBUG"},
        {4, L::Debug, "DEBUG"}, {8, L::Info, "INFO"},   {16, std::nullopt, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        capture->lines.clear();
        // The level in the text makes each message unique. The lists are not cleared between rows,
        // so after level 1 a last entry of "message 0" would be seen as wrong.
        const std::string text = "message " + std::to_string(row.level);
        // Through the context, as the client's callers reach it.
        ASSERT_TRUE(LogContexts::logToWindow(row.level, text));
        for (L list : {L::Error, L::Warning, L::Info, L::Debug}) {
            const auto& kept = manager->messages(list);
            const bool here = !kept.empty() && kept.back().str() == text;
            // An empty optional equals no list, so for level 16 the message must be missing from
            // all four.
            EXPECT_EQ(here, row.list == list);
        }
        // Sending level 16 still has to return true, though the message is dropped and the
        // client's logging gets nothing.
        if (row.list)
            EXPECT_EQ(capture->lines, std::vector<std::string>{row.logged + " " + text});
        else
            EXPECT_TRUE(capture->lines.empty());
    }
    // Two each, from levels 0 and 1 here and from 3 and 4 below.
    EXPECT_EQ(manager->messages(L::Error).size(), 2u);
    EXPECT_EQ(manager->messages(L::Debug).size(), 2u);
}

TEST_F(LogManagerTest, MessagesFromBeforeAndAfterTheWindowOpensAreShownInOrder) {
    EXPECT_EQ(manager->window()->levelError, nullptr);  // no panes before the first showing
    manager->log(1, Text("one"));
    manager->log(1, Text("two"));
    manager->log(1, Text("three"));
    manager->log(2, Text("careful"));
    manager->toggleWindow();
    // Stops the test here on failure, since the lines below dereference the panes.
    ASSERT_TRUE(manager->windowShown());
    ASSERT_NE(manager->window()->levelError, nullptr);
    // This line reaches a pane that is already open, while the three before it were filled in from
    // the list.
    manager->log(1, Text("four"));
    EXPECT_EQ(manager->window()->levelError->text().str(), "one\ntwo\nthree\nfour");
    EXPECT_EQ(manager->window()->levelWarning->text().str(), "careful");
    EXPECT_EQ(manager->window()->levelInfo->text().str(), "");

    // A second toggle removes it; the panes keep receiving lines while hidden, and showing the
    // window again fills them anew from the lists (no line twice).
    manager->toggleWindow();
    EXPECT_FALSE(manager->windowShown());
    manager->log(8, Text("hidden"));
    EXPECT_EQ(manager->window()->levelInfo->text().str(), "hidden");
    manager->toggleWindow();
    EXPECT_EQ(manager->window()->levelInfo->text().str(), "hidden");
    EXPECT_EQ(manager->window()->levelError->text().str(), "one\ntwo\nthree\nfour");

    // The close button removes it too; the lists stay.
    manager->window()->dispatchEvent(std::make_shared<platform::Event>(Text(platform::TitleWindow::CLOSE)));
    EXPECT_FALSE(manager->windowShown());
    // Three toggles and the close button give exactly four calls; logging while hidden adds none.
    EXPECT_EQ(gui->calls, (std::vector<std::string>{"addWindow", "removeWindow", "addWindow", "removeWindow"}));
    EXPECT_EQ(manager->messages(LogManager::List::Error).size(), 4u);
}

}  // namespace
}  // namespace kalvo
