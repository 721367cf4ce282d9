/*
 * Turns one table of names, sizes and colours into a separate picture class per row, all drawing
 * the same paw at their own scale. The row number is the template argument, so a class finds its
 * size and colour at the row it stands for. Lookup by name and registration share one array of
 * class infos in table order, built on first use and kept until the program ends.
 */
#include "uikit/view/images/PetArt.h"

#include <array>
#include <utility>

#include "platform/value/ClassInfo.h"
#include "uikit/view/images/KitArt.h"

namespace kalvo {

namespace {

struct PetPictureSpec {
    const char* name;
    double size;
    uint32_t color;
};

// A new row is enough to add a picture: the count, the classes, the lookup and the registration
// all follow from this table.
constexpr PetPictureSpec kPetPictures[] = {
    {"IconPets18x18", 18, 0x8B5A2B},      {"IconPets24x24", 24, 0x8B5A2B},      {"PetProfilePaw", 28, 0xF2B33D},
    {"PetProfileDown", 24, 0x4F7CAC},     {"PetProfileSit", 24, 0x5C9E52},      {"PetProfileWalk", 24, 0x3AA7A3},
    {"PetProfileComeHere", 24, 0x7E57C2}, {"PetProfilePlayDead", 24, 0x8D8D8D}, {"PetProfileFollow", 24, 0xE07B39},
    {"PetProfileJump", 24, 0xD94F70},     {"PetProfileBeg", 24, 0xC9A227},      {"PetProfileTalk", 24, 0x2E86DE},
    {"PetProfileBasket", 24, 0x9C6B3F},
};
constexpr std::size_t kPetPictureCount = std::size(kPetPictures);

template <std::size_t N>
class PetPicture final : public PetArtPicture {
public:
    PetPicture() : PetArtPicture(kPetPictures[N].size, kPetPictures[N].color) {}
    static const ClassInfo& classInfoStatic() {
        // Built before the info and destroyed after it, so the name outlasts the info made from
        // it.
        static const std::string name = petArtName(kPetPictures[N].name);
        static const ClassInfo info({.qualifiedName = name, .base = &PetArtPicture::classInfoStatic(), .factory = [] {
                                         return std::static_pointer_cast<Object>(std::make_shared<PetPicture>());
                                     }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

template <std::size_t... N>
std::array<const ClassInfo*, kPetPictureCount> petPictureClasses(std::index_sequence<N...>) {
    // The pack expands in index order, so element i is the class of row i; petArtClass relies on
    // that match.
    return {&PetPicture<N>::classInfoStatic()...};
}

const std::array<const ClassInfo*, kPetPictureCount>& petPictures() {
    static const auto all = petPictureClasses(std::make_index_sequence<kPetPictureCount>());
    return all;
}

}  // namespace

const ClassInfo& PetArtPicture::classInfoStatic() {
    // The base gets no factory: its constructor is protected and needs a size and a colour.
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.uikit.assets::PetArtPicture", .base = &Sprite::classInfoStatic()});
    return info;
}

PetArtPicture::PetArtPicture(double s, uint32_t color) : color_(color) {
    Graphics& g = graphics();
    drawArtFrameBox(g, s, s);
    g.beginFill(color);
    // The pad, low and wide, and four toes in an arc above it.
    g.drawEllipse(s * 0.25, s * 0.45, s * 0.5, s * 0.45);
    // The toes mirror each other about the middle (0.16 and 0.84, 0.36 and 0.64). At size 24 this
    // one has its centre at 3.84, 9.12 and a radius of 2.64.
    g.drawCircle(s * 0.16, s * 0.38, s * 0.11);
    g.drawCircle(s * 0.36, s * 0.18, s * 0.12);
    g.drawCircle(s * 0.64, s * 0.18, s * 0.12);
    g.drawCircle(s * 0.84, s * 0.38, s * 0.11);
    g.endFill();
}

std::string petArtName(std::string_view picture) {
    return "com.kalvo.uikit.assets::" + std::string(picture);
}

const ClassInfo* petArtClass(std::string_view picture) {
    for (std::size_t i = 0; i < kPetPictureCount; ++i)
        if (picture == kPetPictures[i].name) return petPictures()[i];
    return nullptr;
}

void registerPetArt(platform::ClassRegistry& classes) {
    // A name already registered is left as it is, so a second call on the same registry adds
    // nothing.
    for (const ClassInfo* info : petPictures())
        if (!classes.findClass(info->qualifiedName())) classes.registerClass(*info);
}

}  // namespace kalvo
