#pragma once

#include <functional>
#include <memory>
#include <string>

#include "domain/content/Attachments.gen.h"
#include "platform/util/Listeners.h"

namespace kalvo {

class QueuedURLLoader;
class ResourceRefImpl;

// The bytes of one file on their way into the repository, sent in a store request.
class ResourceAttachmentImpl : public ResourceAttachment {
public:
    ResourceAttachmentImpl();
    ~ResourceAttachmentImpl() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::shared_ptr<ResourceRefImpl> resourceRef() const { return resourceRef_.lock(); }
    void setResourceRef(const std::shared_ptr<ResourceRefImpl>& ref) { resourceRef_ = ref; }

    // Called once the bytes of loadData are at hand ("complete").
    [[nodiscard]] Subscription onComplete(std::function<void()> listener) {
        return completeListeners_.add(std::move(listener));
    }
    // Called when loadData failed (the warning is already shown).
    [[nodiscard]] Subscription onFailed(std::function<void()> listener) {
        return failedListeners_.add(std::move(listener));
    }

    // Loads the bytes of address; on failure shows a warning through the error manager and
    // detaches from the reference, and onComplete is not called.
    void loadData(const Text& address);
    bool isLoading() const { return static_cast<bool>(loader_); }
    void dispose();

private:
    void failed(const std::string& warning);

    std::weak_ptr<ResourceRefImpl> resourceRef_;
    std::shared_ptr<QueuedURLLoader> loader_;
    Listeners<> completeListeners_;
    Listeners<> failedListeners_;
};

}  // namespace kalvo
