#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "module/snapshot/ISnapshotBoothHost.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {
class VipStatus;
}

namespace kalvo::platform {
class HBox;
class Label;
}  // namespace kalvo::platform

namespace kalvo::snapshot {

// The curtain list of one layer (type "bkg" or "frg"): the pictures chosen so far with the
// upload and given-pictures entries, or, in its view state "given", the catalogue's pictures.
// Picking a given picture adds a copy to the photo ("add" + type, bubbling); VIP-only pictures
// are refused to users without VIP status, told from the second pick of the same one on.
class ManageCurtainComponent : public platform::UIComponent {
public:
    static constexpr const char* GIVEN = "given";
    static constexpr const char* EDIT_CURTAIN = "editCurtain";

    explicit ManageCurtainComponent(Text type = Text(rows::BKG));
    ~ManageCurtainComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& type() const { return type_; }
    const std::shared_ptr<ArrayCollection>& curtains() const { return curtains_; }
    void setCurtains(std::shared_ptr<ArrayCollection> rows);
    // Who tells the own VIP status and shows the refusal of a VIP-only picture (the booth's panels).
    void setHost(std::weak_ptr<ISnapshotBoothHost> host) { host_ = std::move(host); }
    const std::shared_ptr<ArrayCollection>& given() const { return given_; }
    void setGiven(std::shared_ptr<ArrayCollection> rows);

    // Empty (the chosen pictures) or "given".
    const Text& viewState() const { return viewState_; }
    void setViewState(const Text& state);
    // The rows the list shows now.
    const std::shared_ptr<ArrayCollection>& shown() const;
    const CurtainImagePtr& lastBlockedCurtain() const { return lastBlockedCurtain_; }

    const std::shared_ptr<platform::Label>& headlineLabel() const { return headline_; }
    // The tiles, one per shown row, in order.
    const std::vector<std::shared_ptr<platform::UIComponent>>& tiles() const { return tiles_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

    // The own user's VIP status, by the own compact profile; nullopt while it is still loading.
    virtual std::optional<std::shared_ptr<VipStatus>> ownVipStatus();
    // Reads a picture from the device and hands it over.
    virtual void pickOwnPicture();
    // Adds the curtain to the photo: "add" + type with the row.
    void addToPhoto(const CurtainImagePtr& img);

private:
    void onSelect(const Value& row);
    void onAdd(const Value& add);
    void rebuildTiles();
    void watchShown();

    Text type_;
    std::shared_ptr<ArrayCollection> curtains_;
    std::shared_ptr<ArrayCollection> given_;
    Text viewState_{""};
    CurtainImagePtr lastBlockedCurtain_;
    std::weak_ptr<ISnapshotBoothHost> host_;
    std::shared_ptr<platform::Label> headline_;
    std::shared_ptr<platform::HBox> list_;
    std::vector<std::shared_ptr<platform::UIComponent>> tiles_;
    Subscription shownChanges_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo::snapshot
