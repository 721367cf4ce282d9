#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"

namespace kalvo::groups {

// A message over the whole screen: a centred box 350 pixels wide (at least 175 high) with a
// blue-grey gradient and rounded corners, an icon at the top, a localised text (plain: values
// such as names are never markup) and a row of 120-pixel buttons at the bottom. The text is the
// bundle's text of `resource` with `resourceValues` filled in.
class GroupMessageBox : public platform::UIComponent {
public:
    static constexpr double BOX_WIDTH = 350;
    static constexpr double BOX_MIN_HEIGHT = 175;
    static constexpr double TEXT_WIDTH = 330;
    static constexpr double BUTTON_WIDTH = 120;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resource() const { return resource_; }
    void setResource(const Text& key);
    const Text& bundle() const { return bundle_; }
    void setBundle(const Text& bundle);
    const Value& imageSource() const { return imageSource_; }
    void setImageSource(const Value& source);
    const std::vector<Text>& resourceValues() const { return resourceValues_; }
    void setResourceValues(std::vector<Text> values);

    // The text as shown.
    Text text() const;
    const std::shared_ptr<platform::TextControl>& textField() const { return text_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }

protected:
    explicit GroupMessageBox(double backdropAlpha);
    void createChildren() override;
    void commitProperties() override;
    // The whole screen (the box alone off the stage).
    void measure() override;
    void updateDisplayList(double w, double h) override;
    // The buttons of the bottom row, left to right.
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::vector<Subscription> listening_;

private:
    Text resource_{""};
    Text bundle_{"groups"};
    Value imageSource_;
    std::vector<Text> resourceValues_;
    double backdropAlpha_;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<platform::TextControl> text_;
};

}  // namespace kalvo::groups
