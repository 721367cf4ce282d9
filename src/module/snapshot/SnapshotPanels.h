#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo::platform {
class UIComponent;
}

namespace kalvo::snapshot {

class SnapshotWindow;

// What the picture panel of the window answers: the picture area shows something else now, so a
// picture drawn earlier is stale.
class IPicturePanel {
public:
    virtual ~IPicturePanel() = default;
    virtual void changed() = 0;
};

// The curtain views, the curtain chooser and the picture panel of the booth window. The module
// installs one for the runtime; without one the window shows no curtain pictures and offers
// neither the curtain chooser nor the picture panel.
class ISnapshotPanels {
public:
    virtual ~ISnapshotPanels() = default;
    // The view of a curtain picture (entry field `img`) in the background or foreground layer.
    virtual std::shared_ptr<platform::UIComponent> makeCurtainView(const Value& img, SnapshotWindow& window) = 0;
    // Whether a view made by makeCurtainView shows that picture.
    virtual bool showsPicture(const platform::UIComponent& view, const Value& img) const = 0;
    // The panel of the state "changeBkg"; it reads the window's bkgColor, backgrounds and
    // foregrounds and raises "colorSelected", "addbkg", "addfrg", "removebkg", "removefrg", "back".
    virtual std::shared_ptr<platform::UIComponent> makeCurtainChooser(SnapshotWindow& window) = 0;
    // The panel of the state "takePicture" (an IPicturePanel); it raises "back" and "minimize".
    virtual std::shared_ptr<platform::UIComponent> makePicturePanel(SnapshotWindow& window) = 0;

    // The panels of the current runtime (null: none installed).
    static const std::shared_ptr<ISnapshotPanels>& installed();
    static void install(std::shared_ptr<ISnapshotPanels> panels);
};

}  // namespace kalvo::snapshot
