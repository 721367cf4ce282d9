/*
 * Shows one row of a curtain list as a tile and turns clicks on it into bubbling events that carry
 * the row. setData() only stores the row and marks the tile as stale; commitProperties() then sets
 * visibility and tooltips, and updateDisplayList() draws the thumbnail and places the parts. The
 * listeners hold the tile weakly, because the tile itself stores their subscriptions.
 */
#include "module/snapshot/curtains/CurtainRenderer.h"

#include <algorithm>
#include <cmath>

#include "module/snapshot/Snapshot.texts.h"
#include "platform/display/MouseEvent.h"
#include "platform/geom/Matrix.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::snapshot {

namespace {

constexpr double kBadge = 14;
constexpr uint32_t kVipColor = 0xE8B400;
constexpr uint32_t kOwnColor = 0x3C78D8;

// A filled circle of radius 7 around (7, 7), which exactly fills its 14 by 14 box.
std::shared_ptr<platform::UIComponent> badge(uint32_t rgb) {
    auto b = std::make_shared<platform::UIComponent>();
    b->graphics().beginFill(rgb);
    b->graphics().drawCircle(kBadge / 2, kBadge / 2, kBadge / 2);
    b->graphics().endFill();
    b->setActualSize(kBadge, kBadge);
    return b;
}

}  // namespace

CurtainRenderer::CurtainRenderer() = default;
CurtainRenderer::~CurtainRenderer() = default;

void CurtainRenderer::createChildren() {
    thumbnail_ = std::make_shared<platform::Sprite>();
    thumbnail_->setName(Text("thumbnail"));
    thumbnail_->setButtonMode(true);
    thumbnail_->setUseHandCursor(true);
    addChild(thumbnail_);
    vipBadge_ = badge(kVipColor);
    vipBadge_->setName(Text("vipBadge"));
    addChild(vipBadge_);
    ownBadge_ = badge(kOwnColor);
    ownBadge_->setName(Text("ownBadge"));
    addChild(ownBadge_);
    close_ = std::make_shared<uikit::CloseButtonRed>(false);
    addChild(close_);
    auto weak = weakOf(this);
    partListeners_.push_back(thumbnail_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](CurtainRenderer* self, platform::Event&) {
            // A tile without a curtain has nothing to pick, so the click is dropped.
            if (!self->img_) return;
            self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(SELECT_CURTAIN), self->data_, true));
        })));
    partListeners_.push_back(close_->addEventListener(Text(platform::MouseEvent::CLICK),
                                                      [remove = platform::weakly(weak, [](CurtainRenderer* self) {
                                                           if (!self->img_) return;
                                                           self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                                                               Text("remove" + self->type_.str()), self->data_, true));
                                                       })](platform::Event& e) mutable {
                                                          // Stopped even once the row is gone.
                                                          e.stopPropagation();
                                                          // Does nothing once the tile is gone; otherwise it
                                                          // sends "remove" plus the type, unless the tile
                                                          // holds no curtain.
                                                          remove();
                                                      }));
}

// May be called before the parts exist, as it touches none of them. A row without a curtain leaves
// img_ null, which hides the button and both badges.
void CurtainRenderer::setData(const Value& row) {
    data_ = row;
    img_ = rows::curtainOf(row);
    type_ = rows::typeOf(row);
    invalidateProperties();
    invalidateDisplayList();
}

void CurtainRenderer::commitProperties() {
    // close_ is the last part createChildren() makes, so once it is set the badges exist too.
    if (!close_) return;
    const bool removable = img_ && img_->removable();
    const bool vip = img_ && img_->isVIP();
    const bool own = img_ && !img_->isGiven();
    close_->setVisible(removable);
    // Each tooltip's key ends in the curtain's type.
    auto tooltip = [this](std::string key) {
        key += type_.str();
        return findText(texts::snapshot::BUNDLE, Text(key));
    };
    close_->setToolTip(tooltip("removeCurtainTooltip_"));
    vipBadge_->setVisible(vip);
    vipBadge_->setToolTip(tooltip("vipCurtainTooltip_"));
    ownBadge_->setVisible(own);
    ownBadge_->setToolTip(tooltip("manualCurtainTooltip_"));
}

void CurtainRenderer::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void CurtainRenderer::updateDisplayList(double w, double h) {
    auto& g = thumbnail_->graphics();
    g.clear();
    if (img_ && img_->small()) {
        // The thumbnail fitted into the tile, proportions kept, centred.
        const auto& small = img_->small();
        // The smaller ratio wins, so the whole picture fits. A 120 by 90 thumbnail in a 60 by 60
        // tile gives min(0.5, 0.67) = 0.5, so it is drawn 60 by 45 at left 0 and top floor(7.5) =
        // 7.
        const double s = std::min(w / small->width(), h / small->height());
        const double tw = small->width() * s, th = small->height() * s;
        const double left = std::floor((w - tw) / 2), top = std::floor((h - th) / 2);
        platform::Matrix m;
        // Scaling comes before moving, so that left and top stay in tile pixels; the other way
        // round they would be scaled as well. The matrix must match the rectangle below, since the
        // fill does not repeat.
        m.scale(s, s);
        m.translate(left, top);
        g.beginBitmapFill(small, m, false, true);
        g.drawRect(left, top, tw, th);
        g.endFill();
    }
    close_->setActualSize(uikit::CloseButton::SIZE, uikit::CloseButton::SIZE);
    close_->move(w - uikit::CloseButton::SIZE, 0);
    vipBadge_->move(0, h - kBadge);
    // Both badges share the bottom left corner; if both are visible, this one covers the VIP
    // badge, as it was added later.
    ownBadge_->move(0, h - kBadge);
}

}  // namespace kalvo::snapshot
