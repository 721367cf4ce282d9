#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class LazyImage;
class PatchedText;
namespace platform {
class Label;
}

// A clickable teaser box: a headline, a text and, where the locale bundle has one, a picture,
// read from `resourceBundleName` under "teaser_" + `resourceName` + "_Headline", "_Text" and
// "_Image", again whenever the locale changes. `headerSize` is the headline's font size. A click
// anywhere on it is the box's own click.
class TeaserPanel : public platform::Canvas {
public:
    static constexpr double DEFAULT_HEADER_SIZE = 12;

    TeaserPanel();
    ~TeaserPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resourceBundleName() const { return bundle_; }
    void setResourceBundleName(const Text& bundle);
    const Text& resourceName() const { return resourceName_; }
    void setResourceName(const Text& name);
    double headerSize() const { return headerSize_; }
    void setHeaderSize(double size);

    // The shown parts; the picture is hidden while the bundle has none.
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }
    const std::shared_ptr<PatchedText>& text() const { return text_; }
    const std::shared_ptr<LazyImage>& image() const { return image_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Text key(const char* part) const;

    Text bundle_;
    Text resourceName_;
    double headerSize_ = DEFAULT_HEADER_SIZE;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<PatchedText> text_;
    std::shared_ptr<LazyImage> image_;
    Subscription localeChanges_;
};

using TeaserPanelPtr = std::shared_ptr<TeaserPanel>;

}  // namespace kalvo
