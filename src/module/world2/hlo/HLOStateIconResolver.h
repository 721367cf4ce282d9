#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/media/Loader.h"
#include "platform/util/Subscription.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Object.h"

namespace kalvo {

class HLOStateIconImpl;

// What the state icon of a functional item asks for the icon of a state.
class IHLOStateIconResolver {
public:
    virtual ~IHLOStateIconResolver() = default;
    // A new display of the state's icon (the state's `val`); null when the state has none.
    // Throws an ItemPendingError while the icon's picture loads.
    virtual platform::DisplayObjectPtr getHLOStateIcon(const Text& state) = 0;
};

// The state icons of one product: each state that has an icon gets one HLOStateIconImpl, its id
// the state, its picture a client resource ("hlo/stateIcons/" + state + ".png" under the
// client's resource folder). The first ask for a state loads its picture and is pending until
// it is there; a picture that fails to load leaves the state without an icon. Every product
// shows the same pictures: the product only names the resolver.
class HLOStateIconResolver : public Object, public IHLOStateIconResolver {
public:
    static constexpr std::string_view PICTURE_FOLDER = "hlo/stateIcons/";
    static constexpr std::string_view PENDING_MESSAGE = "HLO state icon is loading";
    static constexpr std::string_view LOAD_ERROR = "HLOStateIconLoadError";

    explicit HLOStateIconResolver(Text sku) : sku_(std::move(sku)) {}
    ~HLOStateIconResolver() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& sku() const { return sku_; }
    // The picture's address for a state that has an icon (DISABLED, FLOOR, INTERMEDIATE,
    // CEILING, REWARD_EXPIRED, FINAL); empty for the others.
    static std::string pictureUrl(std::string_view state);

    platform::DisplayObjectPtr getHLOStateIcon(const Text& state) override;
    // The state's icon once made; null before the first ask or for a state without one.
    std::shared_ptr<HLOStateIconImpl> iconOf(const Text& state) const;
    // Stops the loads; their waiting readers are not told.
    void dispose();

private:
    struct Entry {
        std::shared_ptr<HLOStateIconImpl> icon;  // null: the state has no icon
        std::optional<ItemPendingError> pending;
        std::shared_ptr<platform::Loader> loader;
        Subscription onComplete;
        Subscription onError;
    };
    void load(const std::string& state, Entry& entry, const std::string& url);
    void loaded(const std::string& state);
    void failed(const std::string& state);

    Text sku_;
    std::map<std::string, Entry> entries_;
};

}  // namespace kalvo
