/*
 * Checks the synthesized gameplay sounds in two stages. The first tests compare raw samples with
 * an independent calculation of the recipe: a frequency sweep mixed with seeded noise, shaped by
 * an envelope and cut to 16 bits. The later ones put the sound node into a scene with a silent
 * audio server, fire its triggers, and read the chosen sound, volume and pitch from the server's
 * play history and the node's players. The node builds its sounds on entering the scene and drops
 * them on leaving.
 */
#include "src/audio/gameplay_feedback_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/rng.h"
#include "engine/core/scene_tree.h"

namespace zenvar {
namespace {

using Cue = GameplayFeedbackAudio::Cue;
using Shape = GameplayFeedbackAudio::CueShape;

// Sample i of a cue straight from the recipe: the sweep's phase summed step by step, the
// i-th noise draw of the cue's seeded generator, truncated toward zero.
int16_t reference_sample(const Shape& s, int i) {
    // The shape must give at least two samples, because the position p divides by n - 1. Each call
    // starts again from sample 0, since both the phase and the noise depend on every step before,
    // so the tests ask for a few samples only.
    const int n = GameplayFeedbackAudio::sample_count(s.duration_s);
    engine::Rng rng(GameplayFeedbackAudio::noise_seed(s.start_hz, s.end_hz));
    double noise = 0.0;
    double phase = 0.0;
    // The step for k = 0 counts too: sample 0 already uses one phase increment and the first noise
    // draw. Starting one step later would shift the whole sound against the generator.
    for (int k = 0; k <= i; ++k) {
        const double p = static_cast<double>(k) / (n - 1);
        phase += 2.0 * std::numbers::pi * (s.start_hz + (s.end_hz - s.start_hz) * p) / 22050.0;
        noise = rng.randf_range(-1.0, 1.0);
    }
    const double p = static_cast<double>(i) / (n - 1);
    // The level climbs to full over the first 1/28 of the sound while a power of 2.1 fades it to 0
    // at the end. Both ends are therefore exactly 0 and the cue starts and stops without a click.
    const double envelope = std::min(28.0 * p, 1.0) * std::pow(1.0 - p, 2.1);
    const double value = (std::sin(phase) * (1.0 - s.noise_amount) + noise * s.noise_amount) *
                         envelope * s.amplitude;
    return static_cast<int16_t>(std::trunc(std::clamp(value, -1.0, 1.0) * 32767.0));
}

TEST(GameplayFeedbackAudio, EveryCueHasItsSampleCountAndFollowsTheRecipe) {
    struct Case {
        Cue cue;
        int samples;
        int64_t seed;
    };
    // Sample counts and noise seeds are written out as fixed numbers, so a changed duration or
    // frequency in a cue's shape fails here even though the reference calculation would follow it.
    const Case cases[] = {
        {Cue::ClimbBounce, 1874, 55670},    {Cue::ClimbFall, 5292, 22434},
        {Cue::SkiLock, 2094, 73200},        {Cue::SkiTakeoff, 4410, 42240},
        {Cue::SkiLanding, 3528, 57280},     {Cue::ArcheryDraw, 2866, 22015},
        {Cue::ArcheryRelease, 1874, 99550}, {Cue::ArcheryHit, 2646, 78270},
    };
    for (const Case& c : cases) {
        const Shape& shape = GameplayFeedbackAudio::shape_of(c.cue);
        SCOPED_TRACE(shape.player_name);
        EXPECT_EQ(GameplayFeedbackAudio::noise_seed(shape.start_hz, shape.end_hz), c.seed);
        const std::vector<int16_t> samples = GameplayFeedbackAudio::synthesize(shape);
        ASSERT_EQ(static_cast<int>(samples.size()), c.samples);
        EXPECT_EQ(samples.front(), 0);
        EXPECT_EQ(samples.back(), 0);
        // The picks cover the attack, the middle and the last sample before the closing zero. A
        // late sample also confirms all the phase steps and noise draws before it.
        for (int i : {1, 17, c.samples / 3, c.samples / 2, c.samples - 2}) {
            EXPECT_EQ(samples[static_cast<size_t>(i)], reference_sample(shape, i))
                << "sample " << i;
        }
        // Two syntheses of a cue are identical: the noise is seeded, not random.
        EXPECT_EQ(GameplayFeedbackAudio::synthesize(shape), samples);
    }
}

TEST(GameplayFeedbackAudio, AttackReachesFullLevelAfterOneTwentyEighth) {
    // A pure tone without noise at full amplitude: its loudest samples come just after the
    // attack, and the decay keeps every later peak lower.
    const Shape tone{Cue::ClimbBounce, "Tone", 1000, 1000, 0.5, 1.0, 0.0, 0};
    const std::vector<int16_t> s = GameplayFeedbackAudio::synthesize(tone);
    // 0.5 s make 11025 samples, so the attack ends at 11024 / 28, cut to 393.
    const size_t attack_end = (s.size() - 1) / 28;
    int early_peak = 0;
    // Looks at the first half of the attack only, where the envelope stays below 0.5.
    for (size_t i = 0; i < attack_end / 2; ++i) {
        early_peak = std::max(early_peak, std::abs(static_cast<int>(s[i])));
    }
    int top = 0;
    for (int16_t v : s) {
        top = std::max(top, std::abs(static_cast<int>(v)));
    }
    EXPECT_LT(early_peak, top * 0.6);
    // The peak cannot reach full scale, because the decay already runs during the attack: at p =
    // 1/28 it stands at about 0.93, which leaves some room above the 0.85 asked for.
    EXPECT_GT(top, 32767 * 0.85);
}

TEST(GameplayFeedbackAudio, LoudValuesClampAndFractionsTruncateTowardZero) {
    // An amplitude of 50 pushes nearly the whole wave past full scale, so both limits are hit many
    // times.
    const Shape loud{Cue::ClimbBounce, "Loud", 300, 300, 0.1, 50.0, 0.0, 0};
    const std::vector<int16_t> s = GameplayFeedbackAudio::synthesize(loud);
    int at_max = 0;
    int at_min = 0;
    for (int16_t v : s) {
        at_max += v == 32767;
        at_min += v == -32767;
        // The scale is 32767 in both directions, so a clamped -1.0 gives -32767 and the lowest
        // 16-bit value does not occur.
        EXPECT_NE(v, -32768);
    }
    EXPECT_GT(at_max, 100);
    EXPECT_GT(at_min, 100);

    // Quiet negative values are cut toward zero, never rounded away from it.
    const Shape quiet{Cue::ClimbBounce, "Quiet", 300, 300, 0.1, 0.00002, 0.0, 0};
    for (int16_t v : GameplayFeedbackAudio::synthesize(quiet)) {
        EXPECT_EQ(v, 0);
    }
}

TEST(GameplayFeedbackAudio, NoiseFollowsTheSeedOfTheTwoFrequencies) {
    // Only noise: the value is the draw times the envelope.
    const Shape a{Cue::ClimbBounce, "A", 430, 720, 0.05, 1.0, 1.0, 0};
    const Shape same_seed{Cue::ClimbBounce, "B", 430, 720, 0.05, 1.0, 1.0, 0};
    // One hertz more at the start is enough to give another seed, and with it other noise.
    const Shape other{Cue::ClimbBounce, "C", 431, 720, 0.05, 1.0, 1.0, 0};
    const auto sa = GameplayFeedbackAudio::synthesize(a);
    EXPECT_EQ(sa, GameplayFeedbackAudio::synthesize(same_seed));
    EXPECT_NE(sa, GameplayFeedbackAudio::synthesize(other));
    // This is the seed that 430 and 720 Hz give. Drawing one number per sample in order must
    // reproduce the sound, so an additional draw anywhere in the synthesis would break the match.
    engine::Rng rng(55670);
    const int n = static_cast<int>(sa.size());
    for (int i = 0; i < n; ++i) {
        const double draw = rng.randf_range(-1.0, 1.0);
        const double p = static_cast<double>(i) / (n - 1);
        const double envelope = std::min(28.0 * p, 1.0) * std::pow(1.0 - p, 2.1);
        ASSERT_EQ(sa[static_cast<size_t>(i)], static_cast<int16_t>(draw * envelope * 32767.0));
    }
}

TEST(GameplayFeedbackAudio, SampleCountIsTheWholePartAndAtLeastOne) {
    // 0.13 x 22050 = 2866.5, and the half sample is dropped.
    EXPECT_EQ(GameplayFeedbackAudio::sample_count(0.13), 2866);
    EXPECT_EQ(GameplayFeedbackAudio::sample_count(0.0), 1);
    const Shape blip{Cue::ClimbBounce, "Blip", 400, 400, 0.00001, 0.3, 0.1, 0};
    // 0.00001 s is about 0.22 of a sample and is raised to one. With a single sample n - 1 is 0,
    // and the result must still be a plain silent sample.
    EXPECT_EQ(GameplayFeedbackAudio::synthesize(blip), std::vector<int16_t>{0});
}

// Holds a scene with the sound node and a server that has no real output, so sounds can be mixed
// and counted by hand. The clock is declared before the tree, which is built from it.
class FeedbackScene : public ::testing::Test {
  protected:
    FeedbackScene() : tree(clock) {
        // The server joins the tree before the node, because the node's players need it to play
        // their sounds.
        server = tree.add_service(
            std::make_unique<engine::AudioServer>(engine::AudioServer::Output::Null));
        audio = tree.root()->make_child<GameplayFeedbackAudio>();
    }
    double pitch(Cue cue) const { return audio->player(cue)->pitch_scale(); }

    engine::ManualClock clock;
    engine::SceneTree tree;
    engine::AudioServer* server = nullptr;
    GameplayFeedbackAudio* audio = nullptr;
};

TEST_F(FeedbackScene, EnteringTheSceneGivesEachPlayerItsSoundAndVolume) {
    EXPECT_EQ(audio->name(), "GameplayFeedbackAudio");
    for (const Shape& shape : GameplayFeedbackAudio::cue_shapes()) {
        SCOPED_TRACE(shape.player_name);
        engine::AudioStreamPlayer* p = audio->player(shape.cue);
        ASSERT_TRUE(p->stream());
        EXPECT_EQ(p->stream()->samples(), GameplayFeedbackAudio::synthesize(shape));
        EXPECT_EQ(p->stream()->mix_rate_hz(), 22050);
        EXPECT_DOUBLE_EQ(p->volume_db(), shape.volume_db);
        EXPECT_DOUBLE_EQ(p->pitch_scale(), 1.0);
    }
    // Ties the decibel values to a level: 10 to the power of -18/20 is about 0.126.
    EXPECT_NEAR(engine::AudioMixer::db_to_linear(-18), 0.126, 0.001);
}

TEST_F(FeedbackScene, EachTriggerPlaysItsCue) {
    struct Case {
        void (*trigger)(GameplayFeedbackAudio&);
        Cue cue;
    };
    // The stage name picks the sound: LANDING has a cue of its own, while SPEED and TAKEOFF share
    // the lock cue.
    const Case cases[] = {
        {[](GameplayFeedbackAudio& a) { a.play_up_bounce(); }, Cue::ClimbBounce},
        {[](GameplayFeedbackAudio& a) { a.play_up_fail(); }, Cue::ClimbFall},
        {[](GameplayFeedbackAudio& a) { a.play_ski_lock("SPEED", 0.5); }, Cue::SkiLock},
        {[](GameplayFeedbackAudio& a) { a.play_ski_lock("TAKEOFF", 0.5); }, Cue::SkiLock},
        {[](GameplayFeedbackAudio& a) { a.play_ski_lock("LANDING", 0.5); }, Cue::SkiLanding},
        {[](GameplayFeedbackAudio& a) { a.play_ski_takeoff(); }, Cue::SkiTakeoff},
        {[](GameplayFeedbackAudio& a) { a.play_archery_draw(); }, Cue::ArcheryDraw},
        {[](GameplayFeedbackAudio& a) { a.play_archery_release(); }, Cue::ArcheryRelease},
        {[](GameplayFeedbackAudio& a) { a.play_archery_hit(500); }, Cue::ArcheryHit},
    };
    for (const Case& c : cases) {
        // The history is emptied before each trigger, so a size of 1 proves that it played one
        // sound and no second one beside it.
        server->clear_play_history();
        c.trigger(*audio);
        ASSERT_EQ(server->play_history().size(), 1u);
        // Compares the buffer's address and not its contents, so the sound must come from the very
        // stream held by that cue's player.
        EXPECT_EQ(server->play_history()[0].buffer, audio->player(c.cue)->stream().get())
            << GameplayFeedbackAudio::shape_of(c.cue).player_name;
        EXPECT_DOUBLE_EQ(server->play_history()[0].volume_db,
                         GameplayFeedbackAudio::shape_of(c.cue).volume_db);
    }
}

TEST_F(FeedbackScene, RestartCutsTheCueWhileOtherCuesOverlap) {
    audio->play_up_bounce();
    // Mixing moves the playback position on; without it the position would be 0 anyway and the
    // restart below would prove nothing.
    server->mixer().mix(400);
    EXPECT_GT(audio->player(Cue::ClimbBounce)->get_playback_position(), 0.0);
    audio->play_up_bounce();
    // Each cue has one player, so a repeated trigger starts its sound over instead of adding a
    // voice. Different cues have different players and sound together.
    EXPECT_EQ(server->mixer().active_voice_count(), 1);
    EXPECT_DOUBLE_EQ(audio->player(Cue::ClimbBounce)->get_playback_position(), 0.0);
    audio->play_up_fail();
    audio->play_archery_draw();
    EXPECT_EQ(server->mixer().active_voice_count(), 3);
}

TEST_F(FeedbackScene, SpeedFactorsFollowQualityAndScore) {
    struct Case {
        const char* stage;
        double quality;
        Cue cue;
        double factor;
    };
    // Quality is clamped to 0 to 1 and then spread evenly: a lock runs from 0.9 to 1.1 and a
    // landing from 0.92 to 1.08, so 0.5 gives 1.0 in both, and 1.4 counts as 1.
    const Case locks[] = {
        {"SPEED", 1.4, Cue::SkiLock, 1.1},       {"TAKEOFF", -0.2, Cue::SkiLock, 0.9},
        {"SPEED", 0.5, Cue::SkiLock, 1.0},       {"LANDING", 0.5, Cue::SkiLanding, 1.0},
        {"LANDING", 2.0, Cue::SkiLanding, 1.08}, {"LANDING", -1.0, Cue::SkiLanding, 0.92},
    };
    for (const Case& c : locks) {
        audio->play_ski_lock(c.stage, c.quality);
        EXPECT_NEAR(pitch(c.cue), c.factor, 1e-12) << c.stage << " " << c.quality;
        EXPECT_NEAR(server->play_history().back().pitch_scale, c.factor, 1e-12);
    }
    // A factor stays until its own trigger sets it again.
    audio->play_ski_lock("SPEED", 0.0);
    audio->play_ski_lock("LANDING", 1.0);
    EXPECT_NEAR(pitch(Cue::SkiLock), 0.9, 1e-12);

    // The factor is 0.82 + 0.34 x score / 1000 with the score held within 0 to 1000, so 500 gives
    // 0.99 and 5000 sounds like 1000.
    const std::pair<int64_t, double> hits[] = {
        {1000, 1.16}, {5000, 1.16}, {0, 0.82}, {-40, 0.82}, {500, 0.99}};
    for (const auto& [score, factor] : hits) {
        audio->play_archery_hit(score);
        EXPECT_NEAR(pitch(Cue::ArcheryHit), factor, 1e-12) << score;
    }
    audio->play_up_bounce();
    // Triggers without a quality or score leave their player at normal pitch, whatever the other
    // cues were set to.
    EXPECT_DOUBLE_EQ(pitch(Cue::ClimbBounce), 1.0);
}

TEST_F(FeedbackScene, LeavingTheSceneStopsEveryCueAndDropsItsSound) {
    audio->play_up_bounce();
    audio->play_archery_hit(700);
    // Removing the node hands its ownership to the test, which keeps the raw audio pointer valid
    // for the checks below and lets the same node be added again.
    std::unique_ptr<engine::Node> removed = tree.root()->remove_child(audio);
    EXPECT_EQ(server->mixer().active_voice_count(), 0);
    for (const Shape& shape : GameplayFeedbackAudio::cue_shapes()) {
        // The players remain when the node leaves, but their streams are released, so playing
        // needs the node to enter a scene again.
        EXPECT_FALSE(audio->player(shape.cue)->stream()) << shape.player_name;
    }
    // Entering again makes the same sounds.
    tree.root()->add_child(std::move(removed));
    EXPECT_EQ(audio->player(Cue::ClimbFall)->stream()->samples(),
              GameplayFeedbackAudio::synthesize(GameplayFeedbackAudio::shape_of(Cue::ClimbFall)));
}

}  // namespace
}  // namespace zenvar
