#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/BitmapData.h"
#include "platform/events/EventDispatcher.h"
#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo::snapshot {

// One picture of the photo's background or foreground layer: the full picture, its thumbnail
// for the chooser, how it is drawn over the photo area and, in mode "none", where. Shared by
// reference: a chooser row, the window's view and the editor's preview show the same object.
class CurtainImage : public platform::EventDispatcher {
public:
    static constexpr uint32_t SMALL_SIZE = 50;
    static constexpr const char* SCALE_MODE_NONE = "none";
    static constexpr const char* SCALE_MODE_TILED = "tiled";
    static constexpr const char* SCALE_MODE_STRETCH = "stretch";
    static constexpr const char* SCALE_MODE_ZOOM = "zoom";
    static constexpr const char* SCALE_MODE_LETTERBOX = "letterbox";
    static constexpr const char* SCALE_MODE_CHANGED = "scaleModeChanged";
    static constexpr const char* X_CHANGED = "xChanged";
    static constexpr const char* Y_CHANGED = "yChanged";
    // The longest side of a picture the booth draws; a larger one is scaled down to it.
    static constexpr int kMaxPictureSide = 4096;

    CurtainImage(platform::BitmapDataPtr large, platform::BitmapDataPtr small);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const platform::BitmapDataPtr& large() const { return large_; }
    const platform::BitmapDataPtr& small() const { return small_; }

    const Text& scaleMode() const { return scaleMode_; }
    void setScaleMode(const Text& mode);
    double x() const { return x_; }
    void setX(double v);
    double y() const { return y_; }
    void setY(double v);
    bool removable() const { return removable_; }
    void setRemovable(bool v) { removable_ = v; }
    bool isGiven() const { return isGiven_; }
    void setIsGiven(bool v) { isGiven_ = v; }
    bool isVIP() const { return isVIP_; }
    void setIsVIP(bool v) { isVIP_ = v; }

    // Whether the text is exactly one of the five mode names.
    static bool isScaleMode(std::string_view mode);
    // The thumbnail of a w x h picture: the longest side at most SMALL_SIZE, never enlarged, on
    // opaque white, drawn with smoothing. Null when a side would come to 0 pixels.
    static platform::BitmapDataPtr makeThumbnail(const platform::BitmapDataPtr& picture);
    // The picture itself when no side exceeds kMaxPictureSide, else a copy scaled down (aspect
    // kept, drawn with smoothing) until the longer side is kMaxPictureSide.
    static platform::BitmapDataPtr fitToMaxSide(platform::BitmapDataPtr picture);
    // A curtain over the picture (fitted to kMaxPictureSide) and its thumbnail, with the
    // defaults; null for no picture or one too narrow for a thumbnail.
    static std::shared_ptr<CurtainImage> fromPicture(platform::BitmapDataPtr picture);

private:
    void fire(const char* type);

    platform::BitmapDataPtr large_;
    platform::BitmapDataPtr small_;
    Text scaleMode_{SCALE_MODE_ZOOM};
    double x_ = 0;
    double y_ = 0;
    bool removable_ = false;
    bool isGiven_ = false;
    bool isVIP_ = false;
};

using CurtainImagePtr = std::shared_ptr<CurtainImage>;

// A bubbling event of the curtain views and the editor: what the photo area shows has changed
// (a curtain dragged, a scale mode about to change), so the booth window draws its next photo anew.
inline constexpr const char* PICTURE_CHANGED = "snapshotPictureChanged";

// The rows of the chooser lists: a curtain row {type, img} or an add row {add, type}; type is
// "bkg" for a background, "frg" for a foreground.
namespace rows {
inline constexpr const char* BKG = "bkg";
inline constexpr const char* FRG = "frg";
Value curtain(const Text& type, const CurtainImagePtr& img);
// The curtain of a row; null for an add row or anything else.
CurtainImagePtr curtainOf(const Value& row);
Text typeOf(const Value& row);
}  // namespace rows

}  // namespace kalvo::snapshot
