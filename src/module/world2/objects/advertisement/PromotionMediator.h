#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class Promotion;
class PromotionConfig;
class PromotionUI;

// The member "PromotionMediator" of "com.kalvo::Promotion": fetches the server's promotions once
// per language, keeps those meant for this client's target, and shows them in turn as a modal
// dialog after a number of room changes (PromotionConfig), only those whose daily UTC window
// holds the current time. The toolbar's promotion icon opens the same dialog as a gallery. The
// context deletes itself when the server offers no promotions for this target.
class PromotionMediator : public Mediator, public IPromotion, public IRoomChangeListener::Unbuilt {
public:
    static constexpr std::string_view NAME = "PromotionMediator";
    static constexpr std::string_view TRACK_PREFIX = "Client/PromoDiag/";
    static constexpr std::string_view FAULT_CODE = "ServiceError.ProfileServiceFault";

    PromotionMediator();
    ~PromotionMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IPromotion::desc, &IRoomChangeListener::desc};
    }
    void initialize() override;
    void dispose() override;

    void setGalleryMode(bool value) override;
    bool galleryMode() const { return galleryMode_; }
    void changeRoom(Text currentRoomId, Text nextRoomId) override;

    // --- state, for tests
    const std::shared_ptr<PromotionUI>& dialog() const { return dialog_; }
    const std::shared_ptr<PromotionConfig>& config() const { return config_; }
    bool promotionsReady() const { return promotionsReady_; }
    const Text& promotionTarget() const { return promotionTarget_; }
    uint32_t promotionIndex() const { return promotionIndex_; }

    // Whether the promotion's daily window holds h:m on weekday d (1 Monday to 7 Sunday). A
    // stop hour of 0 is first made 24, in the promotion's own time configuration.
    static bool isInTimeWindow(Promotion& promotion, int32_t hour, int32_t minute, int32_t weekday);
    // Whether a promotion is meant for the target (none: every promotion is).
    static bool isForTarget(const Promotion& promotion, const Text& target);

private:
    void fetch();
    // The answers of the promotions' fetch, dropped once disposed.
    void promotionsAnswered(const Value& answer);
    void promotionsFailed(const Value& fault);
    void fetchResult(const Value& answer);
    void fetchFault(const Value& fault);
    void localeChanged();
    void requestShowing();
    void buildListForClientTime();
    void dialogClosed();
    void setPromotionIconVisible(bool visible);
    void deleteOwnContext();

    Text promotionTarget_;
    std::shared_ptr<PromotionConfig> config_;
    std::vector<std::shared_ptr<Promotion>> promotionEntries_;
    bool promotionsReady_ = false;
    bool listForClientTimeBuilt_ = false;
    std::vector<std::shared_ptr<Promotion>> promotionsForClientTime_;
    uint32_t promotionIndex_ = 0;
    bool openModalWhenPromotionsReceived_ = false;
    Text currentLanguage_;
    bool galleryMode_ = false;
    bool disposed_ = false;
    std::shared_ptr<PromotionUI> dialog_;
    Subscription dialogClose_;
    Subscription localeChange_;
};

}  // namespace kalvo
