#pragma once

#include <memory>

#include "uikit/view/images/Preloader.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

// A toolbar entry that can show a loading wheel over its picture while what it opens is
// still loading.
class AvatarShopToolbarItem : public ToolbarItem {
public:
    static constexpr double LOADER_SIZE = 20;

    AvatarShopToolbarItem() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Adds a 20 x 20 wheel centred on the entry; nothing when one is shown.
    void showLoader();
    // Takes the wheel off again; nothing when none is shown.
    void hideLoader();
    // The wheel shown now, or null.
    const std::shared_ptr<Preloader>& loader() const { return loader_; }

private:
    std::shared_ptr<Preloader> loader_;
};

}  // namespace kalvo
