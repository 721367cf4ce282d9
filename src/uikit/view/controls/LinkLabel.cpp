/*
 * Gives a label its link look and behaviour through settings made once, in the constructor.
 */
#include "uikit/view/controls/LinkLabel.h"

namespace kalvo::uikit {

LinkLabel::LinkLabel() {
    setStyleName(Text("linkLabel"));
    setStyle(Text("textDecoration"), Value(Text("underline")));
    setSelectable(false);
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
}

}  // namespace kalvo::uikit
