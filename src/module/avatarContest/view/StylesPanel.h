#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarContestEntry;
class AvatarStyleRenderer;
class AvatarStyleVoteTeaser;
class Votes;
namespace platform {
class ArrayCollection;
class Shape;
}  // namespace platform

// The voting carousel: the entry to vote on now stands large in the middle, the next one small
// on the left, the one just voted on small on the right with its votes and its try-on box. A vote
// moves the figures one place to the right along a curved path and the next entry walks in from
// outside on the left. It follows the list of entries to vote on (item 0 next, item 1 now): a new
// list rebuilds it, an entry added at position 0 walks in; other changes of the list show nothing.
class StylesPanel : public platform::UIComponent {
public:
    static constexpr double WIDTH = 760;
    static constexpr double HEIGHT = 460;
    struct Place {
        double x, y, width, height;
    };
    static constexpr Place LEFT{100, 290, 50, 150};
    static constexpr Place MIDDLE{380, 365, 100, 300};
    static constexpr Place RIGHT{660, 290, 50, 150};
    static constexpr Place ENTERING{-100, 290, 50, 150};
    static constexpr double HINT_X = 470;
    static constexpr double HINT_Y = 0;
    static constexpr double MOVE_SECONDS = 1;
    static constexpr double RESIZE_SECONDS = 0.7;
    static constexpr double GROW_DELAY_SECONDS = 0.2;
    static constexpr double LEAVE_DISTANCE = 200;
    static constexpr const char* VOTING_ANIMATION_RUNNING = "isVotingAnimationRunning";

    StylesPanel();
    ~StylesPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ArrayCollection>& styles() const { return styles_; }
    void setStyles(std::shared_ptr<platform::ArrayCollection> styles);

    // The middle figure has been voted on: the vote movement starts.
    void styleVoted();
    // The middle figure's entry; none while a movement runs or no figure stands in the middle.
    std::shared_ptr<AvatarContestEntry> getCurrentStyleToVote() const;
    // The results of the vote on the right figure (ignored without one).
    void displayVoteResults(std::shared_ptr<Votes> votes);
    // Brings the next entry in (an empty one leaves the left place empty); only while the middle
    // is empty and a left figure can move there.
    void addNextStyleToVote(std::shared_ptr<AvatarContestEntry> entry);
    bool isVotingAnimationRunning() const { return votingAnimationRunning_; }

    // --- what the carousel shows
    const std::shared_ptr<AvatarStyleRenderer>& nextStyleToVote() const { return left_; }
    const std::shared_ptr<AvatarStyleRenderer>& styleToVote() const { return middle_; }
    const std::shared_ptr<AvatarStyleRenderer>& votedStyle() const { return right_; }
    const std::shared_ptr<AvatarStyleRenderer>& oldVotedStyle() const { return leaving_; }
    const std::vector<std::shared_ptr<AvatarStyleRenderer>>& stylesToRemove() const { return stylesToRemove_; }
    // The "VOTE NOW!" hint, once made; shown while it is a child of the carousel.
    const std::shared_ptr<AvatarStyleVoteTeaser>& teaser() const { return teaser_; }
    bool teaserShown() const;

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void collectionChanged(platform::Event& e);
    void rebuild();
    void votedMovementEnded(const AvatarStyleRenderer* figure);
    void setVotingAnimationRunning(bool on);
    void showTeaser();
    void hideTeaser();
    void addFigure(const std::shared_ptr<AvatarStyleRenderer>& figure);
    void takeOut(const std::shared_ptr<AvatarStyleRenderer>& figure);
    static std::shared_ptr<AvatarStyleRenderer> makeFigure(const std::shared_ptr<AvatarContestEntry>& entry);
    static void place(AvatarStyleRenderer& figure, const Place& p);

    std::shared_ptr<platform::ArrayCollection> styles_;
    Subscription following_;
    bool rebuildPending_ = false;
    bool votingAnimationRunning_ = false;
    std::shared_ptr<AvatarStyleRenderer> left_, middle_, right_, leaving_;
    // The figure last sent to the middle, whose movement a rebuild stops.
    std::shared_ptr<AvatarStyleRenderer> lastMiddle_;
    bool leftMoving_ = false, middleMoving_ = false, rightMoving_ = false;
    std::vector<std::shared_ptr<AvatarStyleRenderer>> stylesToRemove_;
    std::shared_ptr<AvatarStyleVoteTeaser> teaser_;
    std::shared_ptr<platform::UIComponent> layer_;
    std::shared_ptr<platform::Shape> mask_;
};

}  // namespace kalvo
