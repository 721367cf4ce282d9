#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/value/Value.h"

namespace kalvo {

// The face of the shops' preview canvas that their preview mediators use.
class IAvatarPreviewCanvas {
public:
    virtual ~IAvatarPreviewCanvas() = default;
    virtual bool avatarIsRendering() const = 0;
    virtual void setAvatarIsRendering(bool value) = 0;
    virtual const Value& previewThumb() const = 0;
    virtual void setPreviewThumb(Value source) = 0;
    virtual const DisplayObjectPtr& avatarPreview() const = 0;
    virtual void setAvatarPreview(DisplayObjectPtr view) = 0;
    // The name over the model, whether the user may edit it, and whether the gender button shows.
    virtual const Text& avatarName() const = 0;
    virtual void setAvatarName(Text name) = 0;
    virtual bool isNameEditable() const = 0;
    virtual void setIsNameEditable(bool value) = 0;
    virtual void setDisplayGenderChangeButton(bool value) = 0;
};

}  // namespace kalvo
