// The save's job parts without a renderer: the work total and file count of a table, the pet
// template's image mapping, and the job queue's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/queue/Queue.h"
#include "framework/creatorAvatar/threads/RenderThread.h"

namespace kalvo::creatorAvatar {
namespace {

// Parses small inline tables and checks the static counting and index functions of RenderThread
// against worked numbers, then steps a Queue by hand with tasks that only log their priority. The
// table cases need no queue, and the queue case needs no table. Nothing here renders or waits, so
// each expectation follows from the calls directly before it.
std::shared_ptr<AnimationTable> table(const std::string& rows) {
    return AnimationTable::parse("<animations>" + rows + "</animations>");
}

// Five steps per row, so the work of a row is five times its frames per step.
const char* kFiveSteps =
    "<step direction=\"south\"/><step direction=\"southwest\"/><step direction=\"west\"/>"
    "<step direction=\"northwest\"/><step direction=\"north\"/>";

// Appended frames count as work beside the total frames: 5 steps * (8 + 6) = 70, and with an empty
// list 5 * 8 = 40. The swf rows give an avatar one file per step, but a pet one file for the whole
// row.
TEST(JobsTest, WorkAndFilesOfATable) {
    struct Case {
        const char* name;
        std::string rows;
        uint32_t work, avatarFiles, petFiles;
    } cases[] = {
        {"appended frames",
         std::string("<animation name=\"a\" format=\"swf\" totalframes=\"8\" appendrenderedframes=\"6,5,4,3,2,1\">") +
             kFiveSteps + "</animation>",
         70, 5, 1},
        {"empty append list",
         std::string("<animation name=\"a\" format=\"swf\" totalframes=\"8\" appendrenderedframes=\"\">") + kFiveSteps +
             "</animation>",
         40, 5, 1},
        // A picture row is one file however many steps it has.
        {"picture with two steps",
         "<animation name=\"p\" format=\"png\" totalframes=\"1\"><step direction=\"south\"/><step direction=\"west\"/>"
         "</animation>",
         2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = table(c.rows);
        const auto rows = t->rows();
        EXPECT_EQ(RenderThread::workOf(rows), c.work);
        // The flag selects avatar counting when true and pet counting when false.
        EXPECT_EQ(RenderThread::fileCountOf(rows, true), c.avatarFiles);
        EXPECT_EQ(RenderThread::fileCountOf(rows, false), c.petFiles);
    }
    const auto avatar = AnimationTable::avatarTable(), pet = AnimationTable::petTable();
    // These totals are pinned to the built-in tables, so a row added or changed there has to
    // change them too.
    EXPECT_EQ(RenderThread::workOf(avatar->rows()), 138u);
    EXPECT_EQ(RenderThread::fileCountOf(avatar->rows(), true), 43u);
    EXPECT_EQ(RenderThread::fileCountOf(pet->rows(), false), 10u);
}

// Without segments, image = d * frames + i comes from source i * steps + d: with 4 frames and 2
// steps, image 3 (d 0, i 3) reads 6 and image 4 (d 1, i 0) reads 1. With a subFrameList the same
// swap happens inside each segment, so image 7 reads 6 + 1 * 3 + 0 = 9.
TEST(JobsTest, PetTemplateImagesTakeTheirFramesTransposed) {
    const auto segmentedTable = table(
        "<animation name=\"main\" format=\"swf\" totalframes=\"5\" subFrameList=\"1,1,2,1\"><step tag=\"a\"/>"
        "<step tag=\"b\"/><step tag=\"c\"/></animation>");
    const auto plainTable = table(
        "<animation name=\"walk\" format=\"swf\" totalframes=\"4\"><step tag=\"a\"/><step tag=\"b\"/></animation>");
    const auto segmented = segmentedTable->rows()[0];
    const auto plain = plainTable->rows()[0];
    struct Case {
        const AnimationRow* row;
        std::size_t image;
        long source;
    } cases[] = {
        {&segmented, 7, 9},  // third segment (start 6, two frames): o 1, i 1, d 0
        {&segmented, 0, 0},   {&segmented, 2, 2}, {&segmented, 6, 6}, {&segmented, 11, 11}, {&segmented, 12, 12},
        {&segmented, 15, -1},  // past the segments
        {&plain, 0, 0},       {&plain, 1, 2},     {&plain, 3, 6},     {&plain, 4, 1},       {&plain, 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenderThread::petSourceIndex(*c.row, c.image), c.source) << c.row->name() << " " << c.image;
}

// Running only logs and never reports completion, so the task counts as running until the test
// calls finishQueueItem. The log is held by reference and must outlive the task.
struct Task : IQueueItem {
    Task(int priority, std::vector<int>& log) : priority(priority), log(log) {}
    int32_t queuePriority() const override { return priority; }
    void doQueueTask(Queue&) override { log.push_back(priority); }
    int priority;
    std::vector<int>& log;
};

TEST(JobsTest, TheQueueRunsOneTaskAtATimeHighestPriorityFirst) {
    std::vector<int> log;
    Queue queue;
    for (int p : {0, 2, 1, 2}) queue.add(std::make_shared<Task>(p, log));
    EXPECT_TRUE(log.empty()) << "adding starts nothing";
    queue.startQueue();
    // The second start must not run another task while the first is unfinished.
    queue.startQueue();
    EXPECT_EQ(log, std::vector<int>{2}) << "one runs until it is finished";
    queue.finishQueueItem();
    queue.finishQueueItem();
    queue.finishQueueItem();
    EXPECT_EQ(log, (std::vector<int>{2, 2, 1, 0}));
    // Three finishes ended 2, 2 and 1, so task 0 is still running and this one has to wait.
    queue.add(std::make_shared<Task>(5, log));
    queue.dispose();
    queue.finishQueueItem();
    EXPECT_EQ(log.size(), 4u) << "a disposed queue forgets its waiting tasks";
}

}  // namespace
}  // namespace kalvo::creatorAvatar
