/*
 * Drives AudioStreamPlayer nodes inside a SceneTree whose AudioServer uses the null output, so no
 * sound device is needed. A player hands its stream to the server's mixer when play is called, and
 * the tests then either pull samples from the mixer directly or let tree.step consume them in game
 * time. The finished signal comes out of such a step, only when a sound ran to its end.
 */
#include "engine/audio/audio_stream_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"

namespace engine {
namespace {

// Gives each test its own tree with the audio server already added, since players find the server
// through the tree they are in.
class AudioStreamPlayerTest : public ::testing::Test {
  protected:
    AudioStreamPlayerTest() : tree(clock) {
        server = tree.add_service(std::make_unique<AudioServer>(AudioServer::Output::Null));
    }
    // A buffer of equal samples at the default rate, so a mixed value shows directly which gain
    // was applied.
    std::shared_ptr<const AudioBuffer> tone(int16_t value, size_t frames) {
        return std::make_shared<AudioBuffer>(std::vector<int16_t>(frames, value));
    }

    // Declared before the tree because the tree is constructed from it; members are destroyed in
    // reverse order, so the clock also outlives the tree.
    ManualClock clock;
    SceneTree tree;
    // Borrowed: the tree owns the server.
    AudioServer* server = nullptr;
};

// Without a sound card the sound library would print its own lines for every driver tried.
TEST(AudioServerDeviceTest, OpeningTheDeviceSaysAtMostOneLine) {
    // The server gets a block of its own so that lines printed while it shuts down are captured
    // too.
    testing::internal::CaptureStderr();
    { const AudioServer server(AudioServer::Output::Device); }
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
}

TEST_F(AudioStreamPlayerTest, TwoPlayersMixAndMuteSilencesBoth) {
    auto* a = tree.root()->make_child<AudioStreamPlayer>("A");
    auto* b = tree.root()->make_child<AudioStreamPlayer>("B");
    a->set_stream(tone(4000, 100));
    b->set_stream(tone(2000, 100));
    b->set_volume_db(-6.0206);
    a->play();
    b->play();
    EXPECT_TRUE(a->is_playing());
    EXPECT_TRUE(b->is_playing());
    // 4000 at full volume plus 2000 at half amplitude makes 5000.
    EXPECT_EQ(server->mixer().mix(1)[0], 5000);

    server->set_master_muted(true);
    EXPECT_TRUE(server->is_master_muted());
    EXPECT_EQ(server->mixer().mix(1)[0], 0);
    EXPECT_TRUE(a->is_playing());
    server->set_master_muted(false);
    EXPECT_EQ(server->mixer().mix(1)[0], 5000);

    // Muting and unmuting add no entries; only the two play calls are recorded, in call order.
    ASSERT_EQ(server->play_history().size(), 2u);
    EXPECT_EQ(server->play_history()[1].buffer, b->stream().get());
    EXPECT_DOUBLE_EQ(server->play_history()[1].volume_db, -6.0206);
}

TEST_F(AudioStreamPlayerTest, PlayRestartsAndStopCuts) {
    auto* p = tree.root()->make_child<AudioStreamPlayer>();
    auto ramp = std::make_shared<AudioBuffer>(std::vector<int16_t>{10, 20, 30, 40});
    p->set_stream(ramp);
    p->play();
    EXPECT_EQ(server->mixer().mix(2), (std::vector<int16_t>{10, 20}));
    p->play();
    // Playing again rewinds to the first sample and replaces the earlier playback, so one voice
    // stays active instead of two.
    EXPECT_EQ(server->mixer().mix(1)[0], 10);
    EXPECT_EQ(server->mixer().active_voice_count(), 1);
    p->stop();
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(server->mixer().mix(1)[0], 0);
}

TEST_F(AudioStreamPlayerTest, PitchAndVolumeApplyWhilePlaying) {
    auto* p = tree.root()->make_child<AudioStreamPlayer>();
    p->set_stream(std::make_shared<AudioBuffer>(std::vector<int16_t>{100, 200, 300, 400, 500}));
    p->play();
    EXPECT_EQ(server->mixer().mix(1)[0], 100);
    p->set_pitch_scale(2.0);
    p->set_volume_db(AudioMixer::SILENT_DB);
    // The first mix left the position at sample 1. This silent frame passes over 200 and, at pitch
    // 2, moves on to sample 3, which is why the next audible value is 400.
    EXPECT_EQ(server->mixer().mix(1)[0], 0);
    p->set_volume_db(0.0);
    EXPECT_EQ(server->mixer().mix(1)[0], 400);
    EXPECT_DOUBLE_EQ(p->pitch_scale(), 2.0);
}

// Headless: the null output consumes exactly the game time that passed, so a sound of 0.5 s
// ends during the 30th frame of 1/60 s and `finished` fires once.
TEST_F(AudioStreamPlayerTest, NullOutputPlaysSoundsOutInGameTime) {
    auto* p = tree.root()->make_child<AudioStreamPlayer>();
    // 11025 samples at 22050 Hz last 0.5 s, and each step consumes 367.5 of them.
    p->set_stream(tone(1, 11025));
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    for (int i = 0; i < 29; ++i) {
        tree.step(SceneTree::PHYSICS_STEP_S);
    }
    EXPECT_TRUE(p->is_playing());
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(finished, 1);
    for (int i = 0; i < 30; ++i) {
        tree.step(SceneTree::PHYSICS_STEP_S);
    }
    // 60 steps of 367.5 samples make exactly 22050. The half sample must be carried from step to
    // step; rounding down each time would give 22020.
    EXPECT_EQ(server->mixer().frames_mixed(), 22050u);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioStreamPlayerTest, StoppedOrRemovedPlayersDoNotReportFinished) {
    auto* p = tree.root()->make_child<AudioStreamPlayer>();
    p->set_stream(tone(1, 100));
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    p->stop();
    // The step gives the signal a chance to fire; without it the zero below would prove nothing.
    tree.step(SceneTree::PHYSICS_STEP_S);
    EXPECT_EQ(finished, 0);

    p->play();
    auto detached = tree.root()->remove_child(p);
    // Leaving the tree cuts the voice at once, with no step in between. The returned pointer keeps
    // the node alive for the check that follows.
    EXPECT_EQ(server->mixer().active_voice_count(), 0);
    EXPECT_FALSE(static_cast<AudioStreamPlayer*>(detached.get())->is_playing());
}

// A player outside any tree finds no server, so play has no effect.
TEST_F(AudioStreamPlayerTest, PlayWithoutServerDoesNothing) {
    AudioStreamPlayer loose;
    loose.set_stream(tone(1, 10));
    loose.play();
    EXPECT_FALSE(loose.is_playing());
}

}  // namespace
}  // namespace engine
