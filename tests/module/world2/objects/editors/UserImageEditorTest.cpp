/*
 * Follows a picture file into a user's picture frame. usePicture() vets the bytes and either sets
 * the frame's picture or returns the reason for refusing; the frame then declares and uploads the
 * picture under a name made from its owner and line item. A name that comes back with the room
 * state turns into a plain reference with nothing to upload. The form test holds the file request
 * open until it supplies the bytes, and the last test reads real files from a temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/core/Core.rec.h"
#include "core/or/ResourceAttachmentImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "core/persistence/PersistenceUtil.h"
#include "module/world2/World2Fixture.h"
#include "module/world2/objects/World2ConstraintPartImpl.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/objects/editors/UserImageEditor.h"
#include "module/world2/persistence/strategies/UserImage.h"
#include "module/world2/room/InventoryInfoImpl.h"
#include "platform/value/Coerce.h"
#include "support/PictureBytes.h"
#include "support/ui/UITestStage.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {
namespace {

// Becomes the directory part of the stored name: 1234567 is padded to nine digits and split into
// 001/234/567.
constexpr int32_t kOwner = 1234567;

std::shared_ptr<ByteArray> bytesOf(std::vector<uint8_t> bytes) {
    return std::make_shared<ByteArray>(std::move(bytes));
}
std::vector<uint8_t> solidPng(int w, int h) {
    // The width is widened to size_t before the multiplication, so the pixel count is not computed
    // in int.
    return testing::makePng(w, h, std::vector<uint32_t>(std::size_t(w) * h, 0xFF336699u));
}

// Gives the frame its owner, whose profile id ends up in the picture's stored name.
class OwnerHost : public testing::LambdaMediator, public Recording<IUserHost> {
public:
    OwnerHost() : LambdaMediator(Text("UserHost"), {&IUserHost::desc}) {}
    std::shared_ptr<IUserData> authUser() override { return user_; }

private:
    std::shared_ptr<IUserData> user_ = std::make_shared<testing::FakeUserData>(kOwner);
};

// A frame of the owner's room, in an item of line item 44.
class UserImageEditorTest : public testing::World2Test {
protected:
    UserImageEditorTest() {
        client.context(contexts::User, std::make_shared<OwnerHost>());
        // The strategy has to be registered before a test asks the frame for its declarations and
        // attachments.
        PersistenceUtil::registerPersistenceStrategy(std::make_shared<UserImage>());
        auto info = std::make_shared<InventoryInfoImpl>();
        info->setLineItemId(44);
        info->setSku(Text("FRAME"));
        // The line item belongs to the container and not to the frame. The frame reaches it
        // through its parent, and 44 becomes the start of the file name 44_userImage.png.
        container->setInventoryInfo(info);
        frame->initDefaults();
        frame->setUid(Text("F1"));
        frame->setParent(container);
    }
    // Gives a default Value unless there is exactly one declaration, so a missing and a surplus
    // declaration both fail a comparison with the name.
    Value declaredValue() {
        auto adds = frame->getAddPropertyDeclarations();
        return adds->length() == 1 ? adds->getItemAt(0).as<AddPropertyDeclaration>()->value() : Value();
    }
    std::shared_ptr<World2UserImageObjectImpl> frame = std::make_shared<World2UserImageObjectImpl>();
};

TEST_F(UserImageEditorTest, OnlyPngAndJpegPicturesWithinTheDecodersLimitsBecomeTheFramesNewPicture) {
    std::vector<uint8_t> truncated = solidPng(20, 10);
    // Half of the file keeps the beginning that marks it as a PNG but loses the end. It therefore
    // passes the check of the kind and is refused later, with the other message.
    truncated.resize(truncated.size() / 2);
    const std::string text = "<html>not a picture</html>";
    // The expected problem is compared as a prefix, because for a damaged or oversized picture
    // further text follows the colon.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem;  // empty: taken
    };
    // The cases cover refusal at different stages: no bytes at all, the wrong kind of file, and a
    // PNG that cannot be used. The picture of 8192 by 1 is a complete PNG and fails only for its
    // width.
    const Case cases[] = {
        {"PNG", solidPng(3, 2), ""},
        {"JPEG", testing::makeJpeg(8, 8, 0x336699), ""},
        {"GIF", testing::makeGif(), "only PNG and JPEG pictures can be used"},
        {"a web page", std::vector<uint8_t>(text.begin(), text.end()), "only PNG and JPEG pictures can be used"},
        {"nothing", {}, "the file is empty"},
        {"a damaged PNG", truncated, "the picture cannot be used: "},
        {"a PNG wider than any bitmap", solidPng(8192, 1), "the picture cannot be used: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an accepted picture leaves behind; without this, the checks after a refusal
        // would see the picture of an earlier case.
        frame->setUserImage(nullptr);
        frame->setHasUpdatedProperty(false);
        frame->setUpdatedProperties(nullptr);
        const std::string problem = UserImageEditor::usePicture(frame, bytesOf(c.bytes));
        // Looks at the first character only, which is the terminating zero for a case that is to
        // be accepted.
        if (*c.problem) {
            EXPECT_TRUE(problem.starts_with(c.problem)) << problem;
            EXPECT_FALSE(frame->userImage()) << "a refused file leaves the frame as it was";
            EXPECT_FALSE(frame->hasUpdatedProperty());
            EXPECT_TRUE(declaredValue().isNull());
            continue;
        }
        EXPECT_EQ(problem, "");
        auto picture = std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage());
        ASSERT_TRUE(picture);
        // A new picture carries the creation URI. Its final name appears only in the declarations
        // and the attachment checked below.
        EXPECT_EQ(picture->uri().str(), ResourceRefImpl::CREATIONURI);
        ASSERT_TRUE(picture->attachmentData());
        EXPECT_EQ(picture->attachmentData()->bytes(), c.bytes) << "the file's own bytes";
        EXPECT_TRUE(frame->hasUpdatedProperty());
        ASSERT_TRUE(frame->updatedProperties());
        EXPECT_EQ(frame->updatedProperties()->length(), 1u);
        EXPECT_EQ(coerceText(frame->updatedProperties()->getItemAt(0)).str(), "userImage");
        // Declared and uploaded under the frame's own name in the owner's directory.
        const std::string name = "resource:/User/001/234/567/userImage/44_userImage.png";
        // The name is the same for both accepted kinds, so a JPEG is expected under the .png
        // ending too.
        EXPECT_EQ(coerceText(declaredValue()).str(), name);
        auto updates = frame->getUpdatePropertyDeclarations();
        ASSERT_EQ(updates->length(), 1u);
        EXPECT_EQ(coerceText(updates->getItemAt(0).as<UpdatePropertyDeclaration>()->value()).str(), name);
        auto attachments = frame->getAttachments();
        ASSERT_EQ(attachments->length(), 1u);
        // The upload is an object of its own, with the final name as its URI and the bytes the
        // user chose.
        auto upload = attachments->items()[0].as<ResourceAttachmentImpl>();
        ASSERT_TRUE(upload);
        EXPECT_EQ(upload->uri().str(), name);
        // The attachment's short name is all lower case, unlike the last part of its URI.
        EXPECT_EQ(upload->name().str(), "userimage.png");
        ASSERT_TRUE(upload->data());
        EXPECT_EQ(upload->data()->bytes(), c.bytes);
    }
    // A second picture replaces the first and is still listed as changed once.
    ASSERT_EQ(UserImageEditor::usePicture(frame, bytesOf(solidPng(4, 4))), "");
    // The bytes checked below must be those of the 5 by 5 picture, and "userImage" must not be
    // listed a second time.
    ASSERT_EQ(UserImageEditor::usePicture(frame, bytesOf(solidPng(5, 5))), "");
    EXPECT_EQ(frame->updatedProperties()->length(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage())->attachmentData()->bytes(),
              solidPng(5, 5));
    // The object passed here is not a picture frame, which is reported as a problem text like a
    // bad file.
    EXPECT_EQ(UserImageEditor::usePicture(object, bytesOf(solidPng(2, 2))), "no picture frame to put the picture into");
}

// On re-entry the room's stored state names the picture; the frame and its constraint part then
// hold a reference to that name, which is stored already and so is not uploaded again.
TEST_F(UserImageEditorTest, AStoredPictureNameFromTheRoomStateBecomesTheFramesReference) {
    auto part = std::make_shared<World2ConstraintPartImpl>();
    // The part has to be a child of the frame before the picture is shown, since the frame hands
    // its picture on to it.
    frame->setChildren(std::make_shared<ArrayCollection>(ValueList{Value(std::static_pointer_cast<Object>(part))}));
    const std::string name = "resource:/User/001/234/567/userImage/44_userImage.png";
    // The stored value arrives as plain text, and the frame builds the reference from it.
    frame->showStoredPicture(Value(Text(name)));
    auto picture = std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->uri().str(), name);
    EXPECT_EQ(part->userImage(), frame->userImage()) << "the part shows it";
    EXPECT_EQ(frame->getResourceUri().str(), name);
    EXPECT_EQ(frame->getAttachments()->length(), 0u) << "nothing to upload";
    // Showing a stored picture is no edit, in contrast to usePicture(), which marks the property
    // as changed.
    EXPECT_FALSE(frame->hasUpdatedProperty());

    // A value that already is a reference is taken over as the same object, not rebuilt from its
    // name.
    auto held = std::make_shared<ResourceRefImpl>(Text("resource:/User/001/234/567/userImage/7_userImage.png"));
    frame->showStoredPicture(Value(std::static_pointer_cast<Object>(held)));
    EXPECT_EQ(frame->userImage(), held);
    for (const Value& none : {Value::null(), Value(Text("")), Value()}) {
        // A picture is put back before each of the three values, so that each has something to
        // clear.
        frame->showStoredPicture(Value(std::static_pointer_cast<Object>(held)));
        frame->showStoredPicture(none);
        EXPECT_FALSE(frame->userImage());
        EXPECT_FALSE(part->userImage());
    }
}

// A file retriever that keeps the request until the test answers it.
class HeldRetriever : public LocalFileRetriever {
public:
    // Returns without calling back, so the form stays in its waiting state. A further request
    // replaces the one that is held.
    void retrieveFileLocally(Callback callback, std::vector<Filter> filters) override {
        asked = std::move(filters);
        pending = std::move(callback);
    }
    void answer(std::vector<uint8_t> bytes) {
        auto callback = std::move(pending);
        // The callback is taken out and the field cleared before the call, so a new request made
        // from inside the callback is not wiped out afterwards.
        pending = nullptr;
        // Without a pending request the bytes are dropped.
        if (callback) callback(bytesOf(std::move(bytes)));
    }
    std::vector<Filter> asked;
    Callback pending;
};

// Searches depth first for the button named "chooseButton" and returns null if there is none. The
// starting node itself is not considered.
std::shared_ptr<uikit::Button> chooseButtonOf(const DisplayObject& node) {
    auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i) {
        const auto& child = container->getChildAt(i);
        if (auto button = std::dynamic_pointer_cast<uikit::Button>(child); button && button->name() == "chooseButton")
            return button;
        if (auto inner = chooseButtonOf(*child)) return inner;
    }
    return nullptr;
}

TEST(UserImageEditorForm, TheButtonAsksForAPictureFileAndTheAnswerGoesIntoTheFrameOrShowsWhyNot) {
    testing::UITestStage ui{400, 300};
    auto retriever = std::make_shared<HeldRetriever>();
    // Has to happen before the click, so that the form's request reaches this retriever.
    LocalFileRetriever::setInstance(retriever);
    auto frame = std::make_shared<World2UserImageObjectImpl>();
    auto form = ui.add(std::make_shared<UserImageEditor>());
    form->setData(frame);
    ui.runFrames(2);
    auto button = chooseButtonOf(*form);
    ASSERT_TRUE(button);
    // The bounds are taken in stage coordinates, which the click needs, and their centre is sure
    // to lie within them.
    const auto b = button->getBounds(&ui.stage());
    ui.click(b.x + b.width / 2, b.y + b.height / 2);
    ASSERT_TRUE(retriever->pending) << "the click asked for no file";
    ASSERT_EQ(retriever->asked.size(), 1u);
    // Each ending is listed in lower and upper case.
    EXPECT_EQ(retriever->asked[0].extensions.str(), "*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG");

    retriever->answer(testing::makeGif());
    EXPECT_EQ(form->problem().str(), "only PNG and JPEG pictures can be used");
    EXPECT_FALSE(frame->userImage());

    // Asks again without the button. The GIF's answer used up the first request.
    form->choosePicture();
    retriever->answer(solidPng(6, 4));
    // An accepted picture also clears the message left by the refused one.
    EXPECT_EQ(form->problem().str(), "");
    auto picture = std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->attachmentData()->bytes(), solidPng(6, 4));

    // An answer that comes after the form was taken away changes nothing.
    form->choosePicture();
    // The request is still open when the form loses its frame. The late 7 by 7 picture must not
    // reach that frame, so it has to keep the very same reference as before.
    form->setData(nullptr);
    retriever->answer(solidPng(7, 7));
    EXPECT_EQ(std::dynamic_pointer_cast<ResourceRefImpl>(frame->userImage()), picture);
}

TEST(LocalFileRetriever, ReadsOnlyRegularFilesUpToTheCap) {
    testing::UITestStage ui{10, 10};
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("kalvo-retriever-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "picture.png";
    {
        // The stream lives in its own block, so it is flushed and closed before the file is read
        // back.
        std::ofstream out(file, std::ios::binary);
        out << "12345";
    }
    auto read = LocalFileRetriever::readFile(file.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->bytes().begin(), read->bytes().end()), "12345");
    // The cap is inclusive: the file has 5 bytes, so a cap of 5 reads it and a cap of 4 gives
    // null.
    EXPECT_TRUE(LocalFileRetriever::readFile(file.string(), 5));
    EXPECT_FALSE(LocalFileRetriever::readFile(file.string(), 4)) << "larger than allowed";
    EXPECT_FALSE(LocalFileRetriever::readFile(dir.string())) << "a folder";
    EXPECT_FALSE(LocalFileRetriever::readFile((dir / "missing.png").string()));
    std::filesystem::remove_all(dir);

    // Semicolons between patterns become spaces, and the trailing one adds no pattern. The second
    // filter has no patterns and yields no argument.
    EXPECT_EQ(
        DesktopFileRetriever::chooserArguments({{Text("Pictures"), Text("*.png;*.jpg;")}, {Text("None"), Text("")}}),
        (std::vector<std::string>{"zenity", "--file-selection", "--file-filter=Pictures | *.png *.jpg"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<DesktopFileRetriever>(LocalFileRetriever::getInstance()))
        << "the desktop chooser unless another is installed";
}

}  // namespace
}  // namespace kalvo
