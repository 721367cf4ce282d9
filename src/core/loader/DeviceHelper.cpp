/*
 * Recognises an iPhone from the operating-system text that start-up put into the loader settings,
 * ignoring case.
 */
#include "core/loader/DeviceHelper.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/loader/LoaderSettings.h"

namespace kalvo {

bool DeviceHelper::isIphone() {
    std::string os = LoaderSettings::get().operatingSystem;
    // This lowers a copy; the shared setting keeps its spelling.
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return std::tolower(c); });
    return os.find("iphone") != std::string::npos;
}

}  // namespace kalvo
