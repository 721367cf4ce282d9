#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo::rockPaperScissors {

// One move to choose: its picture in a 65 x 65 rounded box inside a 100 x 100 area, its label
// under it. The picture is drawn at 0.75 of its size, at full size under the pointer and while
// the move is chosen; once a move is chosen the others are half transparent and a click on any
// button chooses nothing more in that round. A click raises "moveChoosen" with `moveType`.
class MoveButton : public platform::Canvas {
public:
    static constexpr double SIZE = 100;
    static constexpr double BOX = 65;
    static constexpr double SMALL = 0.75;

    MoveButton(uint32_t moveType, const Text& resourceName);
    ~MoveButton() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    uint32_t moveType() const { return moveType_; }
    const Text& resourceName() const { return resourceName_; }
    bool isSelected() const { return isSelected_; }
    void setIsSelected(bool v);
    bool somethingSelected() const { return somethingSelected_; }
    void setSomethingSelected(bool v);
    const std::shared_ptr<platform::DisplayObject>& theImage() const { return image_; }
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    double imageScale() const;
    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void setOver(bool over);
    void applyLook();
    void onClick();

    uint32_t moveType_;
    Text resourceName_;
    bool isSelected_ = false;
    bool somethingSelected_ = false;
    bool over_ = false;
    std::shared_ptr<platform::Canvas> box_;
    std::shared_ptr<platform::DisplayObject> image_;
    std::shared_ptr<platform::Label> label_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::rockPaperScissors
