#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {
namespace platform {
class Shape;
}

// An arrow of the score strip, 10 x 18: the normal picture, or the hover one while the pointer
// is over it. A back arrow is the same arrow mirrored. A disabled arrow is drawn at opacity 0.3,
// shows the normal picture and takes no mouse.
class PagePointer : public platform::UIComponent {
public:
    static constexpr double WIDTH = 10;
    static constexpr double HEIGHT = 18;
    static constexpr double DISABLED_ALPHA = 0.3;

    PagePointer();
    ~PagePointer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isBackward() const { return isBackward_; }
    void setIsBackward(bool v);
    bool hasMouseOver() const { return hasMouseOver_; }
    void setHasMouseOver(bool v);
    // Takes effect at the next update pass, and only when it changes.
    void setEnabled(bool v) override;

    // What tests look at: which picture shows.
    bool showsHover() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    std::shared_ptr<platform::Shape> normal_;
    std::shared_ptr<platform::Shape> hover_;
    bool isBackward_ = false;
    bool hasMouseOver_ = false;
    bool appliedEnabled_ = true;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
