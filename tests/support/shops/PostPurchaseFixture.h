/*
 * Sets up what an action needs after a shop purchase: a repository and storage service over
 * loopback, a reference resolver with its cache, and recorders for the client contexts around it.
 * The action under test is given the fake renderer, the controller and a responder. The test then
 * raises renderer events, waits for frames, and reads the outcome from the renderer's request
 * list, the controller's flags, the responder's answers, the call log and the stored objects.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/avatar/ShopAvatarConfigDelegate.h"
#include "core/cache/InstanceCache.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/CatalogueClientClasses.h"
#include "domain/catalogue/ProductImpl.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/model/IAvatarRenderJob.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/events/ProgressEvent.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/client/ProfileCacheTest.h"
#include "support/client/RecordingMember.h"
#include "support/shops/RendererStub.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/S3Service.h"

namespace kalvo::shopavatartest {

using profiletest::kOwnId;
using testing::RecordingMember;
using testing::WorldCall;
using testing::WorldReply;

// The shop's renderer as far as a post-purchase action drives it: the test raises its signals
// and reads what was asked of it.
class FakeRenderer final : public RendererStub, public IAvatarRenderJob {
public:
    // Requests in the order they came, so a test can check that a render was asked for before the
    // upload. The requests do nothing else: no event follows until the test raises one.
    std::vector<std::string> asked;
    // Handed out as it stands, so a test may change or clear it before the action asks. The
    // fixture's constructor fills it.
    std::shared_ptr<PermissionTicket> ticket;

    void render() override { asked.push_back("render"); }
    void upload() override { asked.push_back("upload"); }
    void cancelRender(bool deleteUploaded) override {
        // The flag becomes part of the entry, which lets a test tell a cancel that removes
        // uploaded files from one that keeps them.
        asked.push_back(deleteUploaded ? "cancelRender delete" : "cancelRender keep");
    }
    std::shared_ptr<PermissionTicket> permissionTicket() const override { return ticket; }
    // The job's events travel with the renderer's.
    Subscription addEventListener(Text type, platform::EventHandler handler, int priority) override {
        // Both base classes declare event methods. Forwarding the job's to the stub puts all
        // listeners on one dispatcher, so an event raised once reaches those added through either
        // interface.
        return RendererStub::addEventListener(std::move(type), std::move(handler), priority);
    }
    bool hasEventListener(std::string_view type) const override { return RendererStub::hasEventListener(type); }
    bool willTrigger(std::string_view type) const override { return RendererStub::willTrigger(type); }
    bool dispatchEvent(const EventPtr& event) override { return RendererStub::dispatchEvent(event); }

    // Raises one progress step; progress(3, 10) reports 3 of 10. The numbers are passed on
    // unchecked.
    void progress(uint64_t done, uint64_t total) {
        dispatchEvent(std::make_shared<platform::ProgressEvent>(Text("renderProgress"), done, total));
    }
};

// What the shop's responder heard, in order: "hide&block", "result <value>", "fault <code>".
struct Heard {
    std::vector<std::string> answers;
    // The newest value in full, for checks that need more than the short entry in answers. It is a
    // default Value until something is heard.
    Value last;
};

// The shop controller as an action reports to it.
class Controller final : public IShopAvatarController {
public:
    // One entry per call, repeats included, so a test sees the order of the changes and not just
    // the final state.
    std::vector<bool> hasChanges;
    void setHasChanges(bool value) override { hasChanges.push_back(value); }

    // From here on the calls are accepted and leave no trace, so a test can't observe them through
    // this class.
    void setAvatarConfig(std::shared_ptr<IRenderConfig>) override {}
    void loadAvatarConfigByUri(Text) override {}
    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer>) override {}
    void deleteLineItemFromConfig(int32_t, std::shared_ptr<IProduct>) override {}
    void setPostPurchaseAction(std::shared_ptr<IPostPurchaseAction>) override {}
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct>) override {}
    void stopPreviewAppearanceOrAnimation() override {}
    void setIsPurchaseEnabled(bool) override {}
    void setCurrentPurchaseButtonLabel(Text) override {}
    void setSpecialDanceMove(DanceMovePtr) override {}
    void setAvatarStyle(std::shared_ptr<AvatarStyle>, bool) override {}
    void setAvatarSex(std::shared_ptr<AvatarSex>) override {}
    void updateStyleName(Text) override {}
    void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadNakedAvatarConfig(std::shared_ptr<AvatarSex>) override {}
    void loadSelectedTemplates(TemplatesLoaded) override {}
    void setChangeSex(bool) override {}
    void deleteDirectPurchaseData() override {}
};

// The signed-on user 1000 over loopback with the world's profile service, object repository and
// storage service; the error manager, analytics, task manager, profile controller and quality
// control record their calls in one log.
class PostPurchaseTest : public profiletest::ProfileCacheTest {
public:
    // The user id 1000 written with nine digits and split into groups of three.
    static constexpr const char* kUserDir = "/User/000/001/000";

    PostPurchaseTest() : repository(world, "s1.kalvo.test"), s3(world) {
        runtime.classes().registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        runtime.classes().registerAlias(ResourceRef::ALIAS, ResourceRefImpl::classInfoStatic());
        CatalogueClientClasses::registerAll(runtime.classes());
        runtime.classes().registerAlias(AvatarConfig::ALIAS, AvatarConfigImpl::classInfoStatic());
        runtime.classes().registerClass(ShopService::classInfoStatic());
        runtime.classes().registerClass(EmailService::classInfoStatic());
        // The repository service is looked up when the resolver asks for it, not here. The lambda
        // holds the fixture by plain pointer, so it must not be called once the fixture is gone.
        resolver = std::make_shared<ReferenceResolver>(*loop, [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(manager->getRemoteService(Text("ObjectRepository")));
        });
        // These setters are static, so each fixture passes in its own resolver and cache, and code
        // that creates references needs no pointer to either.
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ResourceRefImpl::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        ShopAvatarConfigDelegate::install(manager);
        world.setHandler("EmailService", "log", [](const WorldCall&) { return WorldReply::ok(); });
        // The remote-call tests' error manager keeps no headlines.
        facade->deleteContext(contexts::ErrorManager);
        // The earlier error manager has to be removed first, so that this recorder takes its
        // place. All five recorders write to one log, which keeps the order of calls across
        // different contexts.
        client.context(contexts::ErrorManager, std::make_shared<RecordingMember<IErrorManager>>("ErrorManager", calls))
            .context(contexts::Analytics, std::make_shared<RecordingMember<IAnalytics>>("Analytics", calls))
            .context(contexts::UserTaskManager,
                     std::make_shared<RecordingMember<IUserTaskManager>>("UserTaskManager", calls))
            .context(contexts::ProfileController,
                     std::make_shared<RecordingMember<IProfile2Controller>>("Controller", calls))
            .context(contexts::GuiManager, std::make_shared<RecordingMember<IQualityController>>("GuiManager", calls));
        // The ticket points at the Avatars folder below the user's directory, so uploads have a
        // target path from the start.
        renderer->ticket = std::make_shared<PermissionTicket>();
        renderer->ticket->setPath(Text(std::string(kUserDir) + "/Avatars"));
    }

    // Encodes with the current runtime's class table, so the aliases registered in the constructor
    // must be in place. The result is binary and may hold zero bytes; use its length, not a
    // terminator.
    static std::string amf(const Value& v) {
        platform::Amf3Writer w(Runtime::current().classes());
        w.writeValue(v);
        return std::string(w.bytes().begin(), w.bytes().end());
    }
    // The object is encoded at once, so later changes to it don't reach the repository; put it
    // again to update it.
    void put(const std::string& uri, const std::shared_ptr<Object>& object) { repository.put(uri, amf(Value(object))); }

    // The callbacks share ownership of the record instead of holding the fixture, so a late answer
    // still has somewhere to go. Responders from several calls write to the same record, in order
    // of arrival.
    std::shared_ptr<IResponder> shopResponder() {
        auto heard = heard_;
        return makeResponder(
            [heard](const Value& v) {
                // The answer may come wrapped in a ResultEvent or bare; both are reduced to the
                // value itself.
                const Value r = v.as<platform::ResultEvent>() ? v.as<platform::ResultEvent>()->result : v;
                // Only this one text is logged by its content. Another result, say the number 5,
                // is logged as "result" and can be read from last.
                heard->answers.push_back(r.isText() && r.asText() == "hide&block" ? "hide&block" : "result");
                heard->last = r;
            },
            [heard](const Value& v) {
                // A fault without a code is logged as plain "fault". Unlike a result, the fault is
                // kept in last exactly as it came.
                const Text code = faultCodeOf(v);
                heard->answers.push_back(code.isNull() ? "fault" : "fault " + code.str());
                heard->last = v;
            });
    }
    const std::vector<std::string>& answers() const { return heard_->answers; }
    const Value& lastAnswer() const { return heard_->last; }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        // Each round moves the clock by one frame and then lets the loop work until the condition
        // holds or its limit is reached. If the condition is true at the start, no frame runs.
        for (int i = 0; i < 400 && !until(); ++i) {
            loop->runFrames(1);
            loop->runUntil(until, 25);
        }
        // Asked once more, so success in the last round counts and false means that 400 rounds
        // were not enough. The condition is called many times and should have no side effects.
        return until();
    }
    // Flattens the batches in the order they were stored. A uri stored twice is listed twice.
    std::vector<std::string> storedUris() const {
        std::vector<std::string> out;
        for (const auto& batch : repository.stores())
            for (const auto& s : batch) out.push_back(s.uri);
        return out;
    }
    // The quality controller is reached under the GuiManager context, where the constructor placed
    // its recorder.
    IQualityController::Stub quality() { return IQualityController::Stub(Contexts::get(contexts::GuiManager)); }

    testing::RepositoryService repository;
    testing::S3Service s3;
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    // This and the members below are created before the constructor body runs, which is why the
    // body can already hand them out.
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::shared_ptr<FakeRenderer> renderer = std::make_shared<FakeRenderer>();
    std::shared_ptr<Controller> controller = std::make_shared<Controller>();

private:
    std::shared_ptr<Heard> heard_ = std::make_shared<Heard>();
};

}  // namespace kalvo::shopavatartest
