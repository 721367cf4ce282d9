#pragma once

#include <memory>

#include "uikit/view/controls/AdvertisementComponent.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

// The content area of a game window with an advert banner beside its content: below it, or, on
// a landscape screen (feature "landscape") when supportsLandscape is set, to its right. Children
// added are content; the banner lives in the chrome and the content keeps the rest. hideBanners
// gives the content the whole area; discard releases the banner for good (the window's dispose).
class CanvasSurroundedByAdverts : public uikit::Canvas {
public:
    // A leaderboard below the content, a skyscraper beside it.
    static constexpr double BANNER_HEIGHT = 90;
    static constexpr double BANNER_WIDTH = 160;

    CanvasSurroundedByAdverts();
    ~CanvasSurroundedByAdverts() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool supportsLandscape() const { return supportsLandscape_; }
    void setSupportsLandscape(bool v);
    bool hideBanners() const { return hideBanners_; }
    void setHideBanners(bool v);
    // Removes the banner and stops it; afterwards the content has the whole area.
    void discard();

    // The banner, null once discarded.
    const AdvertisementComponentPtr& banner() const { return banner_; }
    // Whether the banner stands beside the content now (else below it).
    bool bannerBeside() const;

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    bool bannerShown() const { return banner_ && !hideBanners_; }

    bool supportsLandscape_ = true;
    bool hideBanners_ = false;
    AdvertisementComponentPtr banner_;
};

}  // namespace kalvo
