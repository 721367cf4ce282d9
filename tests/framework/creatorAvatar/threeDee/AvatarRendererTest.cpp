// The avatar renderer on a fake frame clock: rows photographed one image per display frame, the
// appended frames of avatars and pets, the camera's tilt over the preview rows, the captures by
// their pixels (margin, placement, contrast, the stand-in of an empty view port), the figure in
// the five directions against golden images, the retargeting of merged channels and the tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/PetConfigImpl.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationRetarget.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "platform/display/Sprite.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ServerLog.h"
#include "support/AvatarFigureWriter.h"
#include "support/render/RenderSupport.h"
#include "support/world/FileServer.h"

namespace kalvo {
namespace {

using platform::Event;
using platform::threed::Camera;
using platform::threed::Vec3;
using platform::threed::Viewport3D;

// --- a box figure: body, head and a nose on its front (+z, as figures are made), each face one
// quadrant of the texture, with one animation that lifts the body by one unit per key.

struct Box {
    // Opposite corners in axes where +x is the front. boxFigure writes a point (x, y, z) as (−z,
    // y, x), so the body's x range of −15 to 15 becomes its depth and its z range of −10 to 10 its
    // width.
    Vec3 min, max;
};

// Texture quadrants (u, v at their centres): front red, back green, sides blue, top, bottom and
// nose yellow.
constexpr double kFront[2] = {0.25, 0.75}, kBack[2] = {0.75, 0.75}, kSide[2] = {0.25, 0.25}, kTop[2] = {0.75, 0.25};

// Returns the figure as COLLADA text. The node id and sid are written twice, on the scene's matrix
// and in the channel's target, so that the animation finds its node; the animation id is free of
// both, which lets a caller choose any naming. Key times run from 0 to keys − 1.
std::string boxFigure(const std::string& nodeId, const std::string& sid, const std::string& animationId, int keys) {
    const std::vector<Box> boxes = {
        {{-15, 0, -10}, {15, 60, 10}}, {{-10, 60, -10}, {10, 90, 10}}, {{10, 72, -3}, {16, 80, 3}}};
    std::ostringstream positions, triangles;
    // Running totals that later fill the count attributes: three boxes of six faces give 72
    // corners, 216 floats and 36 triangles.
    int count = 0, corner = 0;
    // Adds one rectangle with four positions of its own, shared with no other face, and one
    // texture index for all its corners. The whole face then samples a single point of the texture
    // and comes out in one flat colour. The quarter turn is a rotation and not a mirroring, so the
    // winding of the corners survives it.
    auto face = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, int uv) {
        // The boxes below are written front along +x; turned a quarter so that it faces +z.
        for (const Vec3& p : {a, b, c, d}) positions << -p.z << ' ' << p.y << ' ' << p.x << ' ';
        const int i = corner;
        // Splits the rectangle along the diagonal from its first to its third corner. Position and
        // texture indices alternate, matching offsets 0 and 1 of the inputs; the first face writes
        // the positions 0 1 2 and 0 2 3.
        for (int k : {i, i + 1, i + 2, i, i + 2, i + 3}) triangles << k << ' ' << uv << ' ';
        corner += 4;
        count += 2;
    };
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const Vec3 lo = boxes[n].min, hi = boxes[n].max;
        const bool nose = n == 2;
        // In these six calls the corners run counter-clockwise seen from outside the box: the
        // cross product of the first two edges points outward, here along +x. A changed order
        // would turn the face inside out. The last argument picks the texture quadrant, with the
        // nose taking quadrant 3 on all sides.
        face({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, nose ? 3 : 0);
        face({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, nose ? 3 : 1);
        face({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, nose ? 3 : 2);
        face({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, nose ? 3 : 2);
        face({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, 3);
        face({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, 3);
    }
    std::ostringstream times, outputs, interpolations;
    for (int k = 0; k < keys; ++k) {
        times << k << ' ';
        // A row-major matrix of sixteen numbers, the identity but for the fourth number of the
        // second row, the shift along y. Key 3 therefore lifts the body by 3.
        outputs << "1 0 0 0 0 1 0 " << k << " 0 0 1 0 0 0 0 1 ";
        interpolations << "LINEAR ";
    }
    std::ostringstream doc;
    // The text is assembled around the collected streams, so the counts must come from the same
    // totals as the data: one time and one interpolation name per key, but sixteen output values,
    // as the accessor's stride of 16 says.
    doc << R"(<?xml version="1.0"?>
<COLLADA version="1.4.1">
 <library_materials><material id="m" name="Material__2986"/></library_materials>
 <library_geometries><geometry id="figure"><mesh>
  <source id="p"><float_array count=")"
        << corner * 3 << "\">" << positions.str() << R"(</float_array>
   <technique_common><accessor count=")"
        << corner << R"(" stride="3"/></technique_common></source>
  <source id="t"><float_array count="8">)"
        << kFront[0] << ' ' << kFront[1] << ' ' << kBack[0] << ' ' << kBack[1] << ' ' << kSide[0] << ' ' << kSide[1]
        << ' ' << kTop[0] << ' ' << kTop[1] << R"(</float_array>
   <technique_common><accessor count="4" stride="2"/></technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  <triangles material="s" count=")"
        << count << R"("><input semantic="VERTEX" source="#v" offset="0"/>
   <input semantic="TEXCOORD" source="#t" offset="1" set="0"/><p>)"
        << triangles.str() << R"(</p></triangles>
 </mesh></geometry></library_geometries>
 <library_animations><animation id=")"
        << animationId << R"(">
  <source id="a-in"><float_array count=")"
        << keys << "\">" << times.str() << R"(</float_array>
   <technique_common><accessor count=")"
        << keys << R"(" stride="1"/></technique_common></source>
  <source id="a-out"><float_array count=")"
        << keys * 16 << "\">" << outputs.str() << R"(</float_array>
   <technique_common><accessor count=")"
        << keys << R"(" stride="16"/></technique_common></source>
  <source id="a-interp"><Name_array count=")"
        << keys << "\">" << interpolations.str() << R"(</Name_array>
   <technique_common><accessor count=")"
        << keys << R"(" stride="1"/></technique_common></source>
  <sampler id="a-sampler"><input semantic="INPUT" source="#a-in"/><input semantic="OUTPUT" source="#a-out"/>
   <input semantic="INTERPOLATION" source="#a-interp"/></sampler>
  <channel source="#a-sampler" target=")"
        << nodeId << '/' << sid << R"("/>
 </animation></library_animations>
 <library_visual_scenes><visual_scene id="vs"><node id=")"
        << nodeId << R"("><matrix sid=")" << sid << R"(">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>
  <instance_geometry url="#figure"><bind_material><technique_common>
   <instance_material symbol="s" target="#m"/></technique_common></bind_material></instance_geometry>
 </node></visual_scene></library_visual_scenes>
</COLLADA>)";
    return doc.str();
}

// The name under which loadFigure stores the mesh file and with which it asks the loader for it;
// both uses must agree.
constexpr const char* kKey = "MALE_M_M_UPCUT1";
// The canvas size, whose middle (200, 400) is the origin that captured frames are placed against.
constexpr int kWidth = 400, kHeight = 800;

// A renderer as the creator view sets it up: a 400 × 800 view port, the camera at (0, 2000,
// −5000), a parent whose display frames the test sends, and an owner that renders the holder
// whenever asked. The loop runs on a manual clock.
class AvatarRendererTest : public ::testing::Test {
protected:
    AvatarRendererTest() {
        // Replaces the runtime's loop before the renderer is made. Time then moves when a test
        // advances the loop, which makes the pacing of appended frames exact to the millisecond.
        loop_ =
            &EventLoop::install(runtime_, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        camera_->position = {0, 2000, -5000};
        renderer_ = std::make_shared<AvatarRenderer>(viewport_, camera_, parent_);
        // The renderer asks for a picture with this event and the owner draws within the dispatch.
        // Going through owner_ lets a test swap the drawing without subscribing again; while it is
        // still empty, a request is merely counted.
        subs_.push_back(renderer_->addEventListener(Text(AvatarRenderer::RENDER_SCENE), [this](Event&) {
            ++renders_;
            if (owner_) owner_();
        }));
        for (const char* type : {AnimationImagesEvent::FRAME_RENDERED, AnimationImagesEvent::RENDERING_DONE})
            subs_.push_back(renderer_->addEventListener(Text(type), [this](Event& e) {
                // Notes the type and the number of images at that moment, such as "renderingDone
                // 70". The size has to be read here because the list goes on growing after the
                // event.
                auto& images = static_cast<AnimationImagesEvent&>(e);
                events_.push_back(images.type().str() + " " + std::to_string(images.animationFrames->size()));
            }));
        owner_ = [this] { viewport_->render(*renderer_->daeHolder(), *camera_); };
        paintTexture(*renderer_->mainTexture());
    }
    // Disposes of the renderer while the loop, the view port and the subscriptions are all still
    // alive, since members are destroyed after this body.
    ~AvatarRendererTest() override { renderer_->dispose(); }

    // The main texture's quadrants: red, green, blue, yellow.
    static void paintTexture(BitmapData& t) {
        // In reading order: the lower half adds 2 and the right half adds 1, so the lower left is
        // index 2, blue. The figure's v coordinate counts upward from the bottom, which is why its
        // front at v 0.75 lands in the upper row.
        const uint32_t colours[4] = {0xFFE02020, 0xFF20C020, 0xFF2040E0, 0xFFE0E020};
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.setPixel32(x, y, colours[(y < t.height() / 2 ? 0 : 2) + (x < t.width() / 2 ? 0 : 1)]);
    }

    // Serves a figure and loads it into the map and the holder, textured with the main texture.
    KalvoDAEPtr loadFigure(const std::string& path, const std::string& collada) {
        // A test may load several figures, but the server is started once, at the first of them.
        if (!serverStarted_) server_.start();
        serverStarted_ = true;
        server_.addFile(path, collada);
        auto mesh = std::make_shared<AvatarMesh>();
        // The mesh, the reference and the component take their ids from the path, so that two
        // figures in one test stay apart.
        mesh->setId(Text("mesh" + path));
        auto resources = std::make_shared<Object>();
        auto file = std::make_shared<ResourceRefImpl>(Text(server_.url(path)));
        file->setPublicUrl(Text(server_.url(path)));
        resources->set(Text(kKey), Value(file));
        mesh->setMeshResources(resources);
        auto ref = std::make_shared<ObjectRef>();
        ref->setUri(Text("object:/Catalog" + path));
        ref->setData(Value(mesh));
        auto component = std::make_shared<AvatarComponent>();
        component->setId(Text("component" + path));
        component->setMesh(ref);
        component->setType(std::make_shared<AvatarComponentType>(Text("TORSO")));
        component->setTexture(std::make_shared<AvatarTexture>());
        const Text key(server_.url(path));
        // The map is given a loader, not a model: the key counts as present once the file has
        // arrived and been read, which is what the next line waits for.
        renderer_->daeMap()->set(key, DaeLoader::make(component, Text(kKey)));
        EXPECT_TRUE(loop_->runUntil([&] { return renderer_->daeMap()->has(key); }, 5000)) << "figure " << path;
        auto model = renderer_->daeMap()->get(key);
        // After a failed load the expectation above has already reported it; the null is returned
        // so that the caller can check it.
        if (model) renderer_->daeHolder()->addChild(model);
        // Texturing comes after the model joins the map and the holder, as a model added later
        // would miss this pass.
        renderer_->applyTextureToDAE();
        return model;
    }
    // Twenty keys, 0 to 19: enough for the key frames of the rows used here, and the length that
    // the playback test wraps at.
    KalvoDAEPtr loadBoxFigure() { return loadFigure("/m/box", boxFigure("body", "matrix", "body-anim", 20)); }

    // One display frame is one ENTER_FRAME event sent to the parent; nothing else in these tests
    // produces frames.
    void frame() { parent_->dispatchEvent(std::make_shared<Event>(Text(Event::ENTER_FRAME))); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    const AnimationFrameList& images() const { return *renderer_->animationFrames(); }
    std::size_t count(const std::string& type) const {
        std::size_t n = 0;
        // The trailing space makes the comparison cover the whole type, so a type that merely
        // begins with the same letters is not counted.
        for (const auto& e : events_) n += e.rfind(type + " ", 0) == 0;
        return n;
    }
    std::vector<ServerLogRecord> records(const char* faultCode) const {
        std::vector<ServerLogRecord> out;
        // Picks out one fault code from a log that is shared through a singleton, so records of
        // other kinds do not disturb a test's count.
        for (const auto& r : ServerLog::instance().pending())
            if (r.faultCode == faultCode) out.push_back(r);
        return out;
    }
    void usePet() {
        // The configuration goes in before the changer is initialised, so that the changer is set
        // up with a pet already in place. useAvatar sets no configuration at all.
        renderer_->setRenderConfig(std::make_shared<PetConfig>());
        renderer_->initializeAnimationChangerIfNeeded(false);
    }
    void useAvatar() { renderer_->initializeAnimationChangerIfNeeded(false); }

    // The server outlives the runtime, whose client closes its connections first.
    testing::FileServer server_;
    Runtime runtime_;
    EventLoop* loop_ = nullptr;
    bool serverStarted_ = false;
    std::shared_ptr<Viewport3D> viewport_ = std::make_shared<Viewport3D>(kWidth, kHeight);
    std::shared_ptr<Camera> camera_ = std::make_shared<Camera>();
    std::shared_ptr<platform::Sprite> parent_ = std::make_shared<platform::Sprite>();
    AvatarRendererPtr renderer_;
    std::function<void()> owner_;
    int renders_ = 0;
    // Holds the subscriptions for the life of the test. Declared after the renderer, they are
    // released before the fixture's pointer to it.
    std::vector<Subscription> subs_;
    std::vector<std::string> events_;
};

// --- rows on the frame clock

TEST_F(AvatarRendererTest, TheDanceRowTakesFortyCapturesOverFortyFramesThenSixAppendsAHundredMillisecondsApart) {
    loadBoxFigure();
    useAvatar();
    renderer_->renderAnimation("dance");
    EXPECT_TRUE(images().empty()) << "nothing is captured before the first display frame";
    // Each capture shows the rotation of its own step, drawn just before it.
    double drawnAt = -1;
    // Rotations as they were at the moment of drawing, one per announcement. The announcement of
    // an appended entry adds one as well, which is why the check below asks for at least 40 and
    // reads the first 40.
    std::vector<double> captured;
    owner_ = [&] {
        // Reads the rotation inside the render request, the one moment when model and picture
        // belong together; by the time of the event the renderer could already have turned the
        // model on.
        drawnAt = renderer_->daeMap()->values().front()->rotationY;
        viewport_->render(*renderer_->daeHolder(), *camera_);
    };
    subs_.push_back(renderer_->addEventListener(Text(AnimationImagesEvent::FRAME_RENDERED),
                                                [&](Event&) { captured.push_back(drawnAt); }));
    for (int i = 0; i < 39; ++i) {
        frame();
        ASSERT_EQ(images().size(), std::size_t(i + 1)) << "one capture per display frame";
    }
    frame();
    const double rotations[5] = {90, 135, 180, 225, 270};
    ASSERT_GE(captured.size(), 40u);
    // The five directions are the inner loop: 40 captures are 8 frames of 5 directions, and image
    // 7 is the third direction of the second frame, at 180.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(captured[std::size_t(i)], rotations[i % 5]) << "image " << i;
    // The fortieth frame ends the row's own frames; the first entry follows at once.
    EXPECT_EQ(images().size(), 45u);
    // Forty captures, plus one announcement for the first appended entry.
    EXPECT_EQ(count("frameRendered"), 41u);
    frames(5);
    EXPECT_EQ(images().size(), 45u) << "appends are paced by time, not by frames";
    for (int entry = 1; entry < 6; ++entry) {
        // Probes both sides of the interval: nothing has come after 99 ms, and one more brings the
        // next five images. Entry 1 takes the list from 45 to 50, entry 5 from 65 to 70.
        loop_->advance(99);
        EXPECT_EQ(images().size(), std::size_t(45 + 5 * (entry - 1)));
        loop_->advance(1);
        EXPECT_EQ(images().size(), std::size_t(45 + 5 * entry));
    }
    EXPECT_EQ(count("frameRendered"), 46u);
    ASSERT_EQ(count("renderingDone"), 1u);
    EXPECT_EQ(events_.back(), "renderingDone 70");
    // Entries 6, 5, 4, 3, 2 and 1 are the very frames captured for them.
    const int entries[6] = {6, 5, 4, 3, 2, 1};
    // Compares the pointers, not the pixels: entry 0 names frame 6, so images 40 to 44 must be the
    // same objects as 30 to 34.
    for (int e = 0; e < 6; ++e)
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(images()[std::size_t(40 + 5 * e + s)], images()[std::size_t(5 * entries[e] + s)]);
}

TEST_F(AvatarRendererTest, APetsAppendsComeAtOnceWithTheEndOfItsLastFrame) {
    loadBoxFigure();
    usePet();
    // The list has to be changed before the row is started. It names two frames that exist and
    // one, 9, beyond the row's four.
    renderer_->animations()->row("walk").setAttribute("appendrenderedframes", "1,0,9");
    renderer_->renderAnimation("walk");
    // One display frame short of the row's end, 4 frames of 5 directions, to show that nothing is
    // appended early.
    frames(19);
    EXPECT_EQ(images().size(), 19u);
    EXPECT_EQ(count("renderingDone"), 0u);
    frame();
    // Frames 1 and 0 again; frame 9 was never captured and appends nothing.
    ASSERT_EQ(images().size(), 30u);
    EXPECT_EQ(events_.back(), "renderingDone 30");
    EXPECT_EQ(count("frameRendered"), 20u) << "no announcement per appended entry";
    // No timer is left behind, so the appends did not go through the timed path that the avatar
    // rows use.
    EXPECT_EQ(loop_->pendingTimers(), 0u);
    for (int s = 0; s < 5; ++s) {
        // Positions 20 to 24 repeat frame 1, images 5 to 9, and positions 25 to 29 repeat frame 0:
        // the order is that of the list, not of the frames.
        EXPECT_EQ(images()[std::size_t(20 + s)], images()[std::size_t(5 + s)]);
        EXPECT_EQ(images()[std::size_t(25 + s)], images()[std::size_t(s)]);
    }
}

TEST_F(AvatarRendererTest, StoppingARenderCancelsItsFramesAndTheAppendsStillToCome) {
    auto model = loadBoxFigure();
    useAvatar();
    renderer_->renderAnimation("dance");
    frames(40);
    ASSERT_EQ(images().size(), 45u);
    // Holds the row's list itself. Stopping must give the renderer a new list and not empty this
    // one, or the row's images would vanish for whoever received them.
    const auto kept = renderer_->animationFrames();
    const int rendersBefore = renders_;
    renderer_->stopRendering();
    // Stopping asks for a fresh picture, and the model is back at 90, the rotation of the first
    // step.
    EXPECT_GT(renders_, rendersBefore);
    EXPECT_TRUE(images().empty());
    EXPECT_EQ(kept->size(), 45u) << "whoever holds the row's list keeps what it had";
    EXPECT_EQ(model->rotationY, 90);
    const auto eventsBefore = events_;
    // Well past the five entries still due at 100 ms apart, and followed by display frames, so
    // both sources of further images get their chance.
    loop_->advance(1000);
    frames(3);
    EXPECT_EQ(events_, eventsBefore) << "no more captures, appends or end";
    EXPECT_EQ(loop_->pendingTimers(), 0u);
}

// The render job asks for the next row from inside the last one's events.
TEST_F(AvatarRendererTest, ARowBegunFromTheLastRowsEventsRunsOnItsOwn) {
    useAvatar();
    // Paints a plain rectangle in place of a figure, so no model has to be loaded and no view
    // comes out empty.
    owner_ = [this] { viewport_->picture()->fillRect(Rectangle{150, 300, 40, 80}, 0xFF808080); };
    Subscription next = renderer_->addEventListener(Text(AnimationImagesEvent::FRAME_RENDERED), [&](Event& e) {
        // Starts the new row from within the announcement of the old row's third image, while the
        // renderer is still inside its own frame handler.
        if (static_cast<AnimationImagesEvent&>(e).animationFrames->size() == 3) renderer_->renderAnimation("sit");
    });
    renderer_->renderAnimation("still");
    frames(3);
    // The rest of the interrupted frame must not advance the new row's step or put an image into
    // its list.
    EXPECT_EQ(renderer_->currentAnimationStep(), 0) << "the new row starts at its first step";
    EXPECT_TRUE(images().empty());
    // Without this, the third image of "sit" would start the row again and it would not finish.
    next.reset();
    frames(5);
    EXPECT_EQ(images().size(), 5u);
    EXPECT_EQ(events_.back(), "renderingDone 5");
    EXPECT_EQ(count("renderingDone"), 1u) << "the first row never ends: it was replaced";
}

TEST_F(AvatarRendererTest, EachFrameOfARowIsPosedAtItsKeyOfTheTimeline) {
    loadBoxFigure();
    useAvatar();
    renderer_->renderAnimation("walk");  // keys 1 to 4: the body one unit higher each
    frames(20);
    ASSERT_EQ(images().size(), 20u);
    // Images five apart show the same direction in successive frames. Screen y grows downward, so
    // a body lifted by one unit has a smaller rect.y at an unchanged height.
    for (int f = 1; f < 4; ++f) {
        const auto& lower = *images()[std::size_t(5 * (f - 1))];
        const auto& higher = *images()[std::size_t(5 * f)];
        EXPECT_LT(higher.rect.y, lower.rect.y) << "frame " << f;
        EXPECT_EQ(higher.rect.height, lower.rect.height) << "only the pose moves the figure";
    }
}

TEST_F(AvatarRendererTest, ThePreviewRowsTiltTheCameraOnceAndStillTiltsItBackAtHeight2000) {
    useAvatar();
    // The direction before any row has run; the angles below are measured from it.
    const Vec3 level = camera_->forward();
    const auto angle = [](const Vec3& a, const Vec3& b) {
        // Rounding can push the cosine of nearly equal directions just above 1, where acos gives
        // NaN; the clamp prevents that.
        return std::acos(std::clamp(a.dot(b) / (a.length() * b.length()), -1.0, 1.0)) * 180 / M_PI;
    };
    // The rows follow one another without a level row between them, so a tilt added per row would
    // reach 36 and 54 degrees.
    for (const char* row : {"preview_100", "preview_150", "preview_300"}) {
        renderer_->renderAnimation(row);
        EXPECT_TRUE(renderer_->cameraTilted()) << row;
        EXPECT_EQ(camera_->position.y, 1000) << row;
        EXPECT_NEAR(angle(camera_->forward(), level), 18, 1e-9) << row << ": tilted once, not once per row";
        EXPECT_LT(std::abs(camera_->forward().y), std::abs(level.y)) << "a tilt looks less steeply down";
        frame();
    }
    EXPECT_DOUBLE_EQ(camera_->orthographicScale, 0.082);
    // A row outside the previews undoes tilt, height and scale together; the angle of 0 shows that
    // the rotation back is exact and leaves no remainder.
    renderer_->renderAnimation("still");
    EXPECT_FALSE(renderer_->cameraTilted());
    EXPECT_EQ(camera_->position.y, 2000);
    EXPECT_NEAR(angle(camera_->forward(), level), 0, 1e-9);
    EXPECT_DOUBLE_EQ(camera_->orthographicScale, 0.057);
    EXPECT_EQ(camera_->position.x, 0);
    EXPECT_EQ(camera_->position.z, -5000) << "the camera is never re-aimed";
}

TEST_F(AvatarRendererTest, TheFigureInTheFiveDirectionsMatchesItsGoldenImages) {
    loadBoxFigure();
    useAvatar();
    renderer_->renderAnimation("still");
    // "still" has one frame, so five display frames give one image per direction, in the order of
    // the names below.
    frames(5);
    ASSERT_EQ(images().size(), 5u);
    const char* directions[5] = {"south", "southwest", "west", "northwest", "north"};
    for (int i = 0; i < 5; ++i)
        platform::testing::expectMatchesGolden(*images()[std::size_t(i)]->bitmapData,
                                               std::string("avatar_box_") + directions[i], 0, 0);
}

// --- captures by their pixels: the owner paints the view port's picture itself

class CaptureTest : public AvatarRendererTest {
protected:
    // Opaque pixels of a colour over a rectangle of the view port's picture (canvas coordinates).
    void paint(int x, int y, int w, int h, uint32_t argb = 0xFF808080) {
        // The lambda copies the arguments because it outlives this call: it runs again whenever
        // the renderer asks for a picture. It clears first, so a repainted view port shows the
        // rectangle alone.
        owner_ = [=, this] {
            viewport_->clear();
            viewport_->picture()->fillRect(Rectangle{double(x), double(y), double(w), double(h)}, argb);
        };
        // Paints right away as well, so the picture is there before a capture is requested.
        owner_();
    }
};

TEST_F(CaptureTest, TheBoundsGiveTheFramesPlacementAtCaptureScaleForAvatarsAndHalvedForPets) {
    struct Case {
        bool pet;
        Rectangle rect;
        bool scaleContentDown;
    };
    // Worked from the painted rectangle: one pixel of margin around (151, 201, 98, 298) gives
    // (150, 200, 100, 300), and subtracting the canvas centre (200, 400) gives (−50, −200). The
    // pet's placement is half of that in position and size. The avatar goes first because the
    // switch to a pet is not undone.
    for (const Case& c : {Case{false, {-50, -200, 100, 300}, true}, Case{true, {-25, -100, 50, 150}, false}}) {
        if (c.pet) usePet();
        paint(151, 201, 98, 298);  // bounds with the margin: (150, 200, 100, 300)
        auto image = renderer_->captureFromCanvas();
        ASSERT_TRUE(image);
        // The bitmap keeps its full size in both cases; halving affects the placement alone.
        EXPECT_EQ(image->width(), 100);
        EXPECT_EQ(image->height(), 300);
        const auto& frame = *images().back();
        EXPECT_EQ(frame.rect, c.rect) << (c.pet ? "pet" : "avatar");
        EXPECT_EQ(frame.scaleContentDown, c.scaleContentDown);
    }
}

TEST_F(CaptureTest, EveryImageHasATransparentMarginAlsoWhereThePictureTouchesTheCanvasEdge) {
    // One rectangle inside the canvas, one in its top left corner and one ending exactly at 400 ×
    // 800, where the margin has no canvas pixels to come from.
    for (const Rectangle& r : {Rectangle{100, 100, 20, 30}, Rectangle{0, 0, 20, 30}, Rectangle{380, 770, 20, 30}}) {
        paint(int(r.x), int(r.y), int(r.width), int(r.height));
        auto image = renderer_->captureFromCanvas();
        ASSERT_TRUE(image);
        // 20 + 2 by 30 + 2: the margin is added even where the canvas has no room for it.
        ASSERT_EQ(image->width(), 22);
        ASSERT_EQ(image->height(), 32);
        for (int x = 0; x < 22; ++x) {
            EXPECT_EQ(image->getPixel32(x, 0) >> 24, 0u);
            EXPECT_EQ(image->getPixel32(x, 31) >> 24, 0u);
        }
        for (int y = 0; y < 32; ++y) {
            EXPECT_EQ(image->getPixel32(0, y) >> 24, 0u);
            EXPECT_EQ(image->getPixel32(21, y) >> 24, 0u);
        }
        // The opposite corners of the painted area are opaque, so the margin is exactly one pixel
        // wide and cuts nothing off.
        EXPECT_EQ(image->getPixel32(1, 1) >> 24, 255u);
        EXPECT_EQ(image->getPixel32(20, 30) >> 24, 255u);
        // The placement may lie beyond the canvas: a picture at x 0 gives 0 − 1 − 200 = −201.
        // Cutting the bounds off at the edge would shift the figure by a pixel.
        EXPECT_EQ(images().back()->rect.x, r.x - 1 - kWidth / 2);
    }
}

TEST_F(CaptureTest, TheContrastStretchesRedGreenAndBlueAndKeepsAlpha) {
    owner_ = [this] {
        viewport_->clear();
        auto& p = *viewport_->picture();
        p.setPixel32(200, 400, 0xFF64FA05);  // red 100, green 250, blue 5
        // The same values with red and blue exchanged, which would show a channel mixed up or left
        // out.
        p.setPixel32(201, 400, 0xFF000000 | 0x05FA64);
        p.setPixel32(202, 400, 0x80646464);  // half transparent grey 100
        // Besides testing white, this pixel stretches the bounds to 7 × 5, so with the margin
        // (200, 400) lands at (1, 1) of the image and this one at (7, 5).
        p.setPixel32(206, 404, 0xFFFFFFFF);
    };
    owner_();
    auto image = renderer_->captureFromCanvas();
    ASSERT_TRUE(image);
    // 1.096 × 100 − 6.096 = 103.504, 1.096 × 250 − 6.096 = 267.9, 1.096 × 5 − 6.096 = −0.616.
    EXPECT_EQ(image->getPixel32(1, 1), 0xFF68FF00u);
    EXPECT_EQ(image->getPixel32(2, 1), 0xFF00FF68u);
    // 103.504 rounds to 104, which is 0x68, while the alpha of 0x80 stays as it was.
    EXPECT_EQ(image->getPixel32(3, 1), 0x80686868u);
    // 1.096 × 255 − 6.096 = 273.4 is cut off at 255, so white stays white.
    EXPECT_EQ(image->getPixel32(7, 5), 0xFFFFFFFFu);
}

TEST_F(CaptureTest, AnEmptyViewPortSendsTheRecordAndItsStandInKeepsTheFramesPlace) {
    loadBoxFigure();
    useAvatar();
    // Set here because the record's message quotes it as the air version.
    Mapping::getInstance().runtimeVersion = Text("33.1");
    int drawn = 0;
    // The third step shows nothing.
    owner_ = [&] {
        viewport_->render(*renderer_->daeHolder(), *camera_);
        // Steps count from 0, so step 2 is the third image. Clearing after the normal drawing
        // empties this view alone and leaves its neighbours intact.
        if (renderer_->currentAnimationStep() == 2) viewport_->clear();
        ++drawn;
    };
    renderer_->renderAnimation("still");
    frames(5);
    ASSERT_EQ(images().size(), 5u) << "the row keeps one image per step";
    const auto& standIn = *images()[2];
    EXPECT_EQ(standIn.bitmapData->width(), 2);
    EXPECT_EQ(standIn.bitmapData->height(), 2);
    EXPECT_EQ(standIn.bitmapData->getPixel32(0, 0) >> 24, 0u);
    EXPECT_GT(images()[1]->bitmapData->width(), 5);
    EXPECT_GT(images()[3]->bitmapData->width(), 5);
    const auto sent = records(AvatarRenderer::BITMAP_SIZE_TOO_SMALL);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].shortMessage, "AvatarRenderer captureFromCanvas image smaller then threshold.");
    EXPECT_EQ(sent[0].message,
              "AvatarRenderer captureFromCanvas image smaller then threshold.\nclass: [object AvatarRenderer]"
              "\nprofileId: 0\nair version: 33.1\ncurrentAnimation: still");
    EXPECT_EQ(sent[0].logSeverity, "Warning");
    // Directly: nothing is returned, and the stand-in is still appended.
    owner_ = [this] { viewport_->clear(); };
    owner_();
    // The direct call separates the two results: the caller gets null, but the list still grows
    // from 5 to 6.
    EXPECT_FALSE(renderer_->captureFromCanvas());
    EXPECT_EQ(images().size(), 6u);
}

// --- retargeting merged channels to a model's naming

TEST(AnimationRetargetTest, ChannelsFollowTheModelsNamingConventionBothWays) {
    struct Case {
        const char* animation;
        const char* target;
        // The rewritten target, or no value when the channel belongs to another joint than the
        // model's animation.
        std::optional<std::string> retargeted;
    };
    const Case cases[] = {
        // The model names animations "-anim": channels of "-node" files go to "<joint>/matrix".
        {"hip-anim", "hip-node/transform", "hip/matrix"},
        {"hip-anim", "hip/matrix", "hip/matrix"},
        {"hip-anim", "knee-node/transform", std::nullopt},
        {"hip-anim", "knee/matrix", std::nullopt},
        // The model names nodes "-node": channels of "-anim" files go to "<joint>-node/transform".
        {"hip-node-transform", "hip/matrix", "hip-node/transform"},
        {"hip-node-transform", "hip-node/transform", "hip-node/transform"},
        {"hip-node-transform", "knee/matrix", std::nullopt},
        {"hip-node-transform", "knee-node/transform", std::nullopt},
        // Ids shorter than the suffix match nothing.
        {"hip", "hip/matrix", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(retargetChannel(c.animation, c.target), c.retargeted) << c.animation << " " << c.target;
}

// A model that arrives while the merger loads waits for the timeline, and receives it in its own
// naming: the built-in files name nodes "-node", so a model of "-anim" animations gets them on
// "/matrix"; channels of "-anim" files reach a model of "-node" nodes on "/transform".
TEST_F(AvatarRendererTest, TheMergedTimelineReachesEveryModelInItsOwnNaming) {
    using avatarassets::NodeNaming;
    // The same figure in both conventions, so differences in the channels below come from the
    // naming and not from the joints.
    testing::FigureOptions plainNames, suffixedNames;
    plainNames.naming = NodeNaming::Plain;
    suffixedNames.naming = NodeNaming::NodeSuffix;
    auto plain = loadFigure("/m/plain", testing::writeFigure(plainNames));
    auto suffixed = loadFigure("/m/suffixed", testing::writeFigure(suffixedNames));
    ASSERT_TRUE(plain && suffixed);
    // A test walk of four keys, fetched: the merge waits for it.
    avatarassets::TableElement walk;
    // The table element sets the length of the generated walk; the client fetches the archive from
    // the path set in the mapping further down.
    walk.totalframes = 4;
    const auto archive = testing::animationArchive(testing::writeAnimationFile(4, NodeNaming::NodeSuffix, walk));
    server_.addFile("/test/walk.zip", std::string(archive.begin(), archive.end()));
    Mapping::getInstance().animationMaleWalkPath = Text(server_.url("/test/walk.zip"));
    auto config = std::make_shared<AvatarConfigImpl>();
    config->setSex(std::make_shared<AvatarSex>(Text("MALE")));
    config->setAnimation(std::make_shared<ArrayCollection>());
    renderer_->setRenderConfig(config);
    int announced = 0;
    subs_.push_back(
        renderer_->addEventListener(Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED), [&](Event&) { ++announced; }));
    // The first call creates the merger and says so by returning true; a repeated call must leave
    // the running one alone and return false.
    ASSERT_TRUE(renderer_->initializeAnimationChangerIfNeeded(true));
    EXPECT_FALSE(renderer_->initializeAnimationChangerIfNeeded(true)) << "one merger";
    const int ownKeys = plain->totalframes();
    // Guards the point of the test: were the timeline already there, the three calls below would
    // apply it at once and the queue would go untested.
    ASSERT_FALSE(renderer_->animationHasLoaded());
    renderer_->applyAnimationIfNeeded(plain);
    renderer_->applyAnimationIfNeeded(suffixed);
    // The model is handed in a second time while it is still waiting, so a duplicate request has
    // to be harmless.
    renderer_->applyAnimationIfNeeded(plain);
    EXPECT_EQ(plain->totalframes(), ownKeys) << "queued, unchanged until the timeline is there";
    ASSERT_TRUE(loop_->runUntil([&] { return renderer_->animationHasLoaded(); }, 5000));
    EXPECT_GE(announced, 1);
    // Twenty frames of the eight built-in actions and the closing key.
    ASSERT_FALSE(plain->channels().empty());
    // 20 + 1 keys replace the figure's own timeline; the suffixed model, which waited in the same
    // queue, gets the same length.
    EXPECT_EQ(plain->totalframes(), 21);
    for (const auto& c : plain->channels()) {
        EXPECT_EQ(c.address.sid, "matrix") << c.target;
        // Checks the node as well as the sid, because a target such as "hip-node/matrix" would
        // match no node of this model.
        EXPECT_EQ(c.address.nodeId.find("-node"), std::string::npos) << c.target;
    }
    ASSERT_FALSE(suffixed->channels().empty());
    EXPECT_EQ(suffixed->totalframes(), 21);
    for (const auto& c : suffixed->channels()) EXPECT_EQ(c.address.sid, "transform") << c.target;
    // Follows one corner of the first geometry through the poses. It is evaluated anew at each
    // call, so it shows the pose set last.
    const auto firstCorner = [&] { return plain->posedPositions().front().front(); };
    const Vec3 still = firstCorner();
    bool moved = false;
    // Stops at the first key that moves the corner by more than rounding. One is enough: channels
    // whose targets found no joint would leave it in place at all of them.
    for (int key = 1; key < 21 && !moved; ++key) {
        renderer_->setChannelToFrame(key);
        const Vec3 posed = firstCorner();
        moved = (posed - still).length() > 1e-6;
    }
    EXPECT_TRUE(moved) << "the timeline drives the model's own joints";

    // The other way: channels of a file of "-anim" animations on "/matrix".
    const auto file = platform::threed::ColladaDocument::parse(testing::writeAnimationFile(5, NodeNaming::Plain));
    const auto channels = AnimationChanger::readChannels(*file);
    ASSERT_FALSE(channels.empty());
    ASSERT_NE(channels.front()->target.str().find("/matrix"), std::string::npos);
    // Puts a timeline of five keys straight into the merger, without a load, so the next request
    // is served at once and not queued.
    renderer_->animationChanger()->setAnimationChannels(channels);
    renderer_->applyAnimationIfNeeded(suffixed);
    ASSERT_FALSE(suffixed->channels().empty());
    // 5 and no longer 21: a later timeline replaces the one the model had received before.
    EXPECT_EQ(suffixed->totalframes(), 5);
    for (const auto& c : suffixed->channels()) {
        EXPECT_EQ(c.address.sid, "transform") << c.target;
        EXPECT_NE(c.address.nodeId.find("-node"), std::string::npos) << c.target;
    }
    EXPECT_EQ(channels.front()->target.str().find("-node"), std::string::npos)
        << "the merger's channels stay as they were: each model retargets its own copy";
}

// A change that ends without a timeline (a pet archive that cannot be fetched) reaches the
// renderer's owner, and the renderer stays unloaded.
TEST_F(AvatarRendererTest, AFailedTimelineIsPassedOnAndTheRendererStaysUnloaded) {
    server_.start();
    serverStarted_ = true;
    // The server runs but has no file under this path, so the request for the pet's archive gets
    // an answer that holds no archive.
    Mapping::getInstance().resourceBasePath = Text(server_.url("/res/"));
    std::vector<std::string> reasons;
    subs_.push_back(renderer_->addEventListener(Text(AnimationChanger::ANIMATION_LOAD_FAILED), [&](Event& e) {
        // The reason travels as the event's data and is collected, so the test can check both that
        // there is one and that it is not empty.
        reasons.push_back(static_cast<KalvoVMDataEvent&>(e).data.asText().str());
    }));
    auto pet = std::make_shared<PetConfigImpl>();
    pet->setPetType(Text("dog"));
    renderer_->setRenderConfig(pet);
    renderer_->initializeAnimationChangerIfNeeded(true);
    ASSERT_TRUE(loop_->runUntil([&] { return !reasons.empty(); }, 5000));
    // One failure is one announcement; the renderer must not pass the same event on twice.
    EXPECT_EQ(reasons.size(), 1u);
    EXPECT_FALSE(reasons.front().empty());
    EXPECT_FALSE(renderer_->animationHasLoaded());
}

// --- the tint

TEST(ColorMergeTest, TheShadeTakesTheColourTheHighlightsLightenItAndTheShapeKeepsTheAlpha) {
    // Four texels for the combinations that matter: shade alone, full highlight, highlight without
    // shade, and both in part.
    BitmapData texture(2, 2, true, 0);
    texture.setPixel32(0, 0, 0xFF11C800);  // G 200, B 0: pure tint; red is ignored
    texture.setPixel32(1, 0, 0x80FFC8FF);  // G 200, B 255: white highlight, half alpha
    texture.setPixel32(0, 1, 0xFF000080);  // G 0, B 128: only the light layer
    texture.setPixel32(1, 1, 0xFF00C864);  // G 200, B 100
    const auto tinted = AvatarRenderer::colorMerge(texture, 0x336699);
    // G × colour / 255: 200 × 51/255 = 40, 200 × 102/255 = 80, 200 × 153/255 = 120.
    EXPECT_EQ(tinted->getPixel32(0, 0), 0xFF285078u);
    // Blue 255 makes the light layer an opaque white that covers the shade completely. The half
    // alpha comes from the texture and is not multiplied into the colour.
    EXPECT_EQ(tinted->getPixel32(1, 0), 0x80FFFFFFu);
    // With green at 0 the shade layer has no weight, and what is left is the grey of the blue
    // channel, 128, untouched by the tint.
    EXPECT_EQ(tinted->getPixel32(0, 1), 0xFF808080u);
    // Lighten: the light grey 100 at alpha as = 100/255 over the shade (40, 80, 120) at alpha
    // ab = 200/255. Per channel c: mixed = (1 − ab) × 100 + ab × max(c, 100), then source-over
    // (as × mixed + ab × c × (1 − as)) / (as + ab × (1 − as)) = 58.29 / 0.8689, 77.35 / 0.8689 and
    // 102.58 / 0.8689: 67.1, 89.0 and 118.1.
    EXPECT_EQ(tinted->getPixel32(1, 1), 0xFF435976u);
    EXPECT_EQ(texture.getPixel32(0, 0), 0xFF11C800u) << "the texture is not changed";
    // White shows the shade as grey lightened by blue; black leaves black where blue is 0.
    const auto white = AvatarRenderer::colorMerge(texture, 0xFFFFFF);
    // With white the shade is G itself, 200 × 255 / 255 = 200 or 0xC8 in all three channels, still
    // opaque because the shape's alpha is.
    EXPECT_EQ(white->getPixel32(0, 0), 0xFFC8C8C8u);
    const auto black = AvatarRenderer::colorMerge(texture, 0x000000);
    EXPECT_EQ(black->getPixel32(0, 0), 0xFF000000u);
}

// --- textures and playback

TEST_F(AvatarRendererTest, ModelsShareTheMainTextureUnlessTheirTextureIsSeparate) {
    // Three models side by side for the three outcomes: the main texture, a separate one that is
    // stored, and a separate one that is not.
    auto shared = loadBoxFigure();
    auto separate = loadFigure("/m/box2", boxFigure("body", "matrix", "body-anim", 1));
    auto missing = loadFigure("/m/box3", boxFigure("body", "matrix", "body-anim", 1));
    auto file = std::make_shared<ResourceRef>();
    file->setUri(Text("resource:/tex/shirt.png"));
    separate->avatarComponent->texture()->setFile(file);
    separate->avatarComponent->texture()->setUseSeperate(true);
    // Asks for a separate texture but names no file, so there is nothing to look up.
    missing->avatarComponent->texture()->setUseSeperate(true);
    auto own = std::make_shared<BitmapData>(4, 4, true, 0xFF123456);
    // Stored under the very URI that the component's file gives; the lookup depends on the two
    // strings being equal.
    renderer_->separateTextures()["resource:/tex/shirt.png"] = own;
    // loadFigure has already given the models the main texture, so the changed settings take
    // effect only with another pass.
    renderer_->applyTextureToDAE();
    // The very same bitmap object, so later painting on the main texture shows on the model
    // without applying it again.
    EXPECT_EQ(shared->materialBitmap(KalvoDAE::kMaterial), renderer_->mainTexture());
    const auto copy = separate->materialBitmap(KalvoDAE::kMaterial);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, own) << "a copy of the separate texture";
    EXPECT_EQ(copy->getPixel32(1, 1), 0xFF123456u);
    const auto blank = missing->materialBitmap(KalvoDAE::kMaterial);
    ASSERT_TRUE(blank);
    // The replacement is a full-size blank of 512, not a bitmap of the 4 × 4 size used above.
    EXPECT_EQ(blank->width(), 512);
    EXPECT_EQ(blank->getPixel32(0, 0), 0x00000000u) << "transparent where none is stored";
}

TEST_F(AvatarRendererTest, PlaybackWrapsAtBothEndsOfTheTimeline) {
    auto model = loadBoxFigure();
    renderer_->playAnimations();
    EXPECT_TRUE(renderer_->playing());
    // Playback moves one key per display frame, from 0 to 19, the last of the twenty keys.
    frames(19);
    EXPECT_EQ(renderer_->keyFrame(), 19);
    frame();
    EXPECT_EQ(renderer_->keyFrame(), 0) << "past the last key frame comes the first";
    renderer_->stopAnimations();
    // A display frame after stopping leaves the key where it is, so stopping really detaches
    // playback from the frames.
    frame();
    EXPECT_EQ(renderer_->keyFrame(), 0);
    // Stepping by hand works while playback is stopped and wraps the same way, from 0 to 19 and
    // back to 0.
    renderer_->previousFrame();
    EXPECT_EQ(renderer_->keyFrame(), 19) << "before the first comes the last";
    renderer_->nextFrame();
    EXPECT_EQ(renderer_->keyFrame(), 0);
}

}  // namespace
}  // namespace kalvo
