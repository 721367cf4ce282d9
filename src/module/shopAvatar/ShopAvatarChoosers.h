#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/events/Event.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

class AvatarChestSize;
class AvatarSex;
class AvatarSize;
class ResourceImage;
namespace platform {
class Label;
class Sprite;
}  // namespace platform

// A figure size the user picked in the figure chooser.
class FigureSizeChangeEvent : public platform::Event {
public:
    static constexpr const char* CHANGE_FIGURE_SIZE = "changeFigureSize";

    FigureSizeChangeEvent(Text type, std::shared_ptr<AvatarSize> figureSize, bool bubbles = false,
                          bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), figureSize(std::move(figureSize)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FigureSizeChangeEvent>(type(), figureSize, bubbles(), cancelable());
    }

    std::shared_ptr<AvatarSize> figureSize;
};

// A picture button of three states: unselected, under the pointer, selected (which stays under
// the pointer).
class ThreeStateImage : public platform::Canvas {
public:
    ThreeStateImage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Value imageUnselected, imageActive, imageSelected;

    bool selected() const { return selected_; }
    // Shown at the next property pass, also for the same value.
    void setSelected(bool v);
    // The picture given to the image now.
    const Value& shownPicture() const { return shown_; }
    void dispose();

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void show(const Value& picture);

    bool selected_ = false;
    bool selectedChanged_ = false;
    Value shown_;
    std::shared_ptr<ResourceImage> image_;
    std::vector<Subscription> pointer_;
};

// Three columns S, M, L of size pictures; a click on a picture of another size than the current
// one sends that size. The chooser never changes its own inputs.
class SizeChooserBase : public platform::Canvas {
public:
    static constexpr double COLUMN_WIDTH = 50;
    static constexpr double LABEL_HEIGHT = 18;
    static constexpr double PICTURE_HEIGHT = 70;

    // The picture of a name ("thinWoman" ...), null for none.
    std::shared_ptr<ThreeStateImage> picture(std::string_view name) const;
    void dispose();

protected:
    struct Column {
        const char* label;
        std::vector<const char*> pictures;
        std::string_view size;  // S, M or L
    };
    explicit SizeChooserBase(std::vector<Column> columns);
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    virtual std::string_view currentSize() const = 0;
    virtual void sendSize(std::string_view size) = 0;
    // The pictures of the current size are selected.
    void showSize();

    std::vector<Column> columns_;
    std::map<std::string, std::shared_ptr<ThreeStateImage>, std::less<>> pictures_;
    std::vector<std::shared_ptr<platform::Label>> labels_;
    std::vector<Subscription> clicks_;
};

// The figure sizes: a woman's and a man's picture at each place, the one of the chosen sex shown.
class FigureChooserCanvas : public SizeChooserBase {
public:
    FigureChooserCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarSex>& sex() const { return sex_; }
    void setSex(std::shared_ptr<AvatarSex> sex);
    const std::shared_ptr<AvatarSize>& size() const { return size_; }
    void setSize(std::shared_ptr<AvatarSize> size);

protected:
    std::string_view currentSize() const override;
    void sendSize(std::string_view size) override;

private:
    void showSex();

    std::shared_ptr<AvatarSex> sex_;
    std::shared_ptr<AvatarSize> size_;
};

// A female avatar's chest sizes.
class ChestChooserCanvas : public SizeChooserBase {
public:
    ChestChooserCanvas();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarChestSize>& size() const { return size_; }
    void setSize(std::shared_ptr<AvatarChestSize> size);

protected:
    std::string_view currentSize() const override;
    void sendSize(std::string_view size) override;

private:
    std::shared_ptr<AvatarChestSize> size_;
};

// The gender clip, drawn here: a woman and a man, one in front. Frame 1 rests with the woman in
// front and the man clickable (a click shows frame 2 and stops); from frame 3 the man is no
// longer listened to while the figures change places up to frame 25, which rests with the man in
// front and the woman clickable (frame 26 on a click); from frame 27 the woman is no longer
// listened to, and after the last frame the clip goes on at frame 1.
class GenderChooser : public platform::MovieClip {
public:
    static constexpr int WOMAN_FRONT = 1;
    static constexpr int MAN_REQUESTED = 2;
    static constexpr int MAN_FRONT = 25;
    static constexpr int WOMAN_REQUESTED = 26;
    static constexpr int FRAMES = 48;
    static constexpr double WIDTH = 143;
    static constexpr double HEIGHT = 276;

    GenderChooser();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    const std::shared_ptr<platform::Sprite>& woman() const { return woman_; }
    bool manListened() const { return manClick_.active(); }
    bool womanListened() const { return womanClick_.active(); }
    void bringManInFront();
    void bringWomanInFront();
    // The owner's step on a frame (2 and 26: the change requests); runs after the clip's own.
    void setFrameAction(int frame, std::function<void()> action);

private:
    void enter(int frame);
    void pose(int frame);

    std::shared_ptr<platform::Sprite> man_, woman_;
    Subscription manClick_, womanClick_;
    std::map<int, std::function<void()>> actions_;
};

}  // namespace kalvo
