/*
 * Lets the user pick a local picture for a frame object, checks it and shows it in the frame. A
 * click on the button starts the file choice, chosen receives the bytes later, and usePicture
 * either changes the frame or returns a sentence that says why not. That sentence goes into the
 * red label under the button.
 */
#include "module/world2/objects/editors/UserImageEditor.h"

#include "core/or/ResourceRefImpl.h"
#include "module/world2/World2.texts.h"
#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

// An empty result means success. All checks come before the first change to the frame, so a
// refused file leaves the earlier picture in place.
std::string UserImageEditor::usePicture(const std::shared_ptr<Object>& frame, const std::shared_ptr<ByteArray>& bytes) {
    auto userImage = std::dynamic_pointer_cast<World2UserImageObjectImpl>(frame);
    if (!userImage) return "no picture frame to put the picture into";
    if (!bytes || bytes->length() == 0) return "the file is empty";
    // The format is read from the bytes themselves, so a file of another kind is refused even when
    // its name ends in a picture extension.
    const ImageFormat format = ImageDecoder::sniff(bytes->view());
    if (format != ImageFormat::Png && format != ImageFormat::Jpeg) return "only PNG and JPEG pictures can be used";
    // Decoded once only to refuse what the room's visitors could not be shown.
    std::string reason;
    const auto& logger = *platform::Log::instance().getLogger("com.kalvo.world2.UserImageEditor");
    // The decoded picture is dropped; only success or the reason matters. A file can start like a
    // PNG and still fail here, for example when it is cut short.
    if (!ImageDecoder::decodeOrWarn(bytes->view(), logger, "the chosen frame picture", &reason))
        return "the picture cannot be used: " + reason;
    auto picture = std::make_shared<ResourceRefImpl>(Text(ResourceRefImpl::CREATIONURI));
    // A copy: the reference owns what it uploads.
    picture->setAttachmentData(std::make_shared<ByteArray>(bytes->bytes()));
    // The frame gets the new picture before it is marked as updated, so the mark never stands for
    // a picture that is not set yet.
    userImage->showUserImage(picture);
    userImage->markUserImageUpdated();
    return {};
}

// The result arrives through a callback bound weakly to the form, so a pending choice does not
// keep the form alive.
void UserImageEditor::choosePicture() {
    LocalFileRetriever::getInstance()->retrieveFileLocally(
        platform::weakly(this, &UserImageEditor::chosen),
        {{texts::world::userImageEditorFilter(), Text(FILTER_EXTENSIONS)}});
}

void UserImageEditor::chosen(const std::shared_ptr<ByteArray>& bytes) {
    // The form may have been taken away while the user chose: its data is then gone.
    if (!data()) return;
    // The frame is taken from the data at the time the file arrives, not from when the button was
    // clicked.
    const std::string problem = usePicture(data(), bytes);
    // Written after success too: the empty text then clears the message of an earlier refused
    // file.
    if (problem_) problem_->setText(Text(problem));
}

// Empty before the rows are built and after a picture was accepted.
Text UserImageEditor::problem() const {
    return problem_ ? problem_->text() : Text();
}

void UserImageEditor::buildRows() {
    addLabelRow("picture");
    auto button = std::make_shared<uikit::Button>();
    button->setName(Text("chooseButton"));
    button->setLabel(texts::world::userImageChoosePicture());
    button->addEventListener(Text(MouseEvent::CLICK), platform::weakly(this, &UserImageEditor::choosePicture)).detach();
    auto row = std::make_shared<platform::GridRow>();
    row->setPercentWidth(100);
    auto item = std::make_shared<platform::GridItem>();
    item->addChild(button);
    row->addChild(item);
    addChild(row);
    // Kept as a member, unlike the button, because chosen writes to it after the form is built. It
    // starts without text.
    problem_ = std::make_shared<platform::Label>();
    problem_->setName(Text("problem"));
    problem_->setStyle(Text("color"), Value(int32_t(0xFF0000)));
    auto problemRow = std::make_shared<platform::GridRow>();
    problemRow->setPercentWidth(100);
    auto problemItem = std::make_shared<platform::GridItem>();
    problemItem->setPercentWidth(100);
    problemItem->addChild(problem_);
    problemRow->addChild(problemItem);
    addChild(problemRow);
}

}  // namespace kalvo
