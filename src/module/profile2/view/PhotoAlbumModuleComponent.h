#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/ui/containers/Box.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class PhotoEditorCanvas;
namespace platform {
class TextControl;
}

// The photo album tab's view. Its folder listing holds the album's photos once loaded (null
// before). In the create-photo mode it shows the photo handed to it. No service keeps album
// photos, so a notice says plainly that nothing is kept on the server: a photo lasts as long as
// the window.
class PhotoAlbumModuleComponent : public platform::VBox {
public:
    PhotoAlbumModuleComponent();
    ~PhotoAlbumModuleComponent() override;

    const std::shared_ptr<ArrayCollection>& folderListing() const { return folderListing_; }
    void setFolderListing(std::shared_ptr<ArrayCollection> listing);

    // Null: the listing; PhotoEditorCanvas::CREATE_PHOTO: making a new photo.
    const Text& photoMode() const { return photoMode_; }
    void setPhotoMode(Text mode);
    bool creatingPhoto() const;

    // Takes a new photo from two stored-file records (`S3File`): the picture and its thumbnail,
    // JPEG or PNG bytes. A picture that cannot be read falls back to the thumbnail; when neither
    // reads, the album goes back to its listing, with a warning in the log.
    void addNewPhoto(const Value& image, const Value& thumb);
    // The records of the photo being made, null when there is none.
    const Value& newImage() const { return newImage_; }
    const Value& newThumb() const { return newThumb_; }
    // The picture read from them.
    const platform::BitmapDataPtr& newPhoto() const { return newPhoto_; }

    const std::shared_ptr<PhotoEditorCanvas>& canvas() const { return canvas_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    std::shared_ptr<ArrayCollection> folderListing_;
    Text photoMode_;
    Value newImage_;
    Value newThumb_;
    platform::BitmapDataPtr newPhoto_;
    std::shared_ptr<PhotoEditorCanvas> canvas_;
    std::shared_ptr<platform::TextControl> notice_;
};

}  // namespace kalvo
