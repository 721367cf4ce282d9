#pragma once

#include "platform/ui/controls/Label.h"

namespace kalvo::uikit {

// A one-line text that looks and acts like a link: the style "linkLabel" (underlined), the hand
// cursor, and the label itself takes the click.
class LinkLabel : public platform::Label {
public:
    LinkLabel();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo::uikit
