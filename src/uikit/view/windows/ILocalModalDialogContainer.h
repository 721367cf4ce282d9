#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/value/Text.h"

namespace kalvo {

// A container that shows modal dialogs above its own content only, so the rest of the screen
// stays usable.
class ILocalModalDialogContainer {
public:
    static constexpr const char* DEFAULT_DIALOG_STYLE = "blackBackgroundWithAlphaDialog";

    virtual ~ILocalModalDialogContainer() = default;
    virtual void addWindowLocalModalDialog(const DisplayObjectPtr& dialog,
                                           const Text& styleName = Text(DEFAULT_DIALOG_STYLE)) = 0;
    virtual void removeWindowLocalModalDialog(const DisplayObjectPtr& dialog) = 0;
};

}  // namespace kalvo
