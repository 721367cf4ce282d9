#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/value/ClassInfo.h"
#include "runtime/context/ContextDeclaration.h"

namespace kalvo {

// The declaration file "bootstrap.ctz": one zlib stream holding one AMF3 value (a list or map of
// context declarations, with their state records and dependency descriptions as typed objects),
// optionally followed by the scripts version as a signed 32-bit big-endian integer.
struct DeclarationFile {
    std::vector<std::shared_ptr<ContextDeclaration>> declarations;
    Text scriptsVersion{"unknown"};
};

namespace declaration_aliases {
inline constexpr std::string_view kDeclaration = "com.kalvo.core.context.ContextDeclaration";
inline constexpr std::string_view kState = "com.kalvo.core.context.ContextStateDeclaration";
inline constexpr std::string_view kDependency = "com.kalvo.core.context.ContextDependencyDescription";
}  // namespace declaration_aliases

// A declaration file is small: inflated beyond this, it is not one.
inline constexpr std::size_t kDeclarationFileInflateLimit = 64u * 1024 * 1024;

// Binds the three aliases of the file's records in a registry.
void registerDeclarationClasses(ClassRegistry& classes);

// Reads the file; a damaged file throws Error. Inflating is capped.
DeclarationFile readDeclarationFile(std::span<const uint8_t> bytes, const ClassRegistry& classes);
// Writes the file (the test world serves one; tools make them).
std::vector<uint8_t> writeDeclarationFile(const DeclarationFile& file, const ClassRegistry& classes,
                                          bool withScriptsVersion = true);

}  // namespace kalvo
