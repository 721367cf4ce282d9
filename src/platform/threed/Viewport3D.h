#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/threed/Model.h"

namespace kalvo::platform::threed {

// Where a scene is drawn: a W × H picture shown by a display container whose (0, 0) is where
// the camera's axis meets the picture, its centre. Whoever shows the view places the container
// at the view's centre; a capture draws it shifted by (W/2, H/2).
class Viewport3D {
public:
    Viewport3D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The display container into which the scene is drawn.
    const std::shared_ptr<Sprite>& containerSprite() const { return container_; }
    // The picture the container shows.
    const BitmapDataPtr& picture() const { return picture_; }

    // Draws what the node holds through the camera, in place of what was drawn before.
    void render(const Node3D& scene, const Camera& camera);
    // Nothing shown.
    void clear();

private:
    int width_, height_;
    BitmapDataPtr picture_;
    std::shared_ptr<Bitmap> bitmap_;
    std::shared_ptr<Sprite> container_;
};

}  // namespace kalvo::platform::threed
