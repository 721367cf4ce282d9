#pragma once

#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/ui/controls/Image.h"

namespace kalvo {

// Where the photo album shows the photo it is making: the picture fitted into the canvas, its
// proportions kept. The album's modes are named here.
class PhotoEditorCanvas : public platform::Image {
public:
    // The album makes a new photo from a picture handed to it (the photo booth's).
    static constexpr std::string_view CREATE_PHOTO = "createPhoto";

    PhotoEditorCanvas();
    ~PhotoEditorCanvas() override;

    // The picture shown; null shows nothing.
    const platform::BitmapDataPtr& photo() const { return photo_; }
    void setPhoto(platform::BitmapDataPtr photo);

private:
    platform::BitmapDataPtr photo_;
};

}  // namespace kalvo
