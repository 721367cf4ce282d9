#include "module/billingV2/view/PayPerCallAndSMSBase.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/Contexts.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "platform/ui/State.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::billing {

namespace {

char16_t lowerCase(char16_t c) {
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 0x20);
    // Latin-1 capitals (not the multiplication sign).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    // Latin Extended-A: capital and small letters alternate.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0) return static_cast<char16_t>(c + 1);
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1) return static_cast<char16_t>(c + 1);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

char16_t plainVowel(char16_t c) {
    switch (c) {
        case u'á':
        case u'à':
        case u'ä':
            return u'a';
        case u'é':
        case u'è':
            return u'e';
        case u'í':
        case u'ì':
            return u'i';
        case u'ó':
        case u'ò':
        case u'ö':
            return u'o';
        case u'ú':
        case u'ù':
        case u'ü':
            return u'u';
        default:
            return c;
    }
}

bool known(const Text& country) {
    return !country.isNull() && !country.empty() && country != "UNKNOWN";
}

}  // namespace

PayPerCallAndSMSBase::PayPerCallAndSMSBase() {
    addState(platform::State{Text(REOPEN_STATE), Text(), {}});
    removedFromStage_ = addEventListener(Text(Event::REMOVED_FROM_STAGE), [this](Event& e) {
        if (e.target() == this) handleRemovedFromStage(e);
    });
}

PayPerCallAndSMSBase::~PayPerCallAndSMSBase() = default;

void PayPerCallAndSMSBase::setBundleCollection(std::shared_ptr<ArrayCollection> bundles) {
    if (bundles == bundleCollection_) return;
    auto old = std::move(bundleCollection_);
    bundleCollection_ = std::move(bundles);
    dispatchPropertyChange(
        Text("bundleCollection"), old ? Value(std::static_pointer_cast<Object>(old)) : Value::null(),
        bundleCollection_ ? Value(std::static_pointer_cast<Object>(bundleCollection_)) : Value::null());
}

void PayPerCallAndSMSBase::removeReopenState() {
    if (currentState() == REOPEN_STATE) setCurrentState(Text());
    reopenStateTimeout_.reset();
}

void PayPerCallAndSMSBase::enterReopenState() {
    setCurrentState(Text(REOPEN_STATE));
    // A repeated pay action while the hint shows does not prolong it.
    if (reopenStateTimeout_.pending()) return;
    reopenStateTimeout_ = platform::EventLoop::current().setTimeout(REOPEN_HINT_MS, [self = platform::weakOf(this)] {
        if (auto page = self.lock()) page->removeReopenState();
    });
}

void PayPerCallAndSMSBase::handleRemovedFromStage(Event&) {
    reopenStateTimeout_.reset();
    removeReopenState();
}

Text PayPerCallAndSMSBase::replaceDiacritics(const Text& text) {
    if (text.isNull()) return text;
    std::u16string s = text.toUtf16();
    for (auto& c : s) c = plainVowel(lowerCase(c));
    return Text::fromUtf16(s);
}

int PayPerCallAndSMSBase::sortText(const Text& a, const Text& b) {
    const int order = Text::compareUtf16(replaceDiacritics(a), replaceDiacritics(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

Text PayPerCallAndSMSBase::getUserCountry() {
    if (auto users = Contexts::available(contexts::User))
        if (auto user = users->as<IUserHost>().authUser())
            if (auto profile = user->profile()) {
                if (known(profile->currentCountry())) return profile->currentCountry();
                if (known(profile->country())) return profile->country();
            }
    return Text("US");
}

}  // namespace kalvo::billing
