#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "platform/value/Responder.h"

namespace kalvo {
class GroupRankingCategory;
namespace platform {
class ByteArray;
class BitmapData;
class Button;
class CachedImage;
class Image;
class Sprite;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

// A group's picture in its league frame with its division's stars. The leader changes the picture
// (uploaded at once in the three sizes the server keeps, or only kept for a group still to be
// created) or deletes it; in button mode a click opens the window of the group groupId.
//
// Raises "imageChanged" (KalvoVMDataEvent, data the new picture's bytes or none) when the group's
// picture on the server changed, and "fileDataChanged" when a picture was chosen for upload.
class GroupImageView : public platform::UIComponent {
public:
    static constexpr const char* IMAGE_CHANGED = "imageChanged";
    static constexpr const char* FILE_DATA_CHANGED = "fileDataChanged";
    static constexpr const char* CACHE_GROUP = "group";
    static constexpr const char* FAULT_TEXT = "Group_FaultDialog_DefaultText";
    static constexpr const char* FILE_PATTERNS = "*.jpeg;*.jpg;*.JPG;*.JPEG;*.png;*.PNG;*.gif;*.GIF";

    GroupImageView();
    ~GroupImageView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double actualWidth() const { return actualWidth_; }
    void setActualWidth(double v);
    double actualHeight() const { return actualHeight_; }
    void setActualHeight(double v);
    bool imageButtonsEnabled() const { return imageButtonsEnabled_; }
    void setImageButtonsEnabled(bool v);
    bool deleteOnlyRemoves() const { return deleteOnlyRemoves_; }
    void setDeleteOnlyRemoves(bool v) { deleteOnlyRemoves_ = v; }
    bool isPreSettingPictureBeforeCreateGroup() const { return preSetting_; }
    void setIsPreSettingPictureBeforeCreateGroup(bool v) { preSetting_ = v; }
    const Text& groupId() const { return groupId_; }
    void setGroupId(Text id) { groupId_ = std::move(id); }

    const Text& groupImageUrl() const { return groupImageUrl_; }
    void setGroupImageUrl(Text url);
    const std::shared_ptr<platform::ByteArray>& imageSource() const { return imageSource_; }
    void setImageSource(std::shared_ptr<platform::ByteArray> bytes);
    const std::shared_ptr<GroupRankingCategory>& groupRankingCategory() const { return category_; }
    void setGroupRankingCategory(std::shared_ptr<GroupRankingCategory> category);
    const Value& ratingAsset() const { return ratingAsset_; }
    void setRatingAsset(Value asset);

    // The picture chosen for upload; setting it starts the upload.
    const std::shared_ptr<platform::ByteArray>& fileData() const { return fileData_; }
    void setFileData(std::shared_ptr<platform::ByteArray> bytes);
    // The picture last uploaded, or none after a deletion.
    const std::shared_ptr<platform::ByteArray>& image() const { return changedImage_; }
    void setChangedImage(std::shared_ptr<platform::ByteArray> bytes);

    // What the left and right halves do when clicked.
    void chooseImage();
    void deleteImage();

    // What the groups mediator hands back: the server now has the chosen picture, or none (the
    // picture was deleted, or the old one went and the new one was refused).
    void pictureSet(std::shared_ptr<platform::ByteArray> bytes);
    void pictureGone();

    // Parts, for those who read the view.
    const std::shared_ptr<platform::CachedImage>& picture() const { return picture_; }
    const std::shared_ptr<platform::Sprite>& frame() const { return frame_; }
    const std::shared_ptr<platform::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<platform::Button>& deleteButton() const { return deleteButton_; }
    // Whether the placeholder is on show.
    bool showsPlaceholder() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    enum class Shown { Placeholder, Url, Data };

    void applyCategory();
    void showData(const std::shared_ptr<platform::ByteArray>& bytes);
    void upload();
    void clicked(platform::Event& e);

    double actualWidth_ = 139;
    double actualHeight_ = 139;
    bool imageButtonsEnabled_ = true;
    bool deleteOnlyRemoves_ = false;
    bool preSetting_ = false;
    Text groupId_;
    Text groupImageUrl_;
    std::shared_ptr<platform::ByteArray> imageSource_;
    bool imageSourceChanged_ = false;
    std::shared_ptr<GroupRankingCategory> category_;
    bool categoryChanged_ = false;
    Value ratingAsset_;
    std::shared_ptr<platform::ByteArray> fileData_;
    std::shared_ptr<platform::ByteArray> changedImage_;
    Shown shown_ = Shown::Placeholder;
    bool uploading_ = false;

    std::shared_ptr<platform::CachedImage> picture_;
    std::shared_ptr<platform::DisplayObject> mask_;
    std::shared_ptr<platform::Sprite> frame_;
    std::shared_ptr<platform::Image> stars_;
    std::shared_ptr<platform::Button> editButton_, deleteButton_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo::groups
