/*
 * Shows one contest entry as a standing picture and lays two boxes above it on request. The
 * setters and the show and hide calls only record what is wanted; commitProperties carries it out
 * in a fixed order, and updateDisplayList redraws the picture and places the boxes. A new entry
 * loads its picture by one of three routes: the repository's reference, a plain web address, or,
 * for a path that is not valid, a grey replacement chosen by the entrant's profile. loadRound_
 * ties each load and each pending profile read to the entry it began for, so late answers are
 * dropped.
 */
#include "module/avatarContest/view/AvatarStyleRenderer.h"

#include <string>
#include <utility>

#include "core/avatar/AvatarViewUtils.h"
#include "core/loader/PersistentCache.h"
#include "core/loader/QueuedLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/avatarContest/view/AvatarStyleBoxes.h"
#include "module/avatarContest/view/ContestArt.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/Sprite.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.avatarContest.AvatarStyleRenderer");
}

// Saturation 0 and brightness 1.25: each channel becomes the pixel's grey, a quarter lighter.
constexpr double kR = 0.299 * 1.25, kG = 0.587 * 1.25, kB = 0.114 * 1.25;
// The three colour rows are identical, which makes red, green and blue equal; the last row passes
// alpha through. The weights add up to 1.25, so a grey of 100 becomes 125.
const ColorMatrixFilter kReplacedLook{{kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, 0, 0, 0, 1, 0}};

Text previewAddress(const AvatarContestEntry* entry) {
    const auto& preview = entry ? entry->preview() : nullptr;
    return preview ? preview->publicUrl() : Text();
}

// The match is case-sensitive and needs the full scheme, so a relative path is turned down and
// nothing is loaded for it.
bool isWebAddress(const Text& url) {
    return !url.isNull() && (url.view().starts_with("http://") || url.view().starts_with("https://"));
}

}  // namespace

AvatarStyleRenderer::AvatarStyleRenderer() {
    setName(Text("avatarStyleRenderer"));
    picture_ = std::make_shared<platform::Sprite>();
    picture_->setName(Text("stylePicture"));
}

AvatarStyleRenderer::~AvatarStyleRenderer() {
    // Ends a load still under way, so that its events do not reach a figure that is gone.
    detachLoad();
}

// Null is accepted and brings back the default figure at the next property pass.
void AvatarStyleRenderer::setStyle(std::shared_ptr<AvatarContestEntry> entry) {
    if (entry == style_) return;
    style_ = std::move(entry);
    styleChanged_ = true;
    invalidateProperties();
}

void AvatarStyleRenderer::setVotes(std::shared_ptr<Votes> votes) {
    if (votes == votes_) return;
    votes_ = std::move(votes);
    votesChanged_ = true;
    invalidateProperties();
}

// Show and hide clear each other's flag, so the two are not both set and the last call before the
// pass wins. The vote result pair works the same way.
void AvatarStyleRenderer::displayTryOnBox() {
    showTryOn_ = true;
    hideTryOn_ = false;
    invalidateProperties();
}

void AvatarStyleRenderer::hideTryOnBox() {
    hideTryOn_ = true;
    showTryOn_ = false;
    invalidateProperties();
}

void AvatarStyleRenderer::displayVoteResults() {
    showResults_ = true;
    hideResults_ = false;
    invalidateProperties();
}

void AvatarStyleRenderer::hideVoteResults() {
    hideResults_ = true;
    showResults_ = false;
    invalidateProperties();
}

// A removed box stays in its member for reuse, so its parent, not the pointer, tells whether it
// shows.
bool AvatarStyleRenderer::tryOnBoxShown() const {
    return tryOnBox_ && tryOnBox_->parent().get() == this;
}

bool AvatarStyleRenderer::voteResultsShown() const {
    return resultBox_ && resultBox_->parent().get() == this;
}

void AvatarStyleRenderer::createChildren() {
    platform::UIComponent::createChildren();
    // Added before any box can be, so the boxes lie above the picture.
    addChild(picture_);
}

template <class Box>
void AvatarStyleRenderer::showBox(const std::shared_ptr<Box>& box) {
    // A box already attached is not added again, but its fade still restarts from zero.
    if (box->parent().get() != this) addChild(box);
    // Each showing fades the box in.
    box->setAlpha(0);
    Tweens::current().to(box, BOX_FADE_SECONDS, {{Text("alpha"), 1}}, {.ease = Easing::quadOut});
    // Boxes get their size and place only in updateDisplayList; without this a newly added one
    // would stay at the origin.
    invalidateDisplayList();
}

void AvatarStyleRenderer::commitProperties() {
    platform::UIComponent::commitProperties();
    // The entry and the votes are settled before the show and hide flags, so a box asked for in
    // the same pass opens with the new data.
    if (styleChanged_) {
        styleChanged_ = false;
        loadPreview();
        if (tryOnBox_) {
            if (style_) {
                tryOnBox_->setStyle(style_);
                tryOnBox_->setVisible(true);
            } else if (tryOnBox_->parent().get() == this) {
                removeChild(tryOnBox_);
            }
        }
    }
    if (votesChanged_) {
        votesChanged_ = false;
        if (resultBox_) {
            if (votes_)
                resultBox_->setVotes(votes_);
            else if (resultBox_->parent().get() == this)
                removeChild(resultBox_);
        }
    }
    if (showTryOn_) {
        showTryOn_ = false;
        // Each box is made at its first request and kept. Passing the entry again costs nothing if
        // it is unchanged, and catches up a box that missed a change.
        if (!tryOnBox_) tryOnBox_ = std::make_shared<AvatarStyleTryOnBox>();
        tryOnBox_->setStyle(style_);
        showBox(tryOnBox_);
    }
    if (hideTryOn_) {
        hideTryOn_ = false;
        if (tryOnBox_ && tryOnBox_->parent().get() == this) removeChild(tryOnBox_);
    }
    if (showResults_) {
        showResults_ = false;
        if (!resultBox_) resultBox_ = std::make_shared<AvatarStyleVoteResultBox>();
        resultBox_->setVotes(votes_);
        showBox(resultBox_);
    }
    if (hideResults_) {
        hideResults_ = false;
        if (resultBox_ && resultBox_->parent().get() == this) removeChild(resultBox_);
    }
}

// --- the preview

void AvatarStyleRenderer::detachLoad() {
    // The listeners go before unload(), so nothing the unloading sets off comes back to this
    // figure. Calling this with no load under way does no harm.
    loadListeners_.clear();
    if (loader_) loader_->unload();
    loader_.reset();
}

// The direct routes call this before load(), so that no event is missed. It adds to loadListeners_
// without clearing, so the previous load must have been detached already.
void AvatarStyleRenderer::watch(const std::shared_ptr<platform::Loader>& loader) {
    loader_ = loader;
    auto weak = platform::weakOf(this);
    // Copied into the listeners by value: a load begun in round 3 that completes after the entry
    // changed finds loadRound_ at 4 and is ignored.
    const uint64_t round = loadRound_;
    auto& info = *loader->contentLoaderInfo();
    loadListeners_.push_back(info.addEventListener(
        Text("complete"), platform::weakly(weak, [round](AvatarStyleRenderer* self, platform::Event&) {
            if (self->loadRound_ != round || !self->loader_) return;
            // Content that is no bitmap, or one without pixels, is passed over and the default
            // figure stays.
            auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(self->loader_->content());
            if (!bitmap || !bitmap->bitmapData()) return;
            self->preview_ = bitmap->bitmapData();
            self->invalidateDisplayList();
        })));
    loadListeners_.push_back(info.addEventListener(
        Text("ioError"), platform::weakly(weak, [round](AvatarStyleRenderer* self, platform::Event&) {
            if (self->loadRound_ != round) return;
            // The default figure stays.
            self->loadListeners_.clear();
            logger().debug("error while loading avatar style preview", {});
        })));
}

void AvatarStyleRenderer::loadPreview() {
    // All of this comes before the first return, so even a null entry ends the old load, makes its
    // late answers stale and takes its picture and grey look away.
    detachLoad();
    ++loadRound_;
    preview_.reset();
    grey_ = false;
    invalidateDisplayList();
    if (!style_) return;
    const Text address = previewAddress(style_.get());
    if (!AvatarViewUtils::isValidAvatarPath(address)) {
        // Set before the replacement arrives, so the default figure is drawn grey in the meantime
        // too.
        grey_ = true;
        loadReplacement();
        return;
    }
    auto reference = std::dynamic_pointer_cast<ResourceRefImpl>(style_->preview());
    if (reference) {
        // If the reference yields no loader, the default figure stays.
        if (auto loader = reference->getLoader<QueuedLoader>(style_, 0)) watch(loader);
        return;
    }
    // A reference the repository does not know: its public web address, if any, directly.
    if (!isWebAddress(address)) return;
    auto loader = std::make_shared<platform::Loader>();
    watch(loader);
    const URLRequest request(address.str());
    // The cache gets the loader's info before load() starts, under a store id derived from the
    // address.
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, *loader->contentLoaderInfo());
    loader->load(request);
}

void AvatarStyleRenderer::loadReplacement() {
    auto host = ProfileHost::getInstance();
    if (!host || !style_) return;
    const uint64_t round = loadRound_;
    std::shared_ptr<IBaseProfileInfo> profile;
    try {
        profile = host->getBaseProfileInfo(style_->profileId(), true);
    } catch (const ItemPendingError& pending) {
        // Runs again when the profile is in, unless the figure shows another entry by then.
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        wait.addResponder(makeResponder(platform::weaklyGuarded(
                                            weak, [round](AvatarStyleRenderer& s) { return s.loadRound_ == round; },
                                            [](AvatarStyleRenderer* self, const Value&) { self->loadReplacement(); }),
                                        [](const Value&) {}));
        return;
    }
    if (!profile) return;
    // A profile without a sex still asks for a replacement path, under "UNKNOWN".
    const Text sex = profile->sex() ? profile->sex()->val() : Text("UNKNOWN");
    const Text url = AvatarViewUtils::getReplacementAvatarPreviewPath(sex.view());
    if (!isWebAddress(url)) return;
    // Needs no detachLoad() first: loadPreview has just done it, and the invalid-path route sets
    // no loader before this point, even when the profile comes late.
    auto loader = std::make_shared<platform::Loader>();
    watch(loader);
    const URLRequest request(url.str());
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, *loader->contentLoaderInfo());
    loader->load(request);
}

// --- drawing

void AvatarStyleRenderer::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

// Rebuilds the picture from nothing at each display pass. The width is ignored: only the height
// sets the scale, so a broad picture may reach past the figure's sides.
void AvatarStyleRenderer::drawPicture(double, double h) {
    while (picture_->numChildren() > 0) picture_->removeChildAt(0);
    DisplayObjectPtr art;
    double naturalW = ContestAvatarDefault::WIDTH, naturalH = ContestAvatarDefault::HEIGHT;
    if (preview_) {
        art = std::make_shared<platform::Bitmap>(preview_, true);
        naturalW = preview_->width();
        naturalH = preview_->height();
    } else if (Runtime* rt = Runtime::currentOrNull(); rt && !contestArt(ContestAvatarDefault::NAME).isNull()) {
        art = createKitArt(rt->classes(), ContestAvatarDefault::NAME);
    }
    // Without art the sprite stays empty; a natural height of zero would otherwise be divided by
    // below.
    if (!art || naturalH <= 0) return;
    // As high as the figure, its proportions kept, its bottom centre on the origin.
    const double scale = h / naturalH;
    // A preview of 200 x 600 in a figure 300 high gets scale 0.5, x -50 and y -300, and so spans
    // -50 to 50 and -300 to 0.
    art->setScaleX(scale);
    art->setScaleY(scale);
    art->setX(-naturalW * scale / 2);
    art->setY(-h);
    picture_->addChild(art);
    // The filter sits on the sprite, which outlives each picture, so the empty list is needed to
    // take the grey off again.
    picture_->setFilters(grey_ ? FilterList{kReplacedLook} : FilterList{});
}

void AvatarStyleRenderer::updateDisplayList(double w, double h) {
    drawPicture(w, h);
    if (tryOnBoxShown()) {
        const double bw = tryOnBox_->getExplicitOrMeasuredWidth(), bh = tryOnBox_->getExplicitOrMeasuredHeight();
        tryOnBox_->setActualSize(bw, bh);
        // For a figure 300 high and a box of 170 x 55 this gives x -85 and y -300 - 75 - 55 =
        // -430, so the box ends at -375.
        tryOnBox_->move(-bw / 2, -h - TRY_ON_GAP - bh);
    }
    if (voteResultsShown()) {
        const double bw = resultBox_->getExplicitOrMeasuredWidth(), bh = resultBox_->getExplicitOrMeasuredHeight();
        resultBox_->setActualSize(bw, bh);
        // A box of 55 x 40 lands at x -27.5 and y -350 and ends at -310, below the try-on box, so
        // both can show at once.
        resultBox_->move(-bw / 2, -h - RESULT_GAP - bh);
    }
}

}  // namespace kalvo
