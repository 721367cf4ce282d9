#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarContestService;
class LazyImage;
class PastContestsItemRenderer;
class PastContestsPageableData;

// The page of past contests: one item per finished contest of the paged list's current page,
// three to a row. Put on the stage without a paged list, it makes one (which loads the first
// page at once); the window drops it on leaving, so the next visit starts on the first page.
class PastStylesContestTile : public platform::UIComponent {
public:
    static constexpr double WIDTH = 700;
    static constexpr double HEIGHT = 330;
    static constexpr int COLUMNS = 3;

    PastStylesContestTile();
    ~PastStylesContestTile() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PastContestsPageableData>& tilePageableData() const { return pages_; }
    void setTilePageableData(std::shared_ptr<PastContestsPageableData> pages);
    // Rebuilds the items from the current page.
    void handleDataChange();
    const std::vector<std::shared_ptr<PastContestsItemRenderer>>& items() const { return items_; }
    // The service a new paged list asks; null: the remote-call manager's.
    void setService(std::shared_ptr<AvatarContestService> service) { service_ = std::move(service); }

protected:
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void addedToStage();

    std::shared_ptr<PastContestsPageableData> pages_;
    std::shared_ptr<AvatarContestService> service_;
    std::vector<std::shared_ptr<PastContestsItemRenderer>> items_;
    Subscription pageChanges_;
    Subscription stageListener_;
};

// The past contests view: the tile with a backward arrow at its left and a forward arrow at its
// right.
class PastContestsDisplay : public platform::UIComponent {
public:
    static constexpr double ARROW_SIZE = 24;

    PastContestsDisplay();
    ~PastContestsDisplay() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PastStylesContestTile>& pastStylesContestTile() const { return tile_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<PastStylesContestTile> tile_;
    std::shared_ptr<LazyImage> backward_;
    std::shared_ptr<LazyImage> forward_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
