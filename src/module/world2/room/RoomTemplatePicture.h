#pragma once

#include <functional>
#include <memory>

#include "platform/value/Object.h"

namespace kalvo::platform {
class BitmapData;
class URLLoader;
}  // namespace kalvo::platform

namespace kalvo {

class ResourceRefImpl;

// Loads a room template's stored picture (a repository file such as
// "resource:/RoomTemplates/Preview/<sku>") and decodes it; the picture a room is saved with when
// its view cannot be drawn. `done` gets the picture, or null when it cannot be had.
class RoomTemplatePicture : public Object {
public:
    using Done = std::function<void(std::shared_ptr<platform::BitmapData>)>;
    static void load(Text uri, Done done);

    RoomTemplatePicture(Text uri, Done done);
    ~RoomTemplatePicture() override;

private:
    void start();
    void finish(std::shared_ptr<platform::BitmapData> picture);

    Text uri_;
    Done done_;
    std::shared_ptr<RoomTemplatePicture> self_;
    std::shared_ptr<ResourceRefImpl> ref_;
    std::shared_ptr<platform::URLLoader> loader_;
};

}  // namespace kalvo
