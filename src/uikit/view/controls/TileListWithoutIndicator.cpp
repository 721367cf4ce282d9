/*
 * Turns off the tile list's three indicator switches and its selection once, at construction.
 */
#include "uikit/view/controls/TileListWithoutIndicator.h"

namespace kalvo {

TileListWithoutIndicator::TileListWithoutIndicator() {
    displayListCaretIndicator = false;
    displayListHighlightIndicator = false;
    displayListSelectionIndicator = false;
    selectable = false;
}

}  // namespace kalvo
