#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

class UIComponent;

// A display object named by a style or a property: a display object as it is, a class
// (a class value, or its qualified name as text, looked up in the runtime's classes) as a new
// instance of it. Null for anything else, also for a class whose instances are no display
// objects.
DisplayObjectPtr createDisplayObject(const Value& v);

// The colour of a style as 0xRRGGBB, or fallback when the style is no number.
uint32_t styleColor(const UIComponent& c, std::string_view name, uint32_t fallback);

// The text format of a component's text styles: "fontFamily", "fontSize", "fontWeight",
// "fontStyle", "textDecoration", "textAlign", "color" (or "disabledColor" when disabled).
TextFormat textFormatFromStyles(const UIComponent& c);

// The height of one line of text in a format, without the field's gutters.
double textLineHeight(const TextFormat& f);

class TextField;

// The framework's truncation: when the field's text with its gutters is wider than available,
// the field shows the longest start of full that fits followed by "...", or "..." alone when
// none fits (never ending inside a surrogate pair). True when the text was cut.
bool truncateFieldText(TextField& field, const std::u16string& full, double available);

}  // namespace kalvo::platform
