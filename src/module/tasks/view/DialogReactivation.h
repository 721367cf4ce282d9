#pragma once

#include <optional>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// Welcomes a returning user with the rewards claimed at login: one row per reward, its picture
// and its text. Its OK button raises "close"; whoever showed it removes it.
class DialogReactivation : public StandardDialog {
public:
    static constexpr const char* CLOSE = "close";
    // The picture size of a reward that brings none.
    static constexpr double PICTURE_SIZE = 50;

    DialogReactivation();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // One entry per reward, in the order given.
    std::vector<Text> pics;
    // The place of a reward's picture, per reward (none for a plain one); no list when no product
    // was looked up.
    std::optional<std::vector<std::optional<platform::Rectangle>>> dimensions;
    std::vector<Text> rewardTexts;

    // The row of each reward once made.
    const std::shared_ptr<VBox>& rewardRows() const { return rows_; }

    void close();

protected:
    void addCopy() override;

private:
    std::shared_ptr<VBox> rows_;
    Subscription clicked_;
};

}  // namespace kalvo
