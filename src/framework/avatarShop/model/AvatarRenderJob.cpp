/*
 * Gives callers one way to save a look, whichever renderer the shop holds. renderJobOf hands back
 * the renderer itself when it already is a job, and otherwise wraps a creator view in an adapter
 * that forwards each call.
 */
#include "framework/avatarShop/model/IAvatarRenderJob.h"
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"

namespace kalvo {

namespace {

// The creator view's save, seen as a job.
class CreatorViewRenderJob final : public IAvatarRenderJob {
public:
    explicit CreatorViewRenderJob(std::shared_ptr<AvatarCreatorMediator> view) : view_(std::move(view)) {}
    void render() override { view_->render(); }
    void upload() override { view_->upload(); }
    void cancelRender(bool deleteUploaded) override { view_->cancelRender(deleteUploaded); }
    std::shared_ptr<PermissionTicket> permissionTicket() const override { return view_->permissionTicket(); }
    Subscription addEventListener(Text type, platform::EventHandler handler, int priority) override {
        // The subscription sits on the view, not on the wrapper, so signals are heard even when
        // another wrapper of the same view started the work.
        return view_->addEventListener(std::move(type), std::move(handler), priority);
    }

private:
    // Shared ownership keeps the view alive for as long as the job is held.
    std::shared_ptr<AvatarCreatorMediator> view_;
};

}  // namespace

// A null renderer fails both casts and gives null.
std::shared_ptr<IAvatarRenderJob> renderJobOf(const std::shared_ptr<IAvatarRenderer>& renderer) {
    if (auto job = std::dynamic_pointer_cast<IAvatarRenderJob>(renderer)) return job;
    if (auto view = std::dynamic_pointer_cast<AvatarCreatorMediator>(renderer))
        return std::make_shared<CreatorViewRenderJob>(std::move(view));
    return nullptr;
}

}  // namespace kalvo
