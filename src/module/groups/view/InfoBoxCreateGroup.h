#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {
class KalvoTextInputMX;
class IProduct;
namespace platform {
class Button;
class Label;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::groups {

class IGroupsViewHost;
class GroupImageView;

// The box in which a user without a group founds one: the price of the product "group" on the
// create button (a VIP's price for a VIP), the name and a picture. Pressing create hands the
// trimmed name, the picture, the price text and the product to the window's owner as a bubbling
// "createGroup" ("createGroupFault" when the name's length is not allowed).
class InfoBoxCreateGroup : public platform::Canvas {
public:
    static constexpr const char* SKU = "group";
    static constexpr double PICTURE_SIZE = 139;

    InfoBoxCreateGroup();
    ~InfoBoxCreateGroup() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view (see IGroupsViewHost).
    void setHost(std::shared_ptr<IGroupsViewHost> host) { host_ = std::move(host); }

    bool isAllowedToCreate() const { return allowed_; }
    void setIsAllowedToCreate(bool v);
    void resetButtonStates();
    void enableCreateButton();

    // Asks the shop for the product; the window's owner calls it once the box is placed.
    void requestProduct();
    void clearPlaceholder();
    void nameChanged();
    void createClicked();
    void editClicked();

    const Text& priceText() const { return priceText_; }
    const std::shared_ptr<IProduct>& product() const { return product_; }
    bool comingSoon() const { return comingSoon_; }
    const std::shared_ptr<KalvoTextInputMX>& groupNameInput() const { return groupNameInput_; }
    const std::shared_ptr<platform::Button>& editGroupNameButton() const { return editButton_; }
    const std::shared_ptr<platform::Button>& createGroupButton() const { return createButton_; }
    const std::shared_ptr<GroupImageView>& groupImageView() const { return groupImageView_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void productsAnswered(const Value& answer);
    void productsArrived(const Value& result);
    void enterComingSoon();
    void enableEditing(bool on);
    static bool lengthAllowed(const Text& name);

    Text priceText_;
    std::shared_ptr<IProduct> product_;
    bool allowed_ = false;
    bool placeholderCleared_ = false;
    bool comingSoon_ = false;
    bool requested_ = false;
    std::shared_ptr<platform::Label> headlineText_, descriptionText_;
    std::shared_ptr<KalvoTextInputMX> groupNameInput_;
    std::shared_ptr<platform::Button> editButton_, createButton_;
    std::shared_ptr<GroupImageView> groupImageView_;
    std::vector<Subscription> listening_;
    std::shared_ptr<IGroupsViewHost> host_;
};

}  // namespace kalvo::groups
