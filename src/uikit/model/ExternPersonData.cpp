/*
 * Joins name and address with "|", which stays when both are null: the result is "|".
 */
#include "uikit/model/ExternPersonData.h"

#include <string>

namespace kalvo {

Text ExternPersonData::getStringForService() const {
    std::string out(externName_.isNull() ? std::string_view() : externName_.view());
    out += '|';
    if (!email_.isNull()) out += email_.view();
    return Text(out);
}

}  // namespace kalvo
