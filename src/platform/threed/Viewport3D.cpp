/*
 * Keeps a picture, the bitmap showing it and the container holding that bitmap; drawing rewrites
 * the shared picture's pixels in place.
 */
#include "platform/threed/Viewport3D.h"

#include <algorithm>

namespace kalvo::platform::threed {

Viewport3D::Viewport3D(int width, int height)
    : width_(width),
      height_(height),
      picture_(std::make_shared<BitmapData>(width, height, true, 0)),
      bitmap_(std::make_shared<Bitmap>(picture_)),
      container_(std::make_shared<Sprite>()) {
    // Shifts the bitmap by half its size so that the container's (0, 0) falls on the picture's
    // centre, where render puts the camera's axis.
    bitmap_->setX(-width / 2.0);
    bitmap_->setY(-height / 2.0);
    container_->addChild(bitmap_);
}

void Viewport3D::clear() {
    std::fill_n(picture_->data(), std::size_t(width_) * std::size_t(height_), 0u);
    picture_->touch();
}

void Viewport3D::render(const Node3D& scene, const Camera& camera) {
    clear();
    renderNode(scene, camera, *picture_, width_ / 2.0, height_ / 2.0);
}

}  // namespace kalvo::platform::threed
