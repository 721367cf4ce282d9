/*
 * Shows one trick as a push button that is either open or locked behind a paw with a level.
 * Setters store a value, mark what changed and ask for a commit; commitProperties then touches the
 * inner button and the paw once, however many setters ran before it. The paw exists only between a
 * commit that locks and one that unlocks, so code using it has to check for null.
 */
#include "module/petProfile/TrickButton.h"

#include <vector>

#include "module/petProfile/PawWithNumber.h"
#include "module/petProfile/PetProfileWindow.texts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/Button.h"

namespace kalvo {

TrickButton::TrickButton() : button_(std::make_shared<uikit::Button>()) {
    button_->setStyleName(Text("ButtonBlackDisabled"));
    button_->setStyle(Text("textAlign"), Value(Text("left")));
    button_->setStyle(Text("paddingLeft"), Value(2));
    // Locked is the starting value, so the button takes no click even before the first commit.
    button_->setEnabled(trickUnlocked_);
    // The label is looked up from its key at commit, so a change of language just has to mark it
    // as changed.
    localeChange_ = platform::ResourceManager::getInstance().addEventListener(Text(platform::ResourceManager::CHANGE),
                                                                              [this](platform::Event&) {
                                                                                  if (auto* self = this) {
                                                                                      self->labelChanged_ = true;
                                                                                      self->invalidateProperties();
                                                                                  }
                                                                              });
}

TrickButton::~TrickButton() = default;

void TrickButton::setRequiredLevel(int32_t v) {
    requiredLevel_ = v;
    levelChanged_ = true;
    invalidateProperties();
}

void TrickButton::setTrickUnlocked(bool v) {
    trickUnlocked_ = v;
    lockChanged_ = true;
    invalidateProperties();
}

void TrickButton::setButtonIcon(Value icon) {
    buttonIcon_ = std::move(icon);
    iconChanged_ = true;
    invalidateProperties();
}

void TrickButton::setResourceBundle(Text bundle) {
    resourceBundle_ = std::move(bundle);
    labelChanged_ = true;
    invalidateProperties();
}

void TrickButton::setResourceName(Text key) {
    resourceName_ = std::move(key);
    labelChanged_ = true;
    invalidateProperties();
}

void TrickButton::createChildren() {
    if (!button_->parent()) addChild(button_);
}

void TrickButton::commitProperties() {
    if (iconChanged_) {
        iconChanged_ = false;
        button_->setIcon(buttonIcon_);
    }
    // The flag starts out true, so the first commit builds the locked look even if
    // setTrickUnlocked was never called. The tooltip is composed here from petName, a plain field
    // that marks nothing, so the name has to be set before this commit.
    if (lockChanged_) {
        lockChanged_ = false;
        if (trickUnlocked_) {
            if (paw_) {
                removeChild(paw_);
                paw_.reset();
            }
            button_->setEnabled(true);
            button_->setToolTip(Text(""));
        } else {
            // A paw that is already there is reused, so locking twice does not stack a second one.
            if (!paw_) {
                paw_ = std::make_shared<PawWithNumber>();
                paw_->setName(Text("lockPaw"));
                addChild(paw_);
            }
            paw_->setPawValue(requiredLevel_);
            button_->setEnabled(false);
            button_->setToolTip(texts::petProfile::trickRestriction(petName, requiredLevel_));
        }
        // A paw made just now has no position or size yet; the layout pass gives it both.
        invalidateDisplayList();
    }
    if (levelChanged_) {
        levelChanged_ = false;
        // Covers a level that changes while the lock state stays. An unlocked trick has no paw,
        // and the stored level waits for the next locking.
        if (paw_) paw_->setPawValue(requiredLevel_);
    }
    if (labelChanged_) {
        labelChanged_ = false;
        // A null or empty key gives a blank label without a lookup.
        button_->setLabel(resourceName_.isNull() || resourceName_.empty()
                              ? Text("")
                              : platform::ResourceManager::getInstance().getString(resourceBundle_, resourceName_));
    }
}

void TrickButton::measure() {
    setMeasuredWidth(WIDTH);
    setMeasuredHeight(HEIGHT);
}

void TrickButton::updateDisplayList(double w, double h) {
    button_->setActualSize(w, h);
    if (paw_) {
        // The paw lies over the button's right end, centred in height; at a width of 170 its right
        // edge is at 168.
        paw_->move(w - PawWithNumber::SIZE - 2, (h - PawWithNumber::SIZE) / 2);
        paw_->setActualSize(PawWithNumber::SIZE, PawWithNumber::SIZE);
    }
}

}  // namespace kalvo
