/*
 * Shows a notice, and beneath it the picture of a new photo while one is being made. Changes of
 * mode and photo only store state and invalidate; commitProperties then works out the notice and
 * the canvas from both together. Since the picture shows only when the mode and a decoded picture
 * are both there, setPhotoMode and addNewPhoto may come in either order.
 */
#include "module/profile2/view/PhotoAlbumModuleComponent.h"

#include "domain/Core.gen.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/view/PhotoEditorCanvas.h"
#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/controls/Label.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

namespace {

const platform::Logger& logger() {
    return *platform::Log::instance().getLogger("com.kalvo.profile.PhotoAlbumModuleComponent");
}

// The picture of a stored-file record, or null (with a warning) when it holds none that reads.
platform::BitmapDataPtr pictureOf(const Value& record, std::string_view what) {
    auto file = record.as<S3File>();
    // A record of another type or without data ends here, before the decoder is asked.
    if (!file || !file->data()) return nullptr;
    return ImageDecoder::decodeOrWarn(file->data()->view(), logger(), what);
}

}  // namespace

PhotoAlbumModuleComponent::PhotoAlbumModuleComponent() {
    setName(Text("photoAlbumModuleComponent"));
    setPercentWidth(100);
    setPercentHeight(100);
}

PhotoAlbumModuleComponent::~PhotoAlbumModuleComponent() = default;

void PhotoAlbumModuleComponent::createChildren() {
    platform::VBox::createChildren();
    notice_ = std::make_shared<platform::TextControl>();
    notice_->setName(Text("photoAlbumNotice"));
    notice_->setPercentWidth(100);
    canvas_ = std::make_shared<PhotoEditorCanvas>();
    canvas_->setPercentWidth(100);
    canvas_->setPercentHeight(100);
    addChild(notice_);
    addChild(canvas_);
    invalidateProperties();
}

void PhotoAlbumModuleComponent::setFolderListing(std::shared_ptr<ArrayCollection> listing) {
    folderListing_ = std::move(listing);
}

void PhotoAlbumModuleComponent::setPhotoMode(Text mode) {
    photoMode_ = std::move(mode);
    invalidateProperties();
}

bool PhotoAlbumModuleComponent::creatingPhoto() const {
    return !photoMode_.isNull() && photoMode_.view() == PhotoEditorCanvas::CREATE_PHOTO;
}

void PhotoAlbumModuleComponent::addNewPhoto(const Value& image, const Value& thumb) {
    auto picture = pictureOf(image, "the photo handed to the album");
    if (!picture) picture = pictureOf(thumb, "the thumbnail handed to the album");
    if (!picture) {
        logger().warn("the album got no photo it can show and stays at its listing");
        // Records and picture are cleared together, so nothing of an earlier photo outlives a
        // failed handover. Resetting the mode also invalidates, which brings the listing's notice
        // back.
        newImage_ = Value();
        newThumb_ = Value();
        newPhoto_.reset();
        setPhotoMode(Text());
        return;
    }
    // The records are kept as handed over even when the picture came from the thumbnail, so
    // newPhoto() need not be the picture of newImage().
    newImage_ = image;
    newThumb_ = thumb;
    newPhoto_ = std::move(picture);
    invalidateProperties();
}

void PhotoAlbumModuleComponent::commitProperties() {
    platform::VBox::commitProperties();
    // Before createChildren there is nothing to fill. The notice is made before the canvas, so
    // this one check covers both.
    if (!canvas_) return;
    // The mode alone is not enough: without a picture the empty notice stays and the canvas is
    // hidden.
    const bool creating = creatingPhoto() && newPhoto_;
    notice_->setText((creating ? texts::prfile::photoAlbumNotKeptNotice : texts::prfile::photoAlbumEmptyNotice)());
    canvas_->setPhoto(creating ? newPhoto_ : nullptr);
    canvas_->setVisible(creating);
    canvas_->setIncludeInLayout(creating);
}

}  // namespace kalvo
