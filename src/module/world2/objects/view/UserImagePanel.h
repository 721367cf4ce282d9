#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Canvas.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

// The window that shows a picture frame's picture at its own size. Its close button raises the
// window's "close"; the frame's view removes it and reuses it for the next click.
class UserImagePanel : public KalvoWindow {
public:
    static constexpr double kMargin = 10;

    UserImagePanel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Empties the image area.
    void clearUserImage();
    // Shows picture in the image area and sizes the window around it.
    void addUserImage(const std::shared_ptr<platform::UIComponent>& picture);
    // The picture shown, or null.
    std::shared_ptr<platform::UIComponent> userImage() const;

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Canvas> imageArea_;
    std::shared_ptr<platform::UIComponent> pending_;  // given before the children existed
};

}  // namespace kalvo
