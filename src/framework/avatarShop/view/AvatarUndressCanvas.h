#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/controller/ScaledPopUpManager.h"

namespace kalvo {

class UndressTileList;
namespace platform {
class Button;
class Image;
class Label;
class Tween;
}  // namespace platform

// The undress panel over the avatar or the pet shop: what the model wears, one tile per product,
// in a grid three tiles high and at least three wide. It fades in when it reaches the stage and
// out on its close button or a click beside the panel, then tells "close".
class AvatarUndressCanvas : public platform::Canvas, public IMobileFullscreenContainer {
public:
    static constexpr unsigned TILE_SIZE = 75;
    static constexpr unsigned TILES_HORIZONTAL_MIN = 3;
    static constexpr unsigned TILES_VERTICAL = 3;
    static constexpr double FADE_SECONDS = 0.4;
    static constexpr const char* CLOSE = "close";

    AvatarUndressCanvas();
    ~AvatarUndressCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& inventoryData() const { return inventoryData_; }
    // Sizes the grid to the items: columns = ceil(n / 3), at least 3.
    void setInventoryData(std::shared_ptr<ArrayCollection> items);
    double tileListWidth() const { return tileListWidth_; }
    const std::shared_ptr<UndressTileList>& tileList() const { return tileList_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    // The box holding title, close button, picture and grid.
    const std::shared_ptr<platform::Canvas>& panelBox() const { return panel_; }

    // The full-screen sizes mean nothing here; only the orientation is kept.
    bool portrait() const override { return portrait_; }
    void setPortrait(bool v) override;
    double fullscreenWidth() const override { return 0; }
    void setFullscreenWidth(double) override {}
    double fullscreenHeight() const override { return 0; }
    void setFullscreenHeight(double) override {}
    double originalWidth() const override { return 0; }
    double originalHeight() const override { return 0; }
    bool widthIsFixed() const override { return false; }

    // Fades out, then tells "close".
    void fadeOut();

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void fadeIn();
    void fadeTo(double alpha, std::function<void()> done);

    std::shared_ptr<ArrayCollection> inventoryData_ = std::make_shared<ArrayCollection>();
    double tileListWidth_ = TILE_SIZE * TILES_HORIZONTAL_MIN;
    bool portrait_ = false;
    std::shared_ptr<platform::Canvas> panel_, header_, body_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<UndressTileList> tileList_;
    std::shared_ptr<platform::Tween> fade_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
