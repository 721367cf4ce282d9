#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarContestEntry;
class LazyImage;
class LazyQueuedImageBW;
class SmallProfilePreview;
class BackgroundContainer;
namespace platform {
class Image;
class Label;
}  // namespace platform
namespace uikit {
class Button;
class LinkLabel;
}  // namespace uikit

// One place of a contest's top twelve: the medal with the place on it, the entrant's small
// picture and name (a link to the profile), the style's picture (black and white when this
// device may not show it) and the button to try the outfit on.
class TopTwelveStyle : public platform::UIComponent {
public:
    static constexpr double WIDTH = 173;
    static constexpr double HEIGHT = 300;
    static constexpr double LESS_IS_MORE_SCALE = 1.15;

    TopTwelveStyle();
    ~TopTwelveStyle() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarContestEntry>& avatarContestEntry() const { return entry_; }
    void setAvatarContestEntry(std::shared_ptr<AvatarContestEntry> entry);
    int32_t placeReached() const { return placeReached_; }
    void setPlaceReached(int32_t place);
    const Text& winnerNickname() const { return winnerNickname_; }
    void setWinnerNickname(Text name);

    // The medal's picture class for a place.
    static const char* medalFor(int32_t place);

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyEntrant();

    std::shared_ptr<AvatarContestEntry> entry_;
    int32_t placeReached_ = 0;
    Text winnerNickname_;
    bool entryChanged_ = false, placeChanged_ = false, nameChanged_ = false;
    uint64_t entrantRound_ = 0;
    std::shared_ptr<platform::Image> medal_;
    std::shared_ptr<platform::Label> placeLabel_;
    std::shared_ptr<BackgroundContainer> box_;
    std::shared_ptr<SmallProfilePreview> preview_;
    std::shared_ptr<uikit::LinkLabel> name_;
    std::shared_ptr<LazyQueuedImageBW> picture_;
    std::shared_ptr<uikit::Button> button_;
    std::vector<Subscription> listeners_;
};

// A finished contest's top styles, four places a page with arrows back and forward.
class TopTwelveDisplay : public platform::UIComponent {
public:
    using Entries = std::vector<std::shared_ptr<AvatarContestEntry>>;
    static constexpr int32_t SLOTS = 4;
    static constexpr std::array<double, 4> SLOT_X{33, 206, 379, 552};
    static constexpr double ARROW_SIZE = 24;
    static constexpr double FORWARD_X = 720;
    static constexpr double ARROW_Y = 150;

    TopTwelveDisplay();
    ~TopTwelveDisplay() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The entries in the order of their places; a new list goes back to page 0.
    const std::shared_ptr<Entries>& bestOfContestData() const { return data_; }
    void setBestOfContestData(std::shared_ptr<Entries> data);
    int32_t currentPage() const { return currentPage_; }

    void pageForward();
    void pageBackward();

    const std::array<std::shared_ptr<TopTwelveStyle>, 4>& slots() const { return slots_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void fillSlots();
    double length() const;

    std::shared_ptr<Entries> data_;
    int32_t currentPage_ = 0;
    bool fillPending_ = false;
    std::array<std::shared_ptr<TopTwelveStyle>, 4> slots_;
    std::shared_ptr<LazyImage> backward_;
    std::shared_ptr<LazyImage> forward_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
