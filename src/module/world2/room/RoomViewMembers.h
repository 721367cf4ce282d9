#pragma once

#include <memory>
#include <string_view>

namespace kalvo {

namespace platform {
class BitmapData;
class ByteArray;
}  // namespace platform

// The pictures the room view member ("Mediator" of a room context) takes of its room: an area of
// width x height room pixels, centred on the own avatar (on the room's centre without one) and
// kept inside the room, drawn at the scale on the background colour 0x557799.
class IRoomSnapShots {
public:
    static constexpr std::string_view MEDIATOR_NAME = "Mediator";
    static constexpr double THUMB_SCALE = 0.45;
    static constexpr int THUMB_WIDTH = 619;
    static constexpr int THUMB_HEIGHT = 400;
    static constexpr int JPEG_QUALITY = 50;

    virtual ~IRoomSnapShots() = default;
    // floor(width * scale) by floor(height * scale) pixels; null when the view cannot be drawn.
    virtual std::shared_ptr<platform::BitmapData> takeSnapShot(double scale = THUMB_SCALE, int width = THUMB_WIDTH,
                                                               int height = THUMB_HEIGHT) = 0;
    // That picture as a JPEG of quality 50; null when the view cannot be drawn.
    virtual std::shared_ptr<platform::ByteArray> takeSnapShotJPG(double scale = THUMB_SCALE, int width = THUMB_WIDTH,
                                                                 int height = THUMB_HEIGHT) = 0;
};

// The room editor member ("RoomEditorMediator" of a room context): its trash bin.
class IRoomEditorTrash {
public:
    static constexpr std::string_view MEDIATOR_NAME = "RoomEditorMediator";
    virtual ~IRoomEditorTrash() = default;
    // Empties the editor's trash list and shows the bin as not full.
    virtual void removeAllTrashItems() = 0;
};

}  // namespace kalvo
