#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarContestEntry;
class AvatarStyleTryOnBox;
class AvatarStyleVoteResultBox;
class Votes;
namespace platform {
class BitmapData;
class Loader;
class Sprite;
}  // namespace platform

// One figure of the voting carousel: an entry's preview picture standing with its feet on the
// figure's origin (the picture spans x from -width/2 to width/2 and y from -height to 0), and
// above it the try-on box and the vote result box when asked for. While no preview is loaded it
// shows the contest's default figure; a preview this device may not show is replaced by the
// template of the entrant's sex, in grey.
class AvatarStyleRenderer : public platform::UIComponent {
public:
    static constexpr double WIDTH = 100;
    static constexpr double HEIGHT = 300;
    static constexpr double TRY_ON_GAP = 75;
    static constexpr double RESULT_GAP = 10;
    static constexpr double BOX_FADE_SECONDS = 0.5;

    AvatarStyleRenderer();
    ~AvatarStyleRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarContestEntry>& style() const { return style_; }
    void setStyle(std::shared_ptr<AvatarContestEntry> entry);
    const std::shared_ptr<Votes>& votes() const { return votes_; }
    void setVotes(std::shared_ptr<Votes> votes);

    // Each takes effect at the next property pass.
    void displayTryOnBox();
    void hideTryOnBox();
    void displayVoteResults();
    void hideVoteResults();

    // --- what the figure shows
    // The boxes, once made; shown while they are children of the figure.
    bool tryOnBoxShown() const;
    bool voteResultsShown() const;
    // The loaded preview; null while the default figure shows.
    const std::shared_ptr<platform::BitmapData>& preview() const { return preview_; }
    // The picture is shown grey and lighter (a replacement for this device).
    bool greyedOut() const { return grey_; }
    const std::shared_ptr<platform::Loader>& previewLoader() const { return loader_; }
    const std::shared_ptr<platform::Sprite>& picture() const { return picture_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void loadPreview();
    void loadReplacement();
    void detachLoad();
    void watch(const std::shared_ptr<platform::Loader>& loader);
    void drawPicture(double w, double h);
    template <class Box>
    void showBox(const std::shared_ptr<Box>& box);

    std::shared_ptr<AvatarContestEntry> style_;
    std::shared_ptr<Votes> votes_;
    bool styleChanged_ = false;
    bool votesChanged_ = false;
    bool showTryOn_ = false, hideTryOn_ = false, showResults_ = false, hideResults_ = false;
    bool grey_ = false;
    std::shared_ptr<platform::BitmapData> preview_;
    std::shared_ptr<platform::Loader> loader_;
    std::shared_ptr<platform::Sprite> picture_;
    std::shared_ptr<AvatarStyleTryOnBox> tryOnBox_;
    std::shared_ptr<AvatarStyleVoteResultBox> resultBox_;
    uint64_t loadRound_ = 0;
    std::vector<Subscription> loadListeners_;
};

}  // namespace kalvo
