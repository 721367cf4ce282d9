#pragma once

#include "module/guimanager/view/MovingWithParentsCanvas.h"

namespace kalvo {

// A small pop-up that stays beside its owner: "above" centres it over the owner, its bottom on
// the owner's top edge moved down by the style "offsetY"; "topLeft" puts it left of the owner
// with the top edges aligned, moved by "offsetX" and "offsetY". Placed only for an owner that is
// a component. When its owner leaves the stage it fades out and stays, transparent, until its
// content takes it away.
class MoveablePopUp : public MovingWithParentsCanvas {
public:
    MoveablePopUp(const std::shared_ptr<BubbleManager>& manager, bool onlyVisibleContainer = false,
                  Text position = Text("above"));
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& position() const { return position_; }
    void styleChanged(const Text& name) override;

protected:
    void placeBubble() override;

private:
    Text position_;
};

}  // namespace kalvo
