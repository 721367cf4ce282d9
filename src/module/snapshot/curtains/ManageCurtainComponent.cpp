/*
 * Shows one layer's pictures as a headline above a row of tiles and turns clicks on them into
 * events for the window. shown() picks the chosen or the given rows by view state, watchShown()
 * subscribes to that collection alone, and rebuildTiles() makes the tiles anew after each change.
 * An add tile leads through onAdd() to an own picture or another view; a curtain tile leads
 * through onSelect() to editing or, for a given picture, to a VIP check and a copy. Own pictures
 * and copies both leave through addToPhoto().
 */
#include "module/snapshot/curtains/ManageCurtainComponent.h"

#include "domain/profile/VipMembership.h"
#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/curtains/AddInfo.h"
#include "module/snapshot/curtains/AddRenderer.h"
#include "module/snapshot/curtains/CurtainRenderer.h"
#include "module/snapshot/curtains/CurtainSources.h"
#include "platform/log/Log.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::snapshot {

namespace {

constexpr double kHeadlineHeight = 20;

}  // namespace

ManageCurtainComponent::ManageCurtainComponent(Text type) : type_(std::move(type)) {
    setPercentWidth(100);
}

ManageCurtainComponent::~ManageCurtainComponent() = default;

void ManageCurtainComponent::createChildren() {
    headline_ = std::make_shared<platform::Label>();
    // The type is part of text keys and event names: "bkg" gives "selectCurtainHeadline_bkg" here
    // and "removebkg" below.
    const std::string key = "selectCurtainHeadline_" + type_.str();
    headline_->setText(findText(texts::snapshot::BUNDLE, Text(key)));
    addChild(headline_);
    list_ = std::make_shared<platform::HBox>();
    list_->setStyle(Text("horizontalGap"), Value(6));
    addChild(list_);
    // The callbacks hold this component weakly, so the stored listeners do not keep it alive.
    auto weak = weakOf(this);
    listeners_.push_back(addEventListener(
        Text(CurtainRenderer::SELECT_CURTAIN),
        [select = platform::weakly(weak, &ManageCurtainComponent::onSelect)](platform::Event& e) mutable {
            // Stopped even once the list is gone.
            e.stopPropagation();
            // The cast is unchecked: whoever dispatches this event type must send a
            // KalvoVMDataEvent with the row as its data.
            select(static_cast<KalvoVMDataEvent&>(e).data);
        }));
    listeners_.push_back(
        addEventListener(Text(AddRenderer::ADD_CURTAIN),
                         [add = platform::weakly(weak, &ManageCurtainComponent::onAdd)](platform::Event& e) mutable {
                             // Stopped even once the list is gone.
                             e.stopPropagation();
                             add(static_cast<KalvoVMDataEvent&>(e).data);
                         }));
    listeners_.push_back(addEventListener(Text("remove" + type_.str()),
                                          platform::weakly(weak, [](ManageCurtainComponent* self, platform::Event& e) {
                                              // Given pictures are never removed; chosen ones go up to the window.
                                              if (self->viewState_.view() == GIVEN) e.stopPropagation();
                                          })));
    listeners_.push_back(addEventListener(Text(platform::Event::REMOVED_FROM_STAGE),
                                          platform::weakly(weak, [](ManageCurtainComponent* self, platform::Event& e) {
                                              // Once the list itself has left the stage, the first
                                              // pick of a VIP-only picture is silent again.
                                              if (e.target() == self) self->lastBlockedCurtain_.reset();
                                          })));
    // Rows set before this point have no tiles yet, because rebuildTiles() returns early while
    // list_ is null.
    rebuildTiles();
}

// Null is allowed; if these are the shown rows, the list is left without tiles.
void ManageCurtainComponent::setCurtains(std::shared_ptr<ArrayCollection> rows) {
    curtains_ = std::move(rows);
    watchShown();
}

void ManageCurtainComponent::setGiven(std::shared_ptr<ArrayCollection> rows) {
    given_ = std::move(rows);
    watchShown();
}

const std::shared_ptr<ArrayCollection>& ManageCurtainComponent::shown() const {
    return viewState_.view() == GIVEN ? given_ : curtains_;
}

// Every state other than "given" is taken as the empty one, so an unknown name shows the chosen
// pictures. Setting the current state again returns early and keeps the tiles.
void ManageCurtainComponent::setViewState(const Text& state) {
    const Text next = state.view() == GIVEN ? Text(GIVEN) : Text("");
    if (next.view() == viewState_.view()) return;
    viewState_ = next;
    watchShown();
}

// Must run whenever shown() may answer another collection. The old subscription goes first, so a
// collection no longer shown cannot trigger rebuilds, even when the new one is null.
void ManageCurtainComponent::watchShown() {
    shownChanges_.reset();
    if (const auto& rows = shown()) {
        auto weak = weakOf(this);
        shownChanges_ = collectionEvents(*rows).addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                                                 weakly(weak, &ManageCurtainComponent::rebuildTiles));
    }
    rebuildTiles();
}

// Replaces all tiles instead of patching single ones, which keeps tiles_ and the children of list_
// in the order of the rows. The old tiles must leave list_ before tiles_ is cleared, as tiles_ is
// what names them.
void ManageCurtainComponent::rebuildTiles() {
    if (!list_) return;
    for (const auto& tile : tiles_) list_->removeChild(tile);
    tiles_.clear();
    if (const auto& rows = shown()) {
        for (const Value& row : rows->items()) {
            if (AddInfo::of(row)) {
                auto tile = std::make_shared<AddRenderer>();
                tile->setData(row);
                tiles_.push_back(tile);
            } else {
                auto tile = std::make_shared<CurtainRenderer>();
                tile->setData(row);
                tiles_.push_back(tile);
            }
            list_->addChild(tiles_.back());
        }
    }
    invalidateSize();
    invalidateDisplayList();
}

void ManageCurtainComponent::measure() {
    setMeasuredWidth(list_ ? list_->getExplicitOrMeasuredWidth() : 0);
    setMeasuredHeight(kHeadlineHeight + CurtainRenderer::SIZE);
}

void ManageCurtainComponent::updateDisplayList(double w, double) {
    headline_->setActualSize(w, kHeadlineHeight);
    headline_->move(0, 0);
    // The row is at least as wide as the component but never squeezed: with w = 300 and tiles
    // needing 420 it gets 420.
    list_->setActualSize(std::max(w, list_->getExplicitOrMeasuredWidth()), CurtainRenderer::SIZE);
    list_->move(0, kHeadlineHeight);
}

// Without a host the result is an optional that holds a null status, not nullopt. onSelect()
// therefore goes on to the VIP check instead of treating the profile as still loading.
std::optional<std::shared_ptr<VipStatus>> ManageCurtainComponent::ownVipStatus() {
    auto host = host_.lock();
    return host ? host->ownVipStatus() : nullptr;
}

void ManageCurtainComponent::pickOwnPicture() {
    auto weak = weakOf(this);
    CurtainSources::pickOwnPicture(weakly(weak, &ManageCurtainComponent::addToPhoto));
}

void ManageCurtainComponent::addToPhoto(const CurtainImagePtr& img) {
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("add" + type_.str()), rows::curtain(type_, img), true));
}

// Entries are told apart by identity with the shared UPLOAD and TEMPLATE objects; any other one
// leads back to the chosen pictures.
void ManageCurtainComponent::onAdd(const Value& add) {
    auto info = add.as<AddInfo>();
    if (info == AddInfo::UPLOAD())
        pickOwnPicture();
    else if (info == AddInfo::TEMPLATE())
        setViewState(Text(GIVEN));
    else
        setViewState(Text(""));
}

void ManageCurtainComponent::onSelect(const Value& row) {
    auto picked = rows::curtainOf(row);
    if (!picked) return;
    // In the chosen view a pick means editing, and it also forgets a blocked given picture.
    if (viewState_.view() != GIVEN) {
        lastBlockedCurtain_.reset();
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(EDIT_CURTAIN), row));
        return;
    }
    if (picked->isVIP()) {
        // While the own profile is still loading, the pick does nothing.
        const auto status = ownVipStatus();
        if (!status) return;
        // A status the client does not know counts as none: VIP-only pictures stay VIP-only.
        if (!VipMembership::isVip(*status)) {
            // Compares the image objects themselves. Picking A, then A again tells the user;
            // picking A, B, A stays silent, since B replaced A in between.
            if (picked == lastBlockedCurtain_) {
                const std::string key = "curtainBlockedByVIPFeedback_" + type_.str();
                if (auto host = host_.lock()) host->tell(findText(texts::snapshot::BUNDLE, Text(key)));
            }
            lastBlockedCurtain_ = picked;
            return;
        }
    }
    // The photo gets an image object of its own, so making it removable does not touch the
    // catalogue's entry.
    auto copy = std::make_shared<CurtainImage>(picked->large(), picked->small());
    copy->setScaleMode(picked->scaleMode());
    copy->setIsGiven(picked->isGiven());
    copy->setIsVIP(picked->isVIP());
    copy->setRemovable(true);
    addToPhoto(copy);
    // A successful pick closes the catalogue and returns to the chosen pictures.
    setViewState(Text(""));
    lastBlockedCurtain_.reset();
}

}  // namespace kalvo::snapshot
