/*
 * Runs preloading commands through a controller placed in a context and follows the order of their
 * starts and disposals in a shared log. Creating the context starts the first command; a
 * completion disposes the running command and starts the next, and the last completion deletes the
 * context. Deleting the context early disposes the commands that remain.
 */
#include <gtest/gtest.h>

#include "core/preloading/PreloadingCommandEvent.h"
#include "core/preloading/PreloadingController.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// Does no work by itself: it logs what the controller asks of it and finishes when the test calls
// complete().
class StepCommand : public IPreloadingCommand {
public:
    explicit StepCommand(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void start() override { log_.push_back("start " + name_); }
    void dispose() override { log_.push_back("dispose " + name_); }
    void complete() {
        dispatchEvent(std::make_shared<PreloadingCommandEvent>(Text(PreloadingCommandEvent::COMPLETED)));
    }

private:
    // A reference, so the log has to outlive the command; the tests declare it first.
    std::vector<std::string>& log_;
    std::string name_;
};

class QueuedController : public PreloadingController {
public:
    // To be filled before the context is created, as the queue is taken and started during that
    // call.
    std::deque<std::shared_ptr<IPreloadingCommand>> commands;

protected:
    std::deque<std::shared_ptr<IPreloadingCommand>> buildTaskQueue() override { return commands; }
};

class PreloadingControllerTest : public testing::CoreTest {};

TEST_F(PreloadingControllerTest, AnEmptyQueueDeletesItsContextAtOnce) {
    auto controller = std::make_shared<PreloadingController>();
    EXPECT_EQ(controller->getMediatorName(), "PreloadingController");
    EXPECT_TRUE(controller->listNotificationInterests().empty());
    facade->createContext(Text("t::Preloading"), Text(), {}, {controller});
    // With nothing queued there is no completion to wait for, so the context is gone by the time
    // createContext returns.
    EXPECT_FALSE(facade->contextExists(Text("t::Preloading")));
}

TEST_F(PreloadingControllerTest, CommandsRunOneAfterAnotherThenTheContextGoes) {
    std::vector<std::string> log;
    auto a = std::make_shared<StepCommand>(log, "a");
    auto b = std::make_shared<StepCommand>(log, "b");
    auto controller = std::make_shared<QueuedController>();
    controller->commands = {a, b};
    facade->createContext(Text("t::Preloading"), Text(), {}, {controller});
    EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
    b->complete();  // not running yet: ignored
    a->complete();
    a->complete();  // no longer followed
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "dispose a", "start b"}));
    EXPECT_TRUE(facade->contextExists(Text("t::Preloading")));
    b->complete();
    EXPECT_FALSE(facade->contextExists(Text("t::Preloading")));
    EXPECT_EQ(log.back(), "dispose b");
}

TEST_F(PreloadingControllerTest, DeletingTheContextDisposesWhatIsLeft) {
    std::vector<std::string> log;
    auto a = std::make_shared<StepCommand>(log, "a");
    auto b = std::make_shared<StepCommand>(log, "b");
    auto controller = std::make_shared<QueuedController>();
    controller->commands = {a, b};
    facade->createContext(Text("t::Preloading"), Text(), {}, {controller});
    Contexts::get("t::Preloading")->facade()->deleteContext();
    // b is disposed though it never started, so dispose() has to work on a command that was still
    // waiting.
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "dispose a", "dispose b"}));
    a->complete();
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace kalvo
