/*
 * Draws one square tile for an add entry and turns a click on it into an event that carries the
 * entry. setData is the entry point: it takes the row apart into entry, type and view state, sets
 * the tooltip and asks for a repaint. The pointer listeners made in createChildren only flip the
 * hover flag, again followed by a repaint. updateDisplayList then paints from those two stored
 * states alone, so a change to either must invalidate the display list to become visible.
 */
#include "module/snapshot/curtains/AddRenderer.h"

#include <utility>

#include "module/snapshot/Snapshot.texts.h"
#include "module/snapshot/curtains/CurtainImage.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo::snapshot {

AddRenderer::AddRenderer() {
    setButtonMode(true);
    setUseHandCursor(true);
}

AddRenderer::~AddRenderer() = default;

// For an upload entry in the background list the key is "add_upload_bkg". A text that is missing
// or empty counts as not found; then "back" falls back to the shared toolbar text and the other
// kinds get a null Text.
Text AddRenderer::tooltipFor(const AddInfo& add, const Text& type) {
    // The key names the entry's kind and the curtain's type.
    const std::string key = "add_" + add.kind().str() + "_" + type.str();
    Text text = findText(texts::snapshot::BUNDLE, Text(key));
    if (!text.isNull() && !text.empty()) return text;
    if (add.kind().view() == "back") return texts::toolbar::generalBack();
    return Text();
}

void AddRenderer::setOver(bool over) {
    over_ = over;
    invalidateDisplayList();
}

// The subscriptions are kept in pointer_, and the callbacks reach the tile through a weak
// reference, so they do not keep it alive.
void AddRenderer::createChildren() {
    auto weak = weakOf(this);
    pointer_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OVER), weakly(weak, &AddRenderer::setOver, true)));
    pointer_.push_back(
        addEventListener(Text(platform::MouseEvent::ROLL_OUT), weakly(weak, &AddRenderer::setOver, false)));
    pointer_.push_back(addEventListener(
        Text(platform::MouseEvent::CLICK), platform::weakly(weak, [](AddRenderer* self, platform::Event&) {
            // A row without an add entry leaves add_ null, and a click on such a tile raises
            // nothing.
            if (!self->add_) return;
            self->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                Text(ADD_CURTAIN), Value(std::static_pointer_cast<Object>(self->add_)), true));
        })));
}

void AddRenderer::setData(const Value& row) {
    data_ = row;
    add_ = AddInfo::of(row);
    type_ = rows::typeOf(row);
    // An empty view state matches none of the icon branches in updateDisplayList, so such a tile
    // shows just its background.
    viewState_ = add_ ? add_->kind() : Text("");
    setToolTip(add_ ? tooltipFor(*add_, type_) : Text(""));
    invalidateDisplayList();
}

void AddRenderer::measure() {
    setMeasuredWidth(SIZE);
    setMeasuredHeight(SIZE);
}

void AddRenderer::updateDisplayList(double w, double h) {
    auto& g = graphics();
    g.clear();
    g.beginFill(over_ ? 0xD8E8FF : 0xEEEEEE);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The kind's icon: a plus to upload, a grid of four to choose a given one, an arrow back.
    g.beginFill(0x555555);
    const double cx = w / 2, cy = h / 2;
    const std::string_view kind = viewState_.view();
    if (kind == "upload") {
        // One outline, so the crossing is filled once.
        const double a = 3, b = 12;
        // The arms are 2a = 6 thick and 2b = 24 long. In a 60 x 60 tile the centre is (30, 30), so
        // the outline starts at (27, 18) and returns there with its last point.
        g.moveTo(cx - a, cy - b);
        for (const auto& [px, py] : {std::pair{a, -b},
                                     {a, -a},
                                     {b, -a},
                                     {b, a},
                                     {a, a},
                                     {a, b},
                                     {-a, b},
                                     {-a, a},
                                     {-b, a},
                                     {-b, -a},
                                     {-a, -a},
                                     {-a, -b}})
            g.lineTo(cx + px, cy + py);
    } else if (kind == "template") {
        // i % 2 gives the column and i / 2 the row. The squares start at -12 and +2 from the
        // centre and are 10 wide, which leaves a gap of 4 and spans -12 to +12.
        for (int i = 0; i < 4; ++i) g.drawRect(cx - 12 + (i % 2) * 14, cy - 12 + (i / 2) * 14, 10, 10);
    } else if (kind == "back") {
        // A triangle pointing left: in a 60 x 60 tile its tip is at (18, 30) and its upright side
        // at x = 38, from y = 18 to 42.
        g.moveTo(cx - 12, cy);
        g.lineTo(cx + 8, cy - 12);
        g.lineTo(cx + 8, cy + 12);
        g.lineTo(cx - 12, cy);
    }
    g.endFill();
}

}  // namespace kalvo::snapshot
