#pragma once

namespace kalvo {

// What an image of the image cache asks of the component that holds it (the UI kit's image
// controls implement it); a plain display object parent is left alone.
class IImageHost {
public:
    virtual ~IImageHost() = default;
    // A queued image control says whether it shows the loading placeholder.
    virtual bool isQueuedImage() const { return false; }
    virtual bool showLoader() const { return true; }
    virtual void invalidateProperties() = 0;
    virtual void invalidateSize() = 0;
    virtual void invalidateDisplayList() = 0;
};

}  // namespace kalvo
