/*
 * Joins format, problem and offset into one message, such as "AMF0 encode: more than 65535 headers
 * or bodies at offset 0".
 */
#include "platform/amf/AmfError.h"

#include <string>

namespace kalvo::platform {

AmfError::AmfError(std::string_view format, std::string_view what, std::size_t offset)
    : Error(Text(std::string(format) + ": " + std::string(what) + " at offset " + std::to_string(offset))),
      offset_(offset) {}

}  // namespace kalvo::platform
