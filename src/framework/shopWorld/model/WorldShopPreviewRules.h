#pragma once

#include <cstdint>
#include <optional>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/value/Value.h"

namespace kalvo {

class IProduct;
class IUserData;

// What the world shop preview decides from a product alone: which preview shows it, whether the
// own user may buy it, and what its description bubble says.
namespace worldshoppreview {

// The preview that shows a product; None for a background, which cannot be previewed.
enum class PreviewKind { RoomTemplate, None, Pet, Interactive, Object };

// One of the comma-separated "promotionName" entries is exactly "boost" (entries are not trimmed).
bool isBoostProduct(const IProduct& product);
// By the product's type, the first matching rule winning: a room template, a background, a pet,
// an interactive object (or a boost product of any other type), else a room object.
PreviewKind previewKindOf(const IProduct& product);

// The own user's standing that the restrictions compare with.
struct OwnStanding {
    bool vip = false;
    int32_t level = 0;
    int32_t groupElo = 0;
};

// The own standing, read from the cached own base profile and the own group membership; none
// without the user or the cache, and while the base profile is still on its way (the fetch goes
// on, nothing waits for it).
std::optional<OwnStanding> readOwnStanding(const std::shared_ptr<IUserData>& user,
                                           std::optional<IProfileHost::Stub> profiles);
// The message of the first restriction that holds (VIP only, level, group rating), or a null text.
Text restrictionMessage(const IProduct& product, const OwnStanding& own);
// Bold title, a line break and the description, each only when the product has it.
Text descriptionText(const IProduct& product);
// Whether the own user may buy restricted products.
bool ownUserIgnoresRestrictions(const std::shared_ptr<IUserData>& user);

}  // namespace worldshoppreview
}  // namespace kalvo
