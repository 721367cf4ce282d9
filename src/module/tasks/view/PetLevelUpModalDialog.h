#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/IFlexDisplayObject.h"
#include "platform/util/Subscription.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

// Tells that an own pet has reached a new level. Its OK button hands it to the close action of
// whoever showed it, which takes it off the GUI manager's modal stack: nobody else waits for it.
class PetLevelUpModalDialog : public StandardDialog {
public:
    PetLevelUpModalDialog(int32_t level, int32_t levelUpAmount, Text petProfileId, Text petClass);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t level() const { return level_; }
    // How many levels the pet rose.
    int32_t levelUpAmount() const { return levelUpAmount_; }
    const Text& petProfileId() const { return petProfileId_; }
    const Text& petClass() const { return petClass_; }

    void close();
    using CloseAction = std::function<void(const std::shared_ptr<platform::IFlexDisplayObject>&)>;
    void setOnClose(CloseAction close) { onClose_ = std::move(close); }

private:
    int32_t level_;
    int32_t levelUpAmount_;
    Text petProfileId_;
    Text petClass_;
    Subscription clicked_;
    CloseAction onClose_;
};

}  // namespace kalvo
