#pragma once

#include <span>
#include <string_view>

#include "platform/value/Value.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

// A text of the bundle "alert" along the locale chain, "{n}" filled from params; the English text
// where no bundle has the key.
Text alertText(std::string_view key, ValueList params = {});

// The English texts of the bundle "alert" that the alerts use.
std::span<const EnglishText> alertEnglishTexts();

}  // namespace kalvo
