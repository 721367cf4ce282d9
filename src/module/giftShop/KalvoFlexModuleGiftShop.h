#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::giftShop {

// The module entry of the gift shops: the members of "com.kalvo::GiftShop" and
// "com.kalvo::PetGiftShop", whose texts come with the locale bundle "shop".
class KalvoFlexModuleGiftShop : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = texts::shop::BUNDLE.data();

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::giftShop
