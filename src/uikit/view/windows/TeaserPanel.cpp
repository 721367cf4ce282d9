/*
 * Builds a clickable box out of a picture, a headline and a text that it reads from a locale
 * bundle. The name setters and the locale listener only mark the properties as stale;
 * commitProperties then does the reading and asks for a new measure and layout. Both measure and
 * updateDisplayList rest on whether the picture is visible, which commitProperties decides. They
 * also repeat the same PAD and GAP sums, so a change to one needs the matching change in the
 * other.
 */
#include "uikit/view/windows/TeaserPanel.h"

#include <algorithm>

#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

namespace {
// PAD stays free along the four edges; GAP separates the picture from the texts and the headline
// from the text below it.
constexpr double PAD = 8;
constexpr double GAP = 4;
}  // namespace

TeaserPanel::TeaserPanel() {
    setButtonMode(true);
    setUseHandCursor(true);
    // The parts take no clicks of their own: every click is the box's.
    setMouseChildren(false);
    headline_ = std::make_shared<platform::Label>();
    headline_->setName(Text("teaserHeadline"));
    headline_->setStyle(Text("fontWeight"), Value(Text("bold")));
    text_ = std::make_shared<PatchedText>();
    text_->setName(Text("teaserText"));
    image_ = std::make_shared<LazyImage>();
    image_->setName(Text("teaserImage"));
    image_->setVisible(false);
    setHeaderSize(DEFAULT_HEADER_SIZE);
}

TeaserPanel::~TeaserPanel() = default;

void TeaserPanel::setResourceBundleName(const Text& bundle) {
    if (bundle == bundle_) return;
    bundle_ = bundle;
    invalidateProperties();
}

void TeaserPanel::setResourceName(const Text& name) {
    if (name == resourceName_) return;
    resourceName_ = name;
    invalidateProperties();
}

// There is no check for an unchanged size here: the constructor passes the value headerSize_
// already holds, and an early return would leave the headline without its fontSize style. The
// headline must exist before the call.
void TeaserPanel::setHeaderSize(double size) {
    headerSize_ = size;
    headline_->setStyle(Text("fontSize"), Value(size));
    invalidateSize();
    invalidateDisplayList();
}

void TeaserPanel::createChildren() {
    platform::Canvas::createChildren();
    // The headline's parent stands for all three parts, which are added together, so a second call
    // adds nothing twice.
    if (!headline_->parent())
        for (const auto& part : std::initializer_list<platform::DisplayObjectPtr>{image_, headline_, text_})
            addChild(part);
    // Followed from its first showing on, once it can be held weakly.
    if (!localeChanges_.active())
        localeChanges_ = texts::resources().addEventListener(
            Text(platform::ResourceManager::CHANGE), [this](Event&) { invalidateProperties(); }, weakOf(this));
}

Text TeaserPanel::key(const char* part) const {
    return Text("teaser_" + resourceName_.str() + part);
}

void TeaserPanel::commitProperties() {
    platform::Canvas::commitProperties();
    auto& resources = texts::resources();
    const bool named = !bundle_.empty() && !resourceName_.empty();
    headline_->setText(named ? resources.getString(bundle_, key("_Headline")) : Text());
    text_->setText(named ? resources.getString(bundle_, key("_Text")) : Text());
    const Value picture = named ? resources.getObject(bundle_, key("_Image")) : Value();
    // Visibility is settled before the size is invalidated, because measure and updateDisplayList
    // give the picture room only while it is visible.
    image_->setVisible(!picture.isNullish());
    image_->setSource(picture);
    invalidateSize();
    invalidateDisplayList();
}

void TeaserPanel::measure() {
    platform::Canvas::measure();
    // With a picture of 40 by 30, a headline of 100 by 12 and a text of 80 by 20, the box measures
    // 16 + 44 + 100 = 160 wide and 16 + max(36, 30) = 52 high.
    const double imageW = image_->visible() ? image_->measuredWidth() + GAP : 0;
    const double textH = headline_->measuredHeight() + GAP + text_->measuredHeight();
    setMeasuredHeight(PAD * 2 + std::max(textH, image_->visible() ? image_->measuredHeight() : 0.0));
    setMeasuredWidth(PAD * 2 + imageW + std::max(headline_->measuredWidth(), text_->measuredWidth()));
}

void TeaserPanel::updateDisplayList(double w, double h) {
    platform::Canvas::updateDisplayList(w, h);
    double x = PAD;
    if (image_->visible()) {
        image_->setActualSize(image_->measuredWidth(), std::min(image_->measuredHeight(), h - PAD * 2));
        image_->move(PAD, PAD);
        x += image_->measuredWidth() + GAP;
    }
    // At a width of 160 with a picture 40 wide, x is 8 + 44 = 52 and the texts get 160 - 52 - 8 =
    // 100. A box too narrow for any text gives 0 instead of a negative width.
    const double textW = std::max(0.0, w - x - PAD);
    headline_->setActualSize(textW, headline_->measuredHeight());
    headline_->move(x, PAD);
    // The text wraps at the width left beside the picture.
    if (text_->explicitWidth() != textW) text_->setWidth(textW);
    text_->setActualSize(textW, text_->measuredHeight());
    text_->move(x, PAD + headline_->measuredHeight() + GAP);
}

}  // namespace kalvo
