#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display/Sprite.h"

namespace kalvo {

namespace platform {
class ClassRegistry;
}

// The pictures of the pet windows, drawn by code and registered by name: the pet icons of the
// window and the minimise bar, the paw that carries a level, and one icon per trick. Each is a
// paw print in its colour over its natural size.
class PetArtPicture : public Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    uint32_t color() const { return color_; }

protected:
    PetArtPicture(double size, uint32_t color);

private:
    uint32_t color_;
};

// The qualified name of a pet picture ("com.kalvo.uikit.assets::" and the picture's name).
std::string petArtName(std::string_view picture);
// The class of a pet picture by its name ("PetProfilePaw", "PetProfileSit", ...), or null.
const ClassInfo* petArtClass(std::string_view picture);

// Registers the pet pictures under their qualified names.
void registerPetArt(platform::ClassRegistry& classes);

}  // namespace kalvo
