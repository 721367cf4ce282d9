#pragma once

#include <memory>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::billing {

// What every payment page shares: the bundles it shows, the view state "reopenState" in which
// it offers to open the provider page again for REOPEN_HINT_MS, and the country helpers of the
// pages that choose a country.
class PayPerCallAndSMSBase : public platform::Canvas {
public:
    static constexpr const char* REOPEN_STATE = "reopenState";
    static constexpr int64_t REOPEN_HINT_MS = 10000;

    PayPerCallAndSMSBase();
    ~PayPerCallAndSMSBase() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& bundleCollection() const { return bundleCollection_; }
    virtual void setBundleCollection(std::shared_ptr<ArrayCollection> bundles);

    // Back to the base state; the reopen timer counts as no longer pending either way.
    virtual void removeReopenState();
    bool reopenTimerPending() const { return reopenStateTimeout_.pending(); }

    // Lower-cases the text and folds the 13 accented vowels á é í ó ú à è ì ò ù ä ü ö to plain ones;
    // other letters (ß, ñ, ç, å, ...) stay.
    static Text replaceDiacritics(const Text& text);
    // The order of two country names, folded as above and compared by UTF-16 code units: -1, 0 or 1.
    static int sortText(const Text& a, const Text& b);
    // The signed-on user's payment country: the current country, else the home country (each
    // unless unset or "UNKNOWN"), else "US".
    static Text getUserCountry();

protected:
    // Enters "reopenState" and, unless a timer is pending, starts the one that leaves it.
    void enterReopenState();
    // The page left the screen: no timer stays pending and the hint goes.
    virtual void handleRemovedFromStage(Event& e);

private:
    std::shared_ptr<ArrayCollection> bundleCollection_;
    platform::PendingTimer reopenStateTimeout_;
    Subscription removedFromStage_;
};

}  // namespace kalvo::billing
