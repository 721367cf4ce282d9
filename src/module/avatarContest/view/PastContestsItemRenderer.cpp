/*
 * Displays one finished contest: its logo, and a line with the winner's picture and name. A new
 * result is only stored and flagged; the next commitProperties() passes it on to the logo, the
 * picture and the name. Logo and name may both arrive later, so each answer is checked against the
 * current loader or winner before it is used. Clicks are turned into events that carry the result
 * or the winner's id, and whoever listens does the opening.
 */
#include "module/avatarContest/view/PastContestsItemRenderer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/loader/PersistentCache.h"
#include "core/profile/ProfileHost.h"
#include "domain/Shared.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/BaseProfile.api.h"
#include "module/avatarContest/AvatarContest.texts.h"
#include "module/avatarContest/events/AvatarContestEvents.h"
#include "module/avatarContest/model/ExtendedAvatarContestInfo.h"
#include "module/avatarContest/view/SmallProfilePreview.h"
#include "platform/display/MouseEvent.h"
#include "platform/log/Log.h"
#include "platform/media/Loader.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/controls/LinkLabel.h"

namespace kalvo {

namespace {

namespace contest = texts::avatarContest;

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.avatarContest.PastContestsItemRenderer");
}

// Logos come from public web addresses only.
bool isWebAddress(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

PastContestsItemRenderer::PastContestsItemRenderer() {
    setName(Text("pastContestsItemRenderer"));
    setWidth(WIDTH);
    setHeight(HEIGHT);
    logo_ = std::make_shared<platform::Image>();
    logo_->setName(Text("contestLogo"));
    logo_->setButtonMode(true);
    picture_ = std::make_shared<SmallProfilePreview>();
    picture_->setButtonMode(true);
    winnerLabel_ = std::make_shared<platform::Label>();
    winnerLabel_->setName(Text("pastWinnerLabel"));
    winnerLabel_->setText(contest::PastWinner());
    name_ = std::make_shared<uikit::LinkLabel>();
    name_->setName(Text("winnerName"));
    showArt(PRELOADER);
}

PastContestsItemRenderer::~PastContestsItemRenderer() {
    // The listeners go first, so that nothing the loader reports while closing reaches this object
    // during its destruction.
    logoListeners_.clear();
    if (logoLoader_) logoLoader_->close();
}

void PastContestsItemRenderer::setPastContestResult(std::shared_ptr<ExtendedPastContestResult> result) {
    // Compares pointers, not contents: the same object set again after a change inside it is
    // ignored. Several results set before the next commit cost one logo load, as only the last is
    // applied.
    if (result == result_) return;
    result_ = std::move(result);
    resultChanged_ = true;
    invalidateProperties();
    dispatchEvent(std::make_shared<platform::Event>(Text("propertyChange")));
}

void PastContestsItemRenderer::createChildren() {
    platform::UIComponent::createChildren();
    addChild(logo_);
    addChild(picture_);
    addChild(winnerLabel_);
    addChild(name_);
    auto weak = platform::weakOf(this);
    listeners_.push_back(logo_->addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](PastContestsItemRenderer* self, platform::Event&) {
            if (!self->result_) return;
            self->dispatchEvent(std::make_shared<AvatarContestShowWinnersOfContestEvent>(
                Text(AvatarContestShowWinnersOfContestEvent::SHOW_WINNERS_OF_CONTEST), self->result_, true));
        })));
    for (const platform::DisplayObjectPtr& part :
         {platform::DisplayObjectPtr(picture_), platform::DisplayObjectPtr(name_)})
        listeners_.push_back(part->addEventListener(Text(platform::MouseEvent::CLICK),
                                                    weakly(weak, &PastContestsItemRenderer::openProfile)));
}

void PastContestsItemRenderer::commitProperties() {
    platform::UIComponent::commitProperties();
    // While the result is null the flag stays set and the parts keep what they show; the next
    // result that is set is then applied.
    if (!resultChanged_ || !result_) return;
    resultChanged_ = false;
    showLogo();
    picture_->setProfileId(result_->contestWinner());
    applyWinnerName();
}

void PastContestsItemRenderer::showArt(const char* name) {
    // Records the requested name even if the runtime has no such class. In that case, or without a
    // runtime, the picture's source becomes null.
    logoShown_ = Text(name);
    Runtime* rt = Runtime::currentOrNull();
    logo_->setSource(rt && rt->classes().findClass(name) ? Value(Text(name)) : Value::null());
}

void PastContestsItemRenderer::showLogo() {
    const auto& reference = result_->contestLogo();
    // No reference: the logo keeps what it shows.
    if (!reference) return;
    const Text url = reference->publicUrl();
    if (url.isNull() || url.empty() || !isWebAddress(url.view())) {
        showArt(DEFAULT_LOGO);
        return;
    }
    // Detaching comes before closing, so the abandoned loader can neither replace the picture nor
    // log an error for an address no longer wanted.
    logoListeners_.clear();
    if (logoLoader_) logoLoader_->close();
    logoLoader_ = std::make_shared<platform::Loader>();
    auto weak = platform::weakOf(this);
    // The bare pointer serves only for comparison in the listener below and is never dereferenced
    // there. A shared pointer held by a listener on the loader's own info could keep the loader
    // alive.
    auto* loader = logoLoader_.get();
    auto& info = *logoLoader_->contentLoaderInfo();
    logoListeners_.push_back(info.addEventListener(
        Text("complete"), platform::weakly(weak, [loader](PastContestsItemRenderer* self, platform::Event&) {
            if (self->logoLoader_.get() != loader) return;
            self->logoShown_ = Text("loaded");
            self->logo_->setSource(Value(std::static_pointer_cast<Object>(self->logoLoader_)));
        })));
    logoListeners_.push_back(info.addEventListener(Text("ioError"), [url](platform::Event&) {
        // The spinner stays; the failure is only traced.
        logger().debug("ioerror {0}", {Value(url)});
    }));
    const URLRequest request(url.str());
    // The cache gets the request and the loader's info before the load starts, so it is in place
    // before the loader has anything to report.
    PersistentCache::cache(PersistentCache::getStoreIDBy(request.url), request, info);
    logoLoader_->load(request);
}

void PastContestsItemRenderer::applyWinnerName() {
    // Cleared first, so the previous winner's name does not stand beside the new picture while the
    // profile is pending. It also stays blank if there is no host or no profile.
    name_->setText(Text(""));
    auto host = result_ ? ProfileHost::getInstance() : nullptr;
    if (!host) return;
    const int32_t winner = result_->contestWinner();
    // A profile that is not there yet is signalled by an exception. The handler registers a
    // responder which runs this whole method again on arrival; should the data still be pending
    // then, it simply waits once more. The error is copied because the caught one is const and a
    // responder has to be added.
    try {
        if (auto profile = host->getBaseProfileInfo(winner, true)) name_->setText(profile->name());
    } catch (const ItemPendingError& pending) {
        auto weak = platform::weakOf(this);
        ItemPendingError wait = pending;
        wait.addResponder(makeResponder(platform::weakly(weak,
                                                         [winner](PastContestsItemRenderer* self, const Value&) {
                                                             // The result may have been exchanged during the
                                                             // wait. If winner 7 was asked for and the item now
                                                             // shows winner 9, the answer for 7 is dropped, as 9
                                                             // has its own request.
                                                             if (!self->result_ ||
                                                                 self->result_->contestWinner() != winner)
                                                                 return;
                                                             self->applyWinnerName();
                                                             self->invalidateDisplayList();
                                                         }),
                                        weakly(weak, &PastContestsItemRenderer::winnerNameFailed)));
    }
}

void PastContestsItemRenderer::winnerNameFailed() {
    name_->setText(Text(""));
}

void PastContestsItemRenderer::openProfile(platform::Event& e) {
    // The raw click ends here, so containers further up get the openProfile event instead of a
    // mouse click as well.
    e.stopPropagation();
    if (!result_) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text("openProfile"), Value(result_->contestWinner()), true));
}

void PastContestsItemRenderer::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void PastContestsItemRenderer::updateDisplayList(double w, double) {
    logo_->move((w - LOGO_WIDTH) / 2, 0);
    logo_->setActualSize(LOGO_WIDTH, LOGO_HEIGHT);
    // The whole logo area takes the click, whatever the picture covers.
    auto& area = logo_->graphics();
    // Cleared on each layout pass, or the rectangles would pile up. The fill has an alpha of 0: it
    // cannot be seen but still counts as a surface for the mouse.
    area.clear();
    area.beginFill(0, 0);
    area.drawRect(0, 0, LOGO_WIDTH, LOGO_HEIGHT);
    area.endFill();
    // The winner's line: the picture 42 px from the top, the caption and the name beside it.
    picture_->move(0, 42);
    winnerLabel_->move(SmallProfilePreview::SIZE + 6, 49);
    // The caption's width depends on its text, so it is measured rather than fixed, and the name
    // starts where the caption ends.
    const double labelWidth = winnerLabel_->getExplicitOrMeasuredWidth();
    winnerLabel_->setActualSize(labelWidth, 18);
    const double nameX = winnerLabel_->x() + labelWidth;
    name_->move(nameX, 49);
    // The name gets the rest of the line: with w = 200 and a caption ending at 120 it is 80 wide.
    // A caption reaching past the edge leaves 0 instead of a negative width.
    name_->setActualSize(std::max(0.0, w - nameX), 18);
}

}  // namespace kalvo
