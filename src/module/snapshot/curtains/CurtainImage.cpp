/*
 * Holds the state of one curtain picture, prepares its bitmaps and packs it into chooser rows. The
 * setters for scale mode and position fire their event only on a real change, after the new value
 * is stored, so a listener can read it back from the object. fromPicture is the way from a raw
 * bitmap to a curtain: it limits the size, makes the thumbnail and gives null if either step
 * yields nothing. The functions in rows write and read the loosely typed row objects.
 */
#include "module/snapshot/curtains/CurtainImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/events/Event.h"
#include "platform/geom/Matrix.h"

namespace kalvo::snapshot {

CurtainImage::CurtainImage(platform::BitmapDataPtr large, platform::BitmapDataPtr small)
    : large_(std::move(large)), small_(std::move(small)) {}

void CurtainImage::fire(const char* type) {
    dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void CurtainImage::setScaleMode(const Text& mode) {
    // Compared by content, so setting the same mode again triggers no redraw in the views that
    // listen. The name is stored unchecked; isScaleMode is there for callers that need to test it.
    if (mode.view() == scaleMode_.view()) return;
    scaleMode_ = mode;
    fire(SCALE_MODE_CHANGED);
}

void CurtainImage::setX(double v) {
    if (v == x_) return;
    x_ = v;
    fire(X_CHANGED);
}

void CurtainImage::setY(double v) {
    if (v == y_) return;
    y_ = v;
    fire(Y_CHANGED);
}

bool CurtainImage::isScaleMode(std::string_view mode) {
    static constexpr std::array<std::string_view, 5> modes{SCALE_MODE_NONE, SCALE_MODE_TILED, SCALE_MODE_STRETCH,
                                                           SCALE_MODE_ZOOM, SCALE_MODE_LETTERBOX};
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

platform::BitmapDataPtr CurtainImage::makeThumbnail(const platform::BitmapDataPtr& picture) {
    if (!picture) return nullptr;
    const double w = picture->width(), h = picture->height();
    if (w <= 0 || h <= 0) return nullptr;
    // The cap of 1.0 keeps small pictures at their size. A 200 x 100 picture gives min(0.25, 0.5,
    // 1) = 0.25 and a 50 x 25 thumbnail.
    const double s = std::min(std::min(SMALL_SIZE / w, SMALL_SIZE / h), 1.0);
    const int tw = static_cast<int>(w * s), th = static_cast<int>(h * s);
    // The sizes are cut to whole pixels, so a very long picture can lose a side: 1000 x 10 gives a
    // scale of 0.05 and a height of 0.5, which becomes 0.
    if (tw <= 0 || th <= 0) return nullptr;
    auto thumb = std::make_shared<platform::BitmapData>(tw, th, true, 0xFFFFFFFF);
    platform::Bitmap view(picture, true);
    platform::Matrix m;
    m.scale(s, s);
    thumb->draw(view, m, nullptr, platform::BlendMode::Normal, nullptr, true);
    return thumb;
}

platform::BitmapDataPtr CurtainImage::fitToMaxSide(platform::BitmapDataPtr picture) {
    // A null or small enough picture is returned as the same pointer, so the result may be shared
    // with the caller.
    if (!picture || (picture->width() <= kMaxPictureSide && picture->height() <= kMaxPictureSide)) return picture;
    const double w = picture->width(), h = picture->height();
    // For 8192 x 4000 the scale is min(0.5, 1.024) = 0.5, and the copy is 4096 x 2000.
    const double s = std::min(kMaxPictureSide / w, kMaxPictureSide / h);
    // Rounded, so the longer side comes to the bound exactly.
    const int fw = std::max(1, static_cast<int>(std::lround(w * s)));
    // At least one pixel remains: for 10000 x 1 the height of 0.41 would otherwise round to 0.
    const int fh = std::max(1, static_cast<int>(std::lround(h * s)));
    auto fitted = std::make_shared<platform::BitmapData>(fw, fh, picture->transparent(), 0x00000000);
    platform::Bitmap view(picture, true);
    platform::Matrix m;
    // Scaled by the rounded sizes instead of s, so the drawing fills the new bitmap exactly up to
    // its edges.
    m.scale(fw / w, fh / h);
    fitted->draw(view, m, nullptr, platform::BlendMode::Normal, nullptr, true);
    return fitted;
}

std::shared_ptr<CurtainImage> CurtainImage::fromPicture(platform::BitmapDataPtr picture) {
    // A camera's photo is often larger than the booth draws: it is offered scaled down to fit.
    picture = fitToMaxSide(std::move(picture));
    if (!picture) return nullptr;
    auto small = makeThumbnail(picture);
    // Can happen for a picture that is not empty: 8192 x 80 is fitted to 4096 x 40, whose
    // thumbnail would be less than one pixel high.
    if (!small) return nullptr;
    return std::make_shared<CurtainImage>(std::move(picture), std::move(small));
}

namespace rows {

Value curtain(const Text& type, const CurtainImagePtr& img) {
    auto row = makeObject();
    row->set(Text("type"), Value(type));
    row->set(Text("img"), Value(std::static_pointer_cast<Object>(img)));
    return Value(std::move(row));
}

CurtainImagePtr curtainOf(const Value& row) {
    auto object = row.as<Object>();
    return object ? object->get("img").as<CurtainImage>() : nullptr;
}

// Gives a null Text when the row is not an object or its type is not a text.
Text typeOf(const Value& row) {
    auto object = row.as<Object>();
    const Value type = object ? object->get("type") : Value();
    return type.isText() ? type.asText() : Text();
}

}  // namespace rows

}  // namespace kalvo::snapshot
