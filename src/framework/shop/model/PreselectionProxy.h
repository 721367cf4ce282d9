#pragma once

#include <memory>
#include <string_view>

#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ProductIdWithCount;

// Tags (and an aggregated entry) a caller asked the catalogue or the inventory to open with.
// Emptying both before a view opens drops the preselection.
class PreselectionProxy : public Proxy {
public:
    enum class Type { CATALOG, INVENTORY };
    static constexpr std::string_view CATALOG_NAME = "ShopPreselectionCatalogProxy";
    static constexpr std::string_view INVENTORY_NAME = "ShopPreselectionInventoryProxy";

    explicit PreselectionProxy(Type type = Type::CATALOG) : preselectionType_(type) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The two of one shop have distinct names.
    Text getProxyName() const override {
        return Text(preselectionType_ == Type::CATALOG ? CATALOG_NAME : INVENTORY_NAME);
    }
    void initialize() override {}
    void dispose() override {}

    Type preselectionType() const { return preselectionType_; }
    void setPreselectionType(Type type) { preselectionType_ = type; }
    // ProductTag objects; never null.
    const std::shared_ptr<ArrayCollection>& selectedTags() const { return selectedTags_; }
    void setSelectedTags(std::shared_ptr<ArrayCollection> tags) {
        selectedTags_ = tags ? std::move(tags) : std::make_shared<ArrayCollection>();
    }
    const std::shared_ptr<ProductIdWithCount>& selectedAggregation() const { return selectedAggregation_; }
    void setSelectedAggregation(std::shared_ptr<ProductIdWithCount> v) { selectedAggregation_ = std::move(v); }
    bool isEmpty() const { return selectedTags_->length() == 0 && !selectedAggregation_; }
    void clear() {
        selectedTags_ = std::make_shared<ArrayCollection>();
        selectedAggregation_.reset();
    }

private:
    Type preselectionType_;
    std::shared_ptr<ArrayCollection> selectedTags_ = std::make_shared<ArrayCollection>();
    std::shared_ptr<ProductIdWithCount> selectedAggregation_;
};

using PreselectionProxyPtr = std::shared_ptr<PreselectionProxy>;

}  // namespace kalvo
