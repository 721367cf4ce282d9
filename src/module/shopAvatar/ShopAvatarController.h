#pragma once

#include <memory>
#include <string_view>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/avatarShop/controller/BaseShopAvatarController.h"
#include "platform/loop/EventLoop.h"

namespace kalvo {

class AvatarSelectedTemplates;
class ShopAvatarProxy;

// The controller of the avatar shop "com.kalvo::AvatarShop": the sex and the switch to the other
// sex, the creation templates, the saved styles with their names and dance moves, completed
// avatars that cannot be dressed, and the start of the post-purchase action.
class ShopAvatarController : public BaseShopAvatarController,
                             public IShopAvatarController,
                             public IAvatarConfigUpdater {
public:
    static constexpr const char* SELECTED_TEMPLATES = "object:/Shared/AvatarTemplates/SelectedTemplates";
    static constexpr const char* TEMPLATE_BASE = "object:/Shared/AvatarTemplates/";
    static constexpr const char* TEMPLATE_LOOK_BASE = "s3:/Shared/AvatarTemplates/";
    static constexpr const char* POST_PURCHASE_ACTION_CLASS = "com.kalvo.module.shopAvatar::AvatarPostPurchaseAction";
    static constexpr const char* PREVIEW_MEDIATOR_CLASS = "com.kalvo.module.shopAvatar::ShopAvatarPreviewMediator";
    static constexpr int RENDER_START_DELAY_MS = 100;
    // How often an empty template answer reloads the default template before giving up.
    static constexpr int MAX_EMPTY_TEMPLATE_RELOADS = 1;

    ShopAvatarController();
    ~ShopAvatarController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override;

    std::shared_ptr<ShopAvatarProxy> shopAvatarProxy() const;

    // IShopAvatarController
    void setSpecialDanceMove(DanceMovePtr move) override;
    void setAvatarStyle(std::shared_ptr<AvatarStyle> style, bool changed) override;
    void setAvatarSex(std::shared_ptr<AvatarSex> sex) override;
    void updateStyleName(Text name) override;
    void loadDefaultAvatarConfig(std::shared_ptr<AvatarSex> sex = nullptr) override;
    void loadNakedAvatarConfig(std::shared_ptr<AvatarSex> sex = nullptr) override;
    void loadSelectedTemplates(TemplatesLoaded callback = nullptr) override;
    void setChangeSex(bool value) override;
    void deleteDirectPurchaseData() override;

    // IAvatarConfigUpdater
    void updateAvatarConfigIfChanged(std::shared_ptr<IRenderConfig> configuration) override;

    void startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag = false,
                                 std::shared_ptr<ArrayCollection> lineItems = nullptr,
                                 std::shared_ptr<ILineItem> lineItem = nullptr) override;

    Text getDefaultTemplateName(const std::shared_ptr<AvatarSelectedTemplates>& templates) const;
    Text getNakedTemplateName(const std::shared_ptr<AvatarSelectedTemplates>& templates) const;
    bool isNakedWithSpecialDanceMove() const;
    void requestType1AvatarUpdate();

    void setAvatarRenderer(std::shared_ptr<IAvatarRenderer> renderer) override;
    void productSelected(std::shared_ptr<IProduct> product,
                         std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    void lineItemSelected(std::shared_ptr<ILineItem> lineItem,
                          std::shared_ptr<platform::UIComponent> renderer = nullptr) override;
    void updateProductThemeTags() override;

protected:
    void setAvatarConfigImpl(std::shared_ptr<IRenderConfig> config) override;
    void setupShopConfiguration(std::shared_ptr<IShopConfigurationLoader> loader) override;
    void avatarConfigByUriFault(const Value& fault, const std::shared_ptr<ObjectRefImpl>& reference) override;
    void refreshMenuData(bool flag = false) override;

    // The action of POST_PURCHASE_ACTION_CLASS set up for the current look; null where none is built in.
    virtual std::shared_ptr<IPostPurchaseAction> createPostPurchaseAction(const std::shared_ptr<IResponder>& responder);
    void renameStyle(const std::shared_ptr<AvatarStyle>& current, const std::shared_ptr<AvatarStyle>& renamed);
    // Stores the renamed style in the own avatar description (the selection stays); the responder
    // hears the stored style or the fault.
    virtual void storeRenamedStyle(const std::shared_ptr<AvatarStyle>& current,
                                   const std::shared_ptr<AvatarStyle>& renamed, std::shared_ptr<IResponder> responder);

private:
    enum class TemplateKind { Default, Naked };
    void loadTemplate(TemplateKind kind, std::shared_ptr<AvatarSex> sex);
    void loadTemplateNamed(Text name);
    void showTemplate(const Value& data);
    bool isType1() const;
    void closeType1Question(bool update);

    int emptyTemplateReloads_ = 0;
    std::shared_ptr<ConfirmInfoLayer> type1Layer_;
    PendingTimer renderStart_;
    Subscription extractedAgain_;
};

}  // namespace kalvo
