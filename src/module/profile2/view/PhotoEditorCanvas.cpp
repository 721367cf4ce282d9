#include "module/profile2/view/PhotoEditorCanvas.h"

#include <memory>

#include "platform/display/Bitmap.h"

namespace kalvo {

PhotoEditorCanvas::PhotoEditorCanvas() {
    setName(Text("photoEditorCanvas"));
}

PhotoEditorCanvas::~PhotoEditorCanvas() = default;

void PhotoEditorCanvas::setPhoto(platform::BitmapDataPtr photo) {
    if (photo == photo_) return;
    photo_ = std::move(photo);
    if (!photo_) {
        setSource(Value());
        return;
    }
    // Smoothed: the photo is mostly shown smaller than it is.
    setSource(Value(std::static_pointer_cast<Object>(std::make_shared<platform::Bitmap>(photo_, true))));
}

}  // namespace kalvo
