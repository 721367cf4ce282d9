#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class ArrayCollection;
}
using platform::ArrayCollection;
class IUserScoreHost;
class PagePointer;
class TileListWithoutIndicator;
class UserScore;

// The score strip of a skill game: one page of five tiles between a back and a forward arrow.
// Setting a list sorts that very collection (score, then profile id, both highest first), so
// every holder of it sees the order; pages begin at multiples of five.
class UserScoreList : public platform::UIComponent {
public:
    static constexpr int PAGE_ITEMS = 5;

    // The host is handed to every tile and tells the own user.
    explicit UserScoreList(std::weak_ptr<IUserScoreHost> host = {});
    ~UserScoreList() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Whether a comes before b: score, then profile id, both highest first (a strict weak order).
    static bool before(const UserScore& a, const UserScore& b);
    // Sorts the collection in place in that order; entries that are no scores go last, in order.
    static void sortEntries(ArrayCollection& entries);

    const std::shared_ptr<ArrayCollection>& dataProvider() const { return dataProvider_; }
    void setDataProvider(std::shared_ptr<ArrayCollection> entries);
    // Shows the page holding the signed-on user's entry; nothing without one.
    void scrollToOwnUser();
    void pageBack();
    void pageForward();

    // The index of the first entry shown.
    int first() const { return first_; }
    const std::shared_ptr<PagePointer>& back() const { return back_; }
    const std::shared_ptr<PagePointer>& forward() const { return forward_; }
    const std::shared_ptr<TileListWithoutIndicator>& tileList() const { return tileList_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    int count() const;
    void scrollTo(int index);
    void updateArrows();

    std::weak_ptr<IUserScoreHost> host_;
    std::shared_ptr<ArrayCollection> dataProvider_;
    std::shared_ptr<PagePointer> back_;
    std::shared_ptr<PagePointer> forward_;
    std::shared_ptr<TileListWithoutIndicator> tileList_;
    int first_ = 0;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
