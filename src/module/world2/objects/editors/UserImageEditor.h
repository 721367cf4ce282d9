#pragma once

#include <memory>
#include <string>

#include "module/world2/objects/editors/ObjectEditorView.h"
#include "platform/value/ByteArray.h"

namespace kalvo {

namespace platform {
class Label;
}

// The owner's form of a picture frame: a local PNG or JPEG file becomes the frame's new picture,
// shown at once and stored with the next room save under the frame's own name.
class UserImageEditor : public ObjectEditorView {
public:
    // What the file choice offers (its description is the declared text userImageEditorFilter).
    static constexpr std::string_view FILTER_EXTENSIONS = "*.png;*.PNG;*.jpg;*.JPG;*.jpeg;*.JPEG";

    UserImageEditor() : ObjectEditorView("UserImageEditor") {}

    // Asks the local file retriever for a picture; what comes back goes through usePicture.
    void choosePicture();
    // The frame (a World2UserImageObjectImpl) takes the bytes of a PNG or JPEG file as a new
    // picture ("resource:/NEW" holding them) and marks "userImage" as changed. Bytes of another
    // kind, damaged or beyond the picture decoder's limits change nothing; the answer is then
    // the reason, else empty.
    static std::string usePicture(const std::shared_ptr<Object>& frame, const std::shared_ptr<ByteArray>& bytes);

    // The last reason a chosen file was refused, as the form shows it; empty after a success.
    Text problem() const;

protected:
    void buildRows() override;

private:
    void chosen(const std::shared_ptr<ByteArray>& bytes);

    std::shared_ptr<platform::Label> problem_;
};

}  // namespace kalvo
