/*
 * Checks how ObjectPublisher stores objects together with the files they refer to. publish() turns
 * each description's path into an uri, filling ${name} from object data, packages changed pictures
 * as attachments, loads missing bytes and then makes one remote call. From packaging until the
 * answer, a picture counts as upload pending. A result makes its new uri final and drops the
 * bytes, while a fault or a refused description puts it back as it was, so that a later store can
 * try again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/or/InvalidUriError.h"
#include "core/or/ObjectPublisher.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/content/Attachments.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Stands in for the server: it records calls and keeps each responder, so the test chooses between
// result and fault, and can look at the state in between.
class RecordingManager : public IKalvoRPCManager {
public:
    struct Call {
        std::string destination, operation;
        std::shared_ptr<IResponder> responder;
        ValueList args;
    };
    std::vector<Call> calls;
    void callRemoteMethod(Text d, Text o, std::shared_ptr<IResponder> r, Args args) override {
        // The arguments are copied into a list of the call's own, so they can be examined after
        // this method has returned.
        calls.push_back({d.str(), o.str(), std::move(r), ValueList(args.begin(), args.end())});
    }
    void callRemoteMethodUninterceptable(Text d, Text o, std::shared_ptr<IResponder> r, Args a) override {
        callRemoteMethod(d, o, std::move(r), a);
    }
    std::vector<std::string> uris(std::size_t call = 0) const {
        std::vector<std::string> out;
        // The first argument is the array of attachments. as<>() gives null for another type, so
        // each entry adds the uri of the kind it is, in the order sent. at() throws if the call
        // was never made, which fails the test.
        for (const Value& v : calls.at(call).args.at(0).as<Array>()->items()) {
            if (auto o = v.as<ObjectAttachment>()) out.push_back(o->uri().str());
            if (auto r = v.as<ResourceAttachment>()) out.push_back(r->uri().str());
        }
        return out;
    }
};

// A picture with its bytes already present, so publishing it needs no download and the remote call
// is made inside publish().
std::shared_ptr<ResourceRefImpl> localPicture(const std::string& name) {
    auto ref = std::make_shared<ResourceRefImpl>();
    ref->setPublicUrl(Text("http://cdn.kalvo.test/tmp/" + name));
    ref->setAttachmentData(std::make_shared<ByteArray>(std::vector<uint8_t>{1, 2, 3}));
    return ref;
}

Value obj(const std::shared_ptr<Object>& o) {
    return Value(o);
}

class ObjectPublisherTest : public ::testing::Test {
protected:
    ObjectPublisherTest() {
        // Byte loads finish through the event loop, so it must be installed before anything is
        // published.
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        manager = std::make_shared<RecordingManager>();
    }
    Runtime runtime;
    std::shared_ptr<RecordingManager> manager;
    std::vector<std::string> answers;
    std::shared_ptr<IResponder> responder() {
        return makeResponder([this](const Value&) { answers.push_back("result"); },
                             [this](const Value&) { answers.push_back("fault"); });
    }
};

TEST_F(ObjectPublisherTest, StoresTheObjectWithItsChangedInnerReferences) {
    auto changed = localPicture("pic.png");
    auto unchanged = std::make_shared<ResourceRefImpl>("resource:/Kept");
    unchanged->setPublicUrl("http://cdn.kalvo.test/kept.png");
    // The changed picture is listed twice on purpose, to show that it is packaged once. The
    // unchanged one must not be sent at all.
    auto config = std::make_shared<ArrayCollection>(ValueList{obj(changed), obj(unchanged), obj(changed)});
    config->set("dir", Value(Text("001/234/567")));  // a value with "/" is refused below
    // Fills ${slot}, so the path becomes object:/User/Avatar_1/AvatarConfig. The path has no
    // ${dir}, so the slashes in that value do no harm here.
    config->set("slot", Value(Text("Avatar_1")));
    auto d = std::make_shared<ObjectStoreDescription>("/User/${slot}/AvatarConfig", obj(config), true);

    ObjectPublisher::publish({d}, manager, responder());
    ASSERT_EQ(manager->calls.size(), 1u);  // bytes at hand: sent at once
    EXPECT_EQ(manager->calls[0].destination, "ObjectRepository");
    EXPECT_EQ(manager->calls[0].operation, "store");
    const auto uris = manager->uris();
    ASSERT_EQ(uris.size(), 2u);  // one attachment per reference, however often it is met
    // rfind(prefix, 0) == 0 means "starts with". The inner picture is placed below its object's
    // path with "_0." after its own name; the rest of the name is left open.
    EXPECT_EQ(uris[0].rfind("resource:/User/Avatar_1/AvatarConfig/pic.png_0.", 0), 0u) << uris[0];
    // The object comes after the file it refers to.
    EXPECT_EQ(uris[1], "object:/User/Avatar_1/AvatarConfig");
    EXPECT_EQ(d->processedUri.str(), "object:/User/Avatar_1/AvatarConfig");
    EXPECT_TRUE(changed->isUploadPending());
    // The address is locked while the upload runs; a change now would no longer match what was
    // sent.
    EXPECT_THROW(changed->setPublicUrl("http://x/y"), Error);

    // Only the server's result completes the store: the bytes are released, the change mark goes
    // and the reference takes the uri it was sent under.
    manager->calls[0].responder->result(Value());
    EXPECT_EQ(answers, std::vector<std::string>{"result"});
    EXPECT_FALSE(changed->isUploadPending());
    EXPECT_FALSE(changed->hasChanges());
    EXPECT_FALSE(changed->hasAttachmentData());
    EXPECT_EQ(changed->uri().str(), uris[0]);
}

TEST_F(ObjectPublisherTest, AFaultRollsBackAndKeepsTheBytes) {
    auto pic = localPicture("snap.jpg");
    auto d = std::make_shared<ObjectStoreDescription>("/Rooms/1/Thumb", obj(pic), true, false, false);
    ObjectPublisher::publish({d}, manager, responder(), true);
    ASSERT_EQ(manager->calls.size(), 1u);
    // The fourth argument of publish() adds a second argument to the remote call.
    EXPECT_EQ(manager->calls[0].args.size(), 2u);  // with the consistency check
    // Here the picture is itself the stored object and keeps its plain file name, without the
    // "_0." part that the inner picture got.
    EXPECT_EQ(manager->uris(), std::vector<std::string>{"resource:/Rooms/1/Thumb/snap.jpg"});
    auto fault = std::make_shared<platform::Fault>(Text("Server.Processing"), Text("nope"));
    manager->calls[0].responder->fault(
        Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr))));
    EXPECT_EQ(answers, std::vector<std::string>{"fault"});
    EXPECT_FALSE(pic->isUploadPending());
    EXPECT_TRUE(pic->hasChanges()) << "the picture is still unsaved";
    EXPECT_TRUE(pic->hasAttachmentData());
    EXPECT_EQ(pic->uri().str(), "resource:/NEW") << "the repository never got the new name";
}

// A store that fails leaves the changed inner picture unsaved: the next store of the same object
// uploads it again instead of naming a file the repository never got. A picture that was
// unchanged before stays so.
TEST_F(ObjectPublisherTest, AFailedStoreUploadsTheChangedPictureAgainNextTime) {
    auto changed = localPicture("pic.png");
    auto unchanged = std::make_shared<ResourceRefImpl>("resource:/Kept");
    unchanged->setPublicUrl("http://cdn.kalvo.test/kept.png");
    auto config = std::make_shared<ArrayCollection>(ValueList{obj(changed), obj(unchanged)});
    auto store = [&] {
        // A new description each time but the same config, so whatever the failed store left
        // behind in the pictures would show up in the second one.
        auto d = std::make_shared<ObjectStoreDescription>("/User/Avatar_1/AvatarConfig", obj(config), true);
        ObjectPublisher::publish({d}, manager, responder());
    };
    store();
    ASSERT_EQ(manager->calls.size(), 1u);
    const auto first = manager->uris(0);
    // The changed picture and the object; the unchanged picture is not among them.
    ASSERT_EQ(first.size(), 2u);
    auto fault = std::make_shared<platform::Fault>(Text("Server.Processing"), Text("nope"));
    manager->calls[0].responder->fault(
        Value(std::static_pointer_cast<Object>(std::make_shared<FaultEvent>(fault, nullptr, nullptr))));
    // The uri of the failed store is taken back. Had it stayed, the picture would look saved and
    // the second store would leave it out.
    EXPECT_EQ(changed->uri().str(), "resource:/NEW");
    EXPECT_EQ(unchanged->uri().str(), "resource:/Kept");
    EXPECT_FALSE(unchanged->hasChanges());

    store();
    ASSERT_EQ(manager->calls.size(), 2u);
    const auto second = manager->uris(1);
    ASSERT_EQ(second.size(), 2u) << "the picture goes with the object again";
    // Compared only up to "pic.png_", because the part after it need not be the same as in the
    // first store.
    EXPECT_EQ(second[0].rfind("resource:/User/Avatar_1/AvatarConfig/pic.png_", 0), 0u) << second[0];
    EXPECT_EQ(second[1], "object:/User/Avatar_1/AvatarConfig");
    manager->calls[1].responder->result(Value());
    EXPECT_EQ(changed->uri().str(), second[0]);
    EXPECT_FALSE(changed->hasChanges());
}

TEST_F(ObjectPublisherTest, RefusedDescriptionsSendNothingAndLeaveNothingPending) {
    auto object = std::make_shared<Object>();
    // Contains slashes and "..", so filling it into /Rooms/${name} would lead out of /Rooms if it
    // were accepted.
    object->set("name", Value(Text("../../User/000/000/001")));
    auto pic = localPicture("a.png");
    const struct {
        std::string path;
        Value object;
        std::string error;
    } cases[] = {
        {"resource:/X", obj(object), "uri in ObjectStoreDescriptions starts with schema"},
        {"/X", Value(), "object is null"},
        {"/X/${missing}", obj(object), "invalid uri object:/X/${missing}"},
        // A value from object data cannot step out of the place the path names.
        {"/Rooms/${name}", obj(object), "invalid uri object:/Rooms/${name}"},
        {"/Rooms/../User", obj(object), "invalid uri object:/Rooms/../User"},
        {"/A B", obj(object), "invalid uri object:/A B"},
    };
    for (const auto& c : cases) {
        // The first description packages a file; the failing second must release it again.
        auto first = std::make_shared<ObjectStoreDescription>("/Ok", obj(pic));
        auto bad = std::make_shared<ObjectStoreDescription>(Text(c.path), c.object);
        try {
            ObjectPublisher::publish({first, bad}, manager, responder());
            // Reached only if publish() did not throw for this row.
            ADD_FAILURE() << c.path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.path;
        }
        // The same picture is used in every row, so one that stayed pending would be noticed here.
        // The first description was fine in itself, but a batch is sent whole or not at all.
        EXPECT_FALSE(pic->isUploadPending()) << c.path;
    }
    EXPECT_TRUE(manager->calls.empty());
    // The rows above compare only the text; this checks the exact error type, and that a refusal
    // also works without a responder.
    EXPECT_THROW(ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>("/${x}", obj(object))}, manager),
                 InvalidUriError);
}

TEST_F(ObjectPublisherTest, PlaceholdersFallBackToTheFirstDescription) {
    auto first = std::make_shared<Object>();
    first->set("dir", Value(Text("abc")));
    // Has no "dir" of its own, so ${dir} in the second path is taken from the first object:
    // /U/${dir}/B becomes object:/U/abc/B. Both objects go out in the same call.
    auto second = std::make_shared<Object>();
    ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>("/U/${dir}/A", obj(first)),
                              std::make_shared<ObjectStoreDescription>("/U/${dir}/B", obj(second))},
                             manager);
    EXPECT_EQ(manager->uris(), (std::vector<std::string>{"object:/U/abc/A", "object:/U/abc/B"}));
}

TEST_F(ObjectPublisherTest, AFailedByteLoadRollsBackAndFaultsTheCaller) {
    // Nothing listens on port 1: the download of the file's bytes fails.
    auto ref = std::make_shared<ResourceRefImpl>("resource:/Old/pic.png");
    // An address without bytes: publish() has to download the file before it can send anything.
    ref->setPublicUrl("http://127.0.0.1:1/pic.png");
    ObjectPublisher::publish({std::make_shared<ObjectStoreDescription>("/New", obj(ref))}, manager, responder());
    // Already pending although nothing has been sent, so the picture is locked during the download
    // too.
    EXPECT_TRUE(ref->isUploadPending());
    auto& loop = EventLoop::of(runtime);
    ASSERT_TRUE(loop.runUntil([&] { return !answers.empty(); }, 10000));
    EXPECT_EQ(answers, std::vector<std::string>{"fault"});
    // The store is given up before the remote call, so the server never sees a part of it.
    EXPECT_TRUE(manager->calls.empty());
    EXPECT_FALSE(ref->isUploadPending());
    // The prepared attachment is dropped as well; a later publish can package the picture anew,
    // under another path if need be.
    EXPECT_EQ(ref->attachment(), nullptr);
}

TEST(ResourceRefImplTest, PublicUrlRules) {
    Runtime runtime;
    ResourceRefImpl ref;
    EXPECT_EQ(ref.uri().str(), "resource:/NEW");
    EXPECT_FALSE(ref.checkUrl());

    // Backslashes are turned into slashes. A web address like this one does not count as a change,
    // so it would not be uploaded.
    ref.setPublicUrl("https://cdn.kalvo.test\\a\\b.png");
    EXPECT_EQ(ref.publicUrl().str(), "https://cdn.kalvo.test/a/b.png");
    EXPECT_FALSE(ref.hasChanges());
    EXPECT_TRUE(ref.checkUrl());

    // A local address is held but never taken as content to upload.
    ref.setPublicUrl("file:///home/u/secret.txt");
    EXPECT_EQ(ref.publicUrl().str(), "file:///home/u/secret.txt");
    EXPECT_FALSE(ref.hasChanges());

    // A relative address does count as a change, unlike the two addresses above.
    ref.setPublicUrl("pics/x.png");
    EXPECT_TRUE(ref.hasChanges());
    // Set through a static method and so not tied to this one reference; it is switched back below
    // to leave other references unaffected.
    ResourceRefImpl::setDisablePrefix(true);
    EXPECT_EQ(ref.publicUrl().str(), "pics/x.png");
    ResourceRefImpl::setDisablePrefix(false);
}

TEST(ResourceRefImplTest, UploadNames) {
    Runtime runtime;
    EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
    auto plain = localPicture("pic.png");
    // The uri is the path plus the file name from the address: /X and pic.png give
    // resource:/X/pic.png. The second argument becomes allowUpdate().
    auto a = plain->createResourceAttachment("/X", false);
    EXPECT_EQ(a->uri().str(), "resource:/X/pic.png");
    EXPECT_EQ(a->name().str(), "pic.png");
    EXPECT_FALSE(a->allowUpdate());
    // Asking again for the same path returns the same attachment, which is how a picture met
    // several times is sent once. Another path is an error, because one file cannot be stored in
    // two places at a time.
    EXPECT_EQ(plain->createResourceAttachment("/X"), a);
    EXPECT_THROW(plain->createResourceAttachment("/Y"), Error);

    auto nameless = localPicture("pic.png");
    nameless->setIgnoreNameAtUpload(true);
    // With the name ignored, the path alone is the uri, so the file is stored as /X itself and not
    // below it.
    EXPECT_EQ(nameless->createResourceAttachment("/X")->uri().str(), "resource:/X");
}

}  // namespace
}  // namespace kalvo
