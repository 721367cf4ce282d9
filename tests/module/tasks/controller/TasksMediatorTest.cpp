/*
 * Runs a real TasksMediator inside a test client and checks what comes out of it: envelopes at a
 * recording post office, dialogs on a recorded modal stack, and the teaser container it holds. The
 * base fixture puts each collaborator into its own context, so a test calls the mediator and then
 * reads the recordings. The teaser tests replace the mediator's context with one that also holds
 * the task list and a scripted manager, because the choice of teasers depends on both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/features/FeatureHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "module/tasks/controller/OpenUserTasks.h"
#include "module/tasks/controller/TasksMediator.h"
#include "module/tasks/view/OpenTaskTeaserContainer.h"
#include "module/tasks/view/ProgressionDialog.h"
#include "support/RecordingPostOffice.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo {
namespace {

// "com.kalvo::GuiManager": the modal stack as the dialogs were put on it and taken off.
class Shell : public testing::RecordingMember<IGuiManager> {
public:
    explicit Shell(std::shared_ptr<CallLog> log) : RecordingMember("GuiManager", std::move(log)) {}
    // Records the call first, then keeps the dialog itself, since the log holds only text. One
    // entry is pushed per call, so dialogs[i] belongs to the i-th addModalDialog; a dialog that is
    // no ProgressionDialog leaves a null there.
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool atBottom, bool a, bool b,
                        bool c) override {
        Recording<IGuiManager>::addModalDialog(dialog, atBottom, a, b, c);
        dialogs.push_back(std::dynamic_pointer_cast<ProgressionDialog>(dialog));
    }
    std::vector<std::shared_ptr<ProgressionDialog>> dialogs;
};

class TasksMediatorTest : public ::testing::Test {
protected:
    TasksMediatorTest() {
        client.texts("tasks", {{"alertTaskCompleted", "Completed task: {0} (Reward: {1})"}, {"rewardLevel5", "A pond"}})
            .context(contexts::GuiManager, shell)
            .context(contexts::Alert, postOffice)
            .context(contexts::UserTaskManager, mediator);
    }
    // The modal stack's calls, without the dialog: "addModalDialog <at bottom> <three options>".
    std::vector<std::string> modalCalls() const {
        std::vector<std::string> out;
        for (const auto& entry : shellLog->entries()) {
            if (entry.rfind("addModalDialog", 0) != 0 && entry.rfind("removeModalDialog", 0) != 0) continue;
            const auto flags = entry.find(" false");
            const auto flagsTrue = entry.find(" true");
            // npos is the largest value, so min picks whichever flag comes first. The text between
            // the name and that flag is cut out: "addModalDialog X true false" becomes
            // "addModalDialog true false", and an entry without flags keeps only its name.
            const auto cut = std::min(flags, flagsTrue);
            out.push_back(entry.substr(0, entry.find(' ')) + (cut == std::string::npos ? "" : entry.substr(cut)));
        }
        return out;
    }

    testing::ClientUnderTest client{3};
    // Must stand before shell, whose initialiser reads it; members are initialised in the order of
    // their declaration.
    std::shared_ptr<CallLog> shellLog = std::make_shared<CallLog>();
    std::shared_ptr<Shell> shell = std::make_shared<Shell>(shellLog);
    std::shared_ptr<testing::RecordingPostOffice> postOffice = std::make_shared<testing::RecordingPostOffice>();
    std::shared_ptr<TasksMediator> mediator = std::make_shared<TasksMediator>();
};

TEST_F(TasksMediatorTest, ACompletionPostsItsTrimmedTextsToThePostOffice) {
    auto task = std::make_shared<OpenUserTask>();
    task->setCompletionTrigger(Text("triggerUsePublicChat"));
    task->setShortDescription(Text("  Say hello \n"));
    task->setRewardDescription(Text("\t20 fame points "));
    task->setShowFeedDialog(true);
    mediator->handleTaskCompleted(task, Text(), false);
    client.loop().runOnce();
    ASSERT_EQ(postOffice->envelopes.size(), 1u);
    auto message = postOffice->envelopes[0]->content().as<LocalTaskCompletedMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->messageText(), "Completed task: Say hello (Reward: 20 fame points)");
    EXPECT_EQ(message->trigger(), "triggerUsePublicChat");
    // The comparison is of the task pointer itself, so the mediator has to hand back the very
    // object it was given, not an equal one.
    EXPECT_EQ(mediator->taskOfMessage(message), task) << "it may offer the post dialog";
}

TEST_F(TasksMediatorTest, TheLevelUpDialogIsOnTopAndAPrestigeUpWaitsBeneathItUntilItCloses) {
    // The new level comes first, the old one second; picture 005.png and the text rewardLevel5
    // both follow from the new level.
    mediator->showLevelUpBubble(5, 4);
    ASSERT_EQ(shell->dialogs.size(), 1u);
    auto levelUp = std::dynamic_pointer_cast<DialogLevelUp>(shell->dialogs[0]);
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->level(), 5);
    EXPECT_NE(levelUp->pic().str().find("levelUpGifts/005.png"), std::string::npos) << levelUp->pic().str();
    EXPECT_EQ(levelUp->rewardText(), "A pond");
    EXPECT_TRUE(mediator->isLevelUpVisible());

    mediator->showPrestigeUpBubble(2, 1);  // beneath the level-up
    levelUp->close();
    mediator->showPrestigeUpBubble(3, 2);  // at once
    // Prestige 2 arrives while the level-up is open, so it goes in with at-bottom true; closing
    // the level-up gives the removal; prestige 3 then finds no level-up and goes on top with
    // false.
    EXPECT_EQ(modalCalls(),
              (std::vector<std::string>{"addModalDialog false false false true", "addModalDialog true false false true",
                                        "removeModalDialog", "addModalDialog false false false true"}));
    ASSERT_EQ(shell->dialogs.size(), 3u);
    auto prestigeUp = std::dynamic_pointer_cast<DialogPrestigeUp>(shell->dialogs[1]);
    ASSERT_TRUE(prestigeUp);
    EXPECT_NE(prestigeUp->picUrl().str().find("prestigeUpGifts/002.png"), std::string::npos);
    EXPECT_FALSE(mediator->isLevelUpVisible());
}

// The task manager as the teasers ask it: whether a task is open.
class Manager : public ControllerMediator, public Recording<IUserTaskManager> {
public:
    Text getMediatorName() const override { return Text("UserTaskManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserTaskManager::desc}; }
};

class TeasersTest : public TasksMediatorTest {
protected:
    // The base constructor has already registered a context under this name with the mediator
    // alone. It has to go before the same name is used again, and a fresh mediator joins the list
    // and the manager in the new one.
    TeasersTest() {
        client.facade().deleteContext(Text(contexts::UserTaskManager));
        mediator = std::make_shared<TasksMediator>();
        client.context(contexts::UserTaskManager, openTasks, manager, mediator);
    }
    void add(int32_t id, const char* trigger, int32_t order, bool teaser = true) {
        auto task = std::make_shared<OpenUserTask>();
        task->setId(id);
        task->setCompletionTrigger(Text(trigger));
        task->setOrder(order);
        task->setShowTaskTeaser(teaser);
        task->setShortDescription(Text(trigger));
        openTasks->add(task);
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        if (mediator->teasers())
            for (const auto& t : mediator->teasers()->tasks()) out.push_back(t->completionTrigger().str());
        return out;
    }
    std::shared_ptr<OpenUserTasks> openTasks = std::make_shared<OpenUserTasks>();
    std::shared_ptr<Manager> manager = std::make_shared<Manager>();
};

TEST_F(TeasersTest, ThreeTeasersByOrderOrOneWhileTheNamedTaskIsOpenAndTheyFollowTheList) {
    auto texts = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text("tasks"));
    texts->set(Text("taskTeaserDisplayThreeItemsAfterTask"), Value(Text("intro")));
    platform::ResourceManager::getInstance().addResourceBundle(texts);
    add(1, "d", 4);
    add(2, "a", 1);
    add(3, "noTeaser", 2, false);
    add(4, "b", 3);
    add(5, "c", 5);
    mediator->showTaskTeasers();
    ASSERT_TRUE(mediator->teasers());
    // By order the tasks are a 1, noTeaser 2, b 3, d 4, c 5. noTeaser has its flag off, and c is
    // the fourth of the rest, so it falls outside the three.
    EXPECT_EQ(shown(), (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(mediator->teasers()->x(), 10);
    EXPECT_EQ(mediator->teasers()->y(), 115) << "the compact interface puts them lower";
    features::disable(features::lessIsMoreUI);
    mediator->showTaskTeasers();
    EXPECT_EQ(mediator->teasers()->y(), 90);

    // Scripted before the add, because the add triggers the new choice; with intro reported open,
    // it alone is left.
    manager->recorded().answer("taskExist", Value(true));
    add(6, "intro", 0);  // a change of the list refreshes the choice
    EXPECT_EQ(shown(), std::vector<std::string>{"intro"});
}

// Shorter numbers are filled with zeros from the left, 7 to 007 and 42 to 042, while 250 already
// has three digits; the kind picks the folder.
TEST(ProgressionDialogTest, PicturesCarryTheStepInThreeDigits) {
    using Kind = ProgressionDialog::Kind;
    EXPECT_EQ(ProgressionDialog::picturePath(Kind::LevelUp, 7), "levelUpGifts/007.png");
    EXPECT_EQ(ProgressionDialog::picturePath(Kind::LevelUp, 42), "levelUpGifts/042.png");
    EXPECT_EQ(ProgressionDialog::picturePath(Kind::LevelUp, 250), "levelUpGifts/250.png");
    EXPECT_EQ(ProgressionDialog::picturePath(Kind::PrestigeUp, 3), "prestigeUpGifts/003.png");
}

}  // namespace
}  // namespace kalvo
