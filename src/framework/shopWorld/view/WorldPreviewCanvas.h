#pragma once

#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// The panel of the world shop preview: the product's name, a dotted rule, and below them the
// area (main) that holds the current preview component.
class WorldPreviewCanvas : public platform::VBox {
public:
    static constexpr double HEADER_HEIGHT = 24;
    static constexpr double SEPARATOR_HEIGHT = 5;

    WorldPreviewCanvas();
    ~WorldPreviewCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& productName() const { return productName_; }
    void setProductName(Text name);
    const std::shared_ptr<platform::Label>& productNameField() const { return productNameField_; }
    const std::shared_ptr<platform::Canvas>& main() const { return main_; }

protected:
    void createChildren() override;

private:
    Text productName_{""};
    std::shared_ptr<platform::Label> productNameField_;
    std::shared_ptr<platform::Canvas> main_;
};

}  // namespace kalvo
