#pragma once

#include <memory>
#include <vector>

#include "platform/display/BitmapData.h"

namespace kalvo {

// Square pictures of a picture: the centre square of its shorter side, scaled smoothly (each
// target pixel the average of the source pixels it covers) to each edge length asked for.
class ImageCropper {
public:
    ImageCropper() = delete;

    // One square per edge length, in the same order; none for an empty picture or a length
    // below 1.
    static std::vector<std::shared_ptr<BitmapData>> cropImageToSquares(const BitmapData& picture,
                                                                       const std::vector<int>& sizes);
};

}  // namespace kalvo
