#pragma once

#include <memory>

#include "uikit/view/controls/Canvas.h"

namespace kalvo {

class World2PetAvatarImplImpl;
namespace platform {
class Label;
}

// The menu over a pet in the edit mode of an own room: a small box with the pet's name. The
// pointer entering and leaving it arrive as the framework's roll-over and roll-out, by which its
// owner keeps it open while the pointer is on it.
class PetContextMenu : public uikit::Canvas {
public:
    static constexpr double HEIGHT = 22;

    PetContextMenu();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<World2PetAvatarImplImpl>& pet() const { return pet_; }
    void setPet(std::shared_ptr<World2PetAvatarImplImpl> pet);
    const std::shared_ptr<platform::Label>& label() const { return label_; }
    void dispose();

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Text petName() const;

    std::shared_ptr<World2PetAvatarImplImpl> pet_;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
