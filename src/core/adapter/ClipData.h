#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/geom/Rectangle.h"

namespace kalvo {

struct ClipData;

// One display object of a clip, made once and shown on the frames that list it.
struct ClipItem {
    Text name;  // the instance name that target paths reach
    double x = 0;
    double y = 0;
    // What it shows: a picture, else a nested timeline, else a filled box (a shape).
    std::shared_ptr<BitmapData> picture;
    std::shared_ptr<const ClipData> timeline;
    Rectangle box;
    uint32_t fill = 0xFF000000;  // ARGB of the box
};

// A content clip as data: its root class (the behaviour type, empty for none), its frames with
// their labels, and the display objects each frame shows. Nothing in it is code.
struct ClipData {
    Text className;
    int totalFrames = 1;
    std::vector<FrameLabel> labels;
    std::vector<ClipItem> items;
    // Frame number (from 1) to the items it shows, bottom first. With no frames listed, every
    // item is shown on every frame.
    std::map<int, std::vector<std::size_t>> frames;
};

}  // namespace kalvo
