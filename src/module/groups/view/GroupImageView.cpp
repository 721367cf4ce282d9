/*
 * Shows a group's picture from a URL or from bytes, dressed with mask, league frame and stars, and
 * lets the user replace or delete it. A URL is applied at once, bytes and category wait for
 * commitProperties, and shown_ records which kind is on display. A chosen file is decoded first,
 * then either just shown or passed through setFileData to upload, which raises ChangePicture with
 * scaled copies. The view doesn't switch its picture when it raises a request; that happens when
 * pictureSet or pictureGone is called, and both also announce the change through setChangedImage.
 */
#include "module/groups/view/GroupImageView.h"

#include <string>
#include <utility>

#include "core/external/DeviceMedia.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/GroupArtSupport.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ByteArray.h"
#include "platform/value/ClassObject.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/controller/LocalFileRetriever.h"
#include "uikit/view/images/GroupArt.h"
#include "uikit/view/images/MarkgroupAssets.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::groups {

namespace {

std::shared_ptr<ByteArray> bytesOf(const std::vector<uint8_t>& data) {
    auto bytes = std::make_shared<ByteArray>();
    bytes->writeBytes(data);
    // Writing leaves the position at the end, so it goes back to 0 for readers that start at the
    // current position.
    bytes->setPosition(0);
    return bytes;
}

// The picture in the bytes, or null (after one warning) for bytes that are no picture the
// decoder takes.
std::shared_ptr<platform::BitmapData> decoded(const std::shared_ptr<ByteArray>& bytes) {
    // No bytes means no picture was set, so this case gives null without the warning that
    // undecodable bytes cause.
    if (!bytes) return nullptr;
    const auto& logger = *platform::Log::instance().getLogger("com.kalvo.groups.GroupImageView");
    return platform::ImageDecoder::decodeOrWarn(bytes->view(), logger, "the group picture");
}

// The placeholder is passed as a class, not as an instance; showsPlaceholder recognises it by
// comparing that class.
Value placeholder() {
    return classValue(BrokenProfileImage::classInfoStatic());
}

}  // namespace

GroupImageView::GroupImageView() = default;
GroupImageView::~GroupImageView() = default;

// Setters may run before the parts exist. They store their values and skip the missing parts, and
// this method picks up the URL, rating asset and button visibility. Bytes set that early stay
// pending until commitProperties draws them over whatever source is chosen here.
void GroupImageView::createChildren() {
    picture_ = std::make_shared<platform::CachedImage>();
    picture_->setName(Text("groupPicture"));
    picture_->setCacheGroup(Text(CACHE_GROUP));
    picture_->setStyle(Text("brokenImageSkin"), placeholder());
    picture_->setSource(groupImageUrl_.isNull() || groupImageUrl_.empty() ? placeholder() : Value(groupImageUrl_));
    addChild(picture_);
    mask_ = makeGroupArt("Mask");
    // The mask art may be absent; the picture then stays unmasked, and the layout skips the mask
    // as well.
    if (mask_) {
        addChild(mask_);
        picture_->setMask(mask_);
    }
    frame_ = std::make_shared<platform::Sprite>();
    addChild(frame_);
    stars_ = std::make_shared<platform::Image>();
    stars_->setName(Text("stars"));
    stars_->setSource(ratingAsset_);
    addChild(stars_);
    // Mask, frame and stars only dress the picture: a press goes through them to the view, never
    // to them (nor, where they spill over, to what lies beside the view).
    for (const auto& dress : {mask_, std::static_pointer_cast<platform::DisplayObject>(frame_),
                              std::static_pointer_cast<platform::DisplayObject>(stars_)}) {
        auto* interactive = dynamic_cast<platform::InteractiveObject*>(dress.get());
        if (interactive) interactive->setMouseEnabled(false);
        if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(dress.get()))
            container->setMouseChildren(false);
    }
    const double scale = features::on(features::lessIsMoreUI) ? 1.5 : 1;
    editButton_ = std::make_shared<platform::Button>();
    editButton_->setName(Text("groupPictureEditButton"));
    editButton_->setStyleName(Text("standardEditButton"));
    editButton_->setActualSize(15 * scale, 17 * scale);
    deleteButton_ = std::make_shared<platform::Button>();
    deleteButton_->setName(Text("groupPictureDeleteButton"));
    deleteButton_->setStyleName(Text("deleteButtonTrashCan"));
    deleteButton_->setActualSize(24 * scale, 24 * scale);
    // The halves of the view take the clicks; the buttons only show where.
    for (const auto& button : {editButton_, deleteButton_}) {
        button->setMouseEnabled(false);
        button->setVisible(imageButtonsEnabled_);
        addChild(button);
    }
    // A weak reference, since the view itself keeps this handler and a strong one would keep the
    // view alive through its own subscription.
    std::weak_ptr<GroupImageView> weak = std::static_pointer_cast<GroupImageView>(shared_from_this());
    listening_.push_back(addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &GroupImageView::clicked)));
}

// Button mode comes first, so a view that opens a group never edits, even with its image buttons
// enabled. Otherwise the stage position is converted to the view's own coordinates and the middle
// decides: at a width of 139 the limit is 69.5, so 69 chooses a picture and 70 deletes it. The
// exact middle counts as the right half.
void GroupImageView::clicked(platform::Event& e) {
    if (buttonMode()) {
        GroupUtils::openOtherGroupById(groupId_);
        return;
    }
    if (!imageButtonsEnabled_) return;
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&e);
    if (!mouse) return;
    const double x = globalToLocal({mouse->stageX, mouse->stageY}).x;
    if (x < width() / 2)
        chooseImage();
    else
        deleteImage();
}

// measure reports this value and updateDisplayList sizes the parts by it, so both passes are
// requested.
void GroupImageView::setActualWidth(double v) {
    actualWidth_ = v;
    invalidateSize();
    invalidateDisplayList();
}

void GroupImageView::setActualHeight(double v) {
    actualHeight_ = v;
    invalidateSize();
    invalidateDisplayList();
}

void GroupImageView::setImageButtonsEnabled(bool v) {
    imageButtonsEnabled_ = v;
    if (editButton_) editButton_->setVisible(v);
    if (deleteButton_) deleteButton_->setVisible(v);
}

void GroupImageView::setGroupImageUrl(Text url) {
    groupImageUrl_ = std::move(url);
    // The latest of URL and data is on show: a pending data change is dropped.
    imageSourceChanged_ = false;
    const bool empty = groupImageUrl_.isNull() || groupImageUrl_.empty();
    // upload reads shown_ later: after a URL the last field of ChangePicture is false, after
    // decoded bytes it is true.
    shown_ = empty ? Shown::Placeholder : Shown::Url;
    if (picture_) picture_->setSource(empty ? placeholder() : Value(groupImageUrl_));
}

// Null bytes stand for no picture. Data is only provisional here, as showData falls back to
// Placeholder if the bytes don't decode.
void GroupImageView::setImageSource(std::shared_ptr<ByteArray> bytes) {
    imageSource_ = std::move(bytes);
    // What is on show counts from now on; the picture itself is drawn at the next update.
    shown_ = imageSource_ ? Shown::Data : Shown::Placeholder;
    imageSourceChanged_ = true;
    invalidateProperties();
}

void GroupImageView::showData(const std::shared_ptr<ByteArray>& bytes) {
    auto bitmap = decoded(bytes);
    shown_ = bitmap ? Shown::Data : Shown::Placeholder;
    if (!picture_) return;
    picture_->setSource(bitmap
                            ? Value(std::static_pointer_cast<Object>(std::make_shared<platform::Bitmap>(bitmap, true)))
                            : placeholder());
}

// Before createChildren only shown_ can answer. Afterwards the picture itself is asked, which also
// catches a URL that turned out broken while shown_ still says Url.
bool GroupImageView::showsPlaceholder() const {
    if (!picture_) return shown_ == Shown::Placeholder;
    if (picture_->isBroken()) return true;
    auto cls = picture_->source().as<ClassObject>();
    return cls && &cls->describedClass() == &BrokenProfileImage::classInfoStatic();
}

void GroupImageView::setGroupRankingCategory(std::shared_ptr<GroupRankingCategory> category) {
    const auto text = [](const std::shared_ptr<GroupRankingCategory>& c) { return c ? c->val() : Text(); };
    // Two objects with the same text count as the same category, which spares rebuilding the
    // frame; going from none to one, or back, is a change.
    if (category == category_ || (category && category_ && text(category) == text(category_))) return;
    category_ = std::move(category);
    categoryChanged_ = true;
    invalidateProperties();
}

void GroupImageView::setRatingAsset(Value asset) {
    ratingAsset_ = std::move(asset);
    if (stars_) stars_->setSource(ratingAsset_);
}

void GroupImageView::applyCategory() {
    while (frame_->numChildren() > 0) frame_->removeChildAt(0);
    if (!category_) return;
    // The text before the first underscore names the frame and the rest the division: GOLD_2 gives
    // group_frame_GOLD and Star_2. Without an underscore substr takes the whole text as the
    // league, and the stars are left alone.
    const std::string value = category_->val().str();
    const auto split = value.find('_');
    const std::string league = value.substr(0, split);
    if (auto art = makeArt(MarkgroupAssets::instance().getGroupAssetById("group_frame_" + league)))
        frame_->addChild(art);
    if (split == std::string::npos) return;
    const std::string division = value.substr(split + 1);
    // The overlays count down: the top division wears Star_1.
    if (division == "0")
        setRatingAsset(Value::null());
    else if (division == "1")
        setRatingAsset(classValue(*groupArtClass("Star_3")));
    else if (division == "2")
        setRatingAsset(classValue(*groupArtClass("Star_2")));
    else if (division == "3")
        setRatingAsset(classValue(*groupArtClass("Star_1")));
}

void GroupImageView::commitProperties() {
    UIComponent::commitProperties();
    if (imageSourceChanged_) {
        // The flag is cleared before the work, so a change made meanwhile sets it again and isn't
        // lost.
        imageSourceChanged_ = false;
        showData(imageSource_);
    }
    if (categoryChanged_) {
        categoryChanged_ = false;
        applyCategory();
        // New frame art gets its size in updateDisplayList, so a layout pass has to follow.
        invalidateDisplayList();
    }
}

void GroupImageView::measure() {
    setMeasuredWidth(actualWidth_);
    setMeasuredHeight(actualHeight_);
}

void GroupImageView::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // Centres the dressed picture across the width: 159 given and 139 wanted leaves 10 on the
    // left. A narrower view makes this negative, and the picture spills over evenly on both sides.
    const double left = (w - actualWidth_) / 2;
    picture_->setActualSize(actualWidth_, actualHeight_);
    picture_->setX(left);
    picture_->setY((h - actualHeight_) / 2);
    for (const auto& part : {mask_, std::static_pointer_cast<platform::DisplayObject>(stars_)}) {
        if (!part) continue;
        part->setX(left);
        part->setY(0);
    }
    if (mask_) {
        mask_->setWidth(actualWidth_);
        mask_->setHeight(actualHeight_);
    }
    stars_->setActualSize(actualWidth_, actualHeight_);
    frame_->setX(left);
    frame_->setY(0);
    for (int i = 0; i < frame_->numChildren(); ++i) {
        auto art = frame_->getChildAt(i);
        art->setWidth(actualWidth_);
        art->setHeight(actualHeight_);
    }
    // Near the frame's top corners.
    editButton_->setX(left + actualWidth_ * 0.1);
    editButton_->setY(actualHeight_ * 0.08);
    // Aligned by its right edge: with left 0, width 139 and a 24 wide button, 125.1 - 24 puts it
    // at 101.1.
    deleteButton_->setX(left + actualWidth_ * 0.9 - deleteButton_->width());
    deleteButton_->setY(actualHeight_ * 0.08);
}

// --- choosing, uploading and deleting

void GroupImageView::chooseImage() {
    std::weak_ptr<GroupImageView> weak = std::static_pointer_cast<GroupImageView>(shared_from_this());
    // Both ways of picking a file end in this callback. It holds the view weakly because the
    // answer can come after the view is gone.
    auto chosen = weakly(weak, [](GroupImageView* self, std::shared_ptr<ByteArray> bytes) {
        // A file that is no picture leaves the picture on show and the server's one as they are.
        if (!bytes || !decoded(bytes)) return;
        // For a group not yet created the bytes are only shown and kept in imageSource_; otherwise
        // setFileData starts the upload.
        if (self->preSetting_)
            self->setImageSource(std::move(bytes));
        else
            self->setFileData(std::move(bytes));
    });
    if (auto media = DeviceMedia::instance(); media && media->supportsBrowseForImage()) {
        // The device hands over a loaded bitmap, not a file, so it is encoded as PNG to give the
        // callback bytes like the other way does. A result without a bitmap is ignored.
        media->browseForImage([chosen](const std::shared_ptr<Loader>& loader) mutable {
            auto bitmap = loader ? std::dynamic_pointer_cast<platform::Bitmap>(loader->content()) : nullptr;
            if (bitmap && bitmap->bitmapData()) chosen(bytesOf(platform::PngCodec::encode(*bitmap->bitmapData())));
        });
        return;
    }
    // A phone without a photo library offers nothing.
    if (features::on(features::mobile)) return;
    if (auto retriever = LocalFileRetriever::getInstance())
        retriever->retrieveFileLocally(chosen, {{Text("images"), Text(FILE_PATTERNS)}});
}

void GroupImageView::setFileData(std::shared_ptr<ByteArray> bytes) {
    fileData_ = std::move(bytes);
    // Listeners hear of the new file before the upload request is raised. Null is announced too
    // but uploads nothing.
    dispatchEvent(std::make_shared<platform::Event>(Text(FILE_DATA_CHANGED)));
    if (fileData_) upload();
}

void GroupImageView::upload() {
    auto bytes = fileData_;
    auto picture = decoded(bytes);
    // A file the decoder refuses changes nothing: neither the server's picture nor the one shown.
    if (!picture) return;
    // The request carries the chosen bytes as they are beside these three scaled copies.
    auto small = bytesOf(GroupUtils::resizeAndCompress(picture, 40, 40));
    auto medium = bytesOf(GroupUtils::resizeAndCompress(picture, 110, 110));
    auto large = bytesOf(GroupUtils::resizeAndCompress(picture, 150, 150));
    // A picture set from this view is replaced: the server's one goes first.
    raiseRequest(*this, ChangePicture{bytes, small, medium, large, shown_ == Shown::Data});
}

void GroupImageView::pictureSet(std::shared_ptr<ByteArray> bytes) {
    // The new source is set before imageChanged goes out, so a listener that reads imageSource
    // already gets the new bytes.
    setImageSource(bytes);
    setChangedImage(std::move(bytes));
}

void GroupImageView::pictureGone() {
    setImageSource(nullptr);
    setChangedImage(nullptr);
}

void GroupImageView::setChangedImage(std::shared_ptr<ByteArray> bytes) {
    changedImage_ = std::move(bytes);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(IMAGE_CHANGED), changedImage_ ? Value(std::static_pointer_cast<Object>(changedImage_)) : Value::null()));
}

void GroupImageView::deleteImage() {
    // In this mode the picture is cleared in the view alone, with no request and no imageChanged
    // event. Otherwise it stays on show until pictureGone is called.
    if (deleteOnlyRemoves_) {
        setImageSource(nullptr);
        return;
    }
    raiseRequest(*this, DeletePicture{});
}

}  // namespace kalvo::groups
