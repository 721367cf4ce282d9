#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/PendingTable.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IHelpDeltaChangeListener;

// The member "HelpObjectController" of "com.kalvo.world2::HLOManager": the latest help delta of
// each object of the current room. Without force a stored delta only falls; readers before the
// first delta wait; listeners hear every stored delta, before the waiting readers.
class HelpObjectController : public ControllerMediator, public IHelpObjectController {
public:
    static constexpr std::string_view NAME = "HelpObjectController";
    static constexpr std::string_view PENDING_MESSAGE = "helpDelta pending...";
    static constexpr std::string_view STATUS_SUFFIX = ".transients.status";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IHelpObjectController::desc};
    }
    void initialize() override;
    void dispose() override;

    void setHelpDeltaByObjectKey(int32_t delta, Text objectKey, bool force = false) override;
    int32_t getHelpDeltaByObjectKey(Text objectKey) override;
    void flush() override;
    void addChangeListenerByObjectKey(std::shared_ptr<IHelpDeltaChangeListener> listener, Text objectKey) override;
    void removeChangeListenerByObjectKey(std::shared_ptr<IHelpDeltaChangeListener> listener, Text objectKey) override;

    // The object's key of a stored status property: the key cut before ".transients.status".
    static Text objectKeyOf(const Text& propertyKey);

private:
    PendingTable<int32_t> deltas_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<IHelpDeltaChangeListener>>> listeners_;
};

}  // namespace kalvo
