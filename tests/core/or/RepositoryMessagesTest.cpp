/*
 * Checks which messages a user gets when uploads fail and when stores succeed or fail. The fixture
 * registers a recording error manager with the facade, so a text sent by the repository code ends
 * up in shown as level and text. Upload failures come from the loop after the attachment is
 * created, while store messages follow when the test answers a captured responder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Error.h"
#include "runtime/logging/ErrorLevel.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// Takes the error manager's place: listing IErrorManager::desc as its interest is what brings
// showErrorText calls here. Arguments other than level and text are dropped, so the tests don't
// cover them.
class ShownTexts : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        shown.push_back(std::to_string(level) + " " + text.str());
    }
    std::vector<std::string> shown;
};

class RecordingManager : public IKalvoRPCManager {
public:
    // Kept in call order, so a test can let the first store succeed and the second fail.
    std::vector<std::shared_ptr<IResponder>> responders;
    void callRemoteMethod(Text, Text, std::shared_ptr<IResponder> r, Args) override { responders.push_back(r); }
    void callRemoteMethodUninterceptable(Text d, Text o, std::shared_ptr<IResponder> r, Args a) override {
        callRemoteMethod(d, o, std::move(r), a);
    }
};

// Texts for the user go to the error manager, at the level of their kind.
class RepositoryMessagesTest : public testing::CoreTest {
protected:
    RepositoryMessagesTest() {
        // The loop has its member initialiser, which runs before this body, so it already exists
        // here.
        EventLoop::install(runtime, loop);
        errors = std::make_shared<ShownTexts>();
        facade->createContext(contexts::ErrorManager, Text(), {}, {errors});
    }
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1);
    std::shared_ptr<ShownTexts> errors;
};

TEST_F(RepositoryMessagesTest, FailedUploadBytesWarnAndDetach) {
    const std::string warning = std::to_string(ErrorLevel::WARNING);
    const struct {
        std::string address, shown;
    } cases[] = {
        // Nothing listens on port 1.
        {"http://127.0.0.1:1/pic.png",
         warning + " ioError ResourceUpdateAttachment http://127.0.0.1:1/pic.png fix then try to save again"},
        // A local file is never read for an upload.
        {"file:///etc/passwd",
         warning + " securityError ResourceUpdateAttachment file:///etc/passwd fix then try to save again"},
    };
    for (const auto& c : cases) {
        // Both cases share one recorder; without the clear, the second would also see the first
        // one's text.
        errors->shown.clear();
        auto ref = std::make_shared<ResourceRefImpl>(Text("resource:/Old/pic.png"));
        ref->setPublicUrl(Text(c.address));
        bool completed = false;
        auto attachment = ref->createResourceAttachment(Text("/New"), false);
        Subscription completion = attachment->onComplete([&] { completed = true; });
        // The failure arrives through the loop, so the test waits for a text, with a limit of
        // 10000. Afterwards the reference has let go of its attachment and no completion was
        // reported, so the failed upload doesn't count as done.
        ASSERT_TRUE(loop->runUntil([&] { return !errors->shown.empty(); }, 10000)) << c.address;
        EXPECT_EQ(errors->shown, std::vector<std::string>{c.shown});
        EXPECT_EQ(ref->attachment(), nullptr);
        EXPECT_FALSE(completed);
    }
}

TEST_F(RepositoryMessagesTest, ThePublisherWithoutResponderReportsTheAnswer) {
    auto manager = std::make_shared<RecordingManager>();
    auto object = std::make_shared<Object>();
    // Makes a new description for each publish while the object stays the same.
    const auto describe = [&] {
        return ObjectPublisher::Descriptions{
            std::make_shared<ObjectStoreDescription>("/X", Value(std::static_pointer_cast<Object>(object)))};
    };
    ObjectPublisher::publish(describe(), manager);
    ObjectPublisher::publish(describe(), manager);
    ASSERT_EQ(manager->responders.size(), 2u);
    manager->responders[0]->result(Value());
    auto fault = std::make_shared<platform::Fault>(Text("Server.Processing"), Text("quota"));
    // The fault's second text, quota, is the part that reaches the user; the code
    // Server.Processing doesn't appear.
    manager->responders[1]->fault(
        Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr))));
    // A null object is refused with an exception as well as a message. This comes after the two
    // answers, so its text is last in shown.
    EXPECT_THROW(ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>("/Y", Value())}, manager), Error);
    EXPECT_EQ(errors->shown, (std::vector<std::string>{
                                 std::to_string(ErrorLevel::INFO) + " store successful ",
                                 std::to_string(ErrorLevel::WARNING) + " storeFault: quota",
                                 std::to_string(ErrorLevel::WARNING) +
                                     " assert object is null for /Y - please tell the developer in charge",
                             }));
}

}  // namespace
}  // namespace kalvo
