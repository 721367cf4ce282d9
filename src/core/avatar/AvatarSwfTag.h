#pragma once

namespace kalvo {

// The names of the flag elements in the metadata of avatar animation files: the file builder
// writes them, the avatar clips read them; both must use these texts.
struct AvatarSwfTag {
    // "1" in every file the animation file builder wrote.
    static constexpr const char* GENERATED_SWF = "generatedSwf";
    // "1" in the files of animations that move the avatar (a walk).
    static constexpr const char* IS_MOVEMENT = "isMovement";
};

}  // namespace kalvo
