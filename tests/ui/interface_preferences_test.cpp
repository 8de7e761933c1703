/*
 * Follows the player's sound, haptics and practice guide choices between a preferences file, the
 * audio mixer and the run-time settings. Most tests write a file or leave it absent, build the
 * preferences object, call load() and then change a choice. They check the result in the object,
 * in the mixer or settings it was given, and in the file read back from disk. Failure cases catch
 * the log lines through a temporary sink.
 */
#include "src/ui/interface_preferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_io.h"
#include "engine/io/project_settings.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

// GoogleTest builds a new fixture for each test, so the directory, mixer and settings start fresh.
// Within one test, all objects from make() share them, which lets a second object stand for a
// later launch.
class InterfacePreferencesTest : public ::testing::Test {
  protected:
    std::string path() const { return dir_.file(std::string(USER_PREFERENCES_PATH)); }

    InterfacePreferences make() { return InterfacePreferences(path(), &mixer_, &settings_); }

    // ASSERT_TRUE returns from the function it is in, so it needs a void one.
    void write(const std::string& text) { ASSERT_TRUE(engine::atomic_write(path(), text).ok); }

    // Parses the file anew on each call, so checks see what was saved and not what the preferences
    // object remembers.
    engine::ConfigFile stored() {
        engine::ConfigFile file;
        EXPECT_TRUE(file.load(path()).ok);
        return file;
    }

    // Falls back to true, so a false result proves the setting was written. A true result alone
    // does not, which is why the first launch test also asks has().
    bool haptics_setting() const {
        return settings_.get_bool(InterfacePreferences::HAPTICS_SETTING, true);
    }

    engine::test::TempDir dir_;
    engine::AudioMixer mixer_;
    engine::ProjectSettings settings_;
};

// The files written by hand below spell this section out as [accessibility], so the two must
// agree.
constexpr std::string_view SECTION = InterfacePreferences::USER_PREFERENCES_SECTION;

TEST_F(InterfacePreferencesTest, FirstLaunchKeepsDefaultsAndWritesNothing) {
    // Muted beforehand, so the unmuted mixer below shows that load() applies the default sound
    // choice instead of leaving the mixer alone.
    mixer_.set_master_muted(true);
    InterfacePreferences prefs = make();
    prefs.load();
    EXPECT_TRUE(prefs.sound_enabled());
    EXPECT_TRUE(prefs.haptics_enabled());
    for (const char* mode : {"UP", "DODGE", "SKI_JUMP", "ARCHERY", "SPRINT"}) {
        EXPECT_FALSE(prefs.practice_guide_seen(mode)) << mode;
    }
    EXPECT_FALSE(mixer_.is_master_muted());
    EXPECT_TRUE(settings_.has(InterfacePreferences::HAPTICS_SETTING));
    EXPECT_TRUE(haptics_setting());
    EXPECT_FALSE(engine::file_exists(path()));
    EXPECT_EQ(prefs.sound_button_key(), "SOUND_ON");
    EXPECT_EQ(prefs.haptics_button_key(), "HAPTICS_ON");
}

TEST_F(InterfacePreferencesTest, SoundOffAloneMutesAtLoad) {
    write("[accessibility]\nsound_enabled=false\n");
    InterfacePreferences prefs = make();
    prefs.load();
    EXPECT_FALSE(prefs.sound_enabled());
    EXPECT_TRUE(mixer_.is_master_muted());
    EXPECT_TRUE(prefs.haptics_enabled());
    EXPECT_FALSE(prefs.practice_guide_seen("UP"));
    EXPECT_EQ(prefs.sound_button_key(), "SOUND_OFF");
}

TEST_F(InterfacePreferencesTest, StoredValuesAreTakenAsBools) {
    // Numbers and quoted words count as bools: 0 and "False" are false, 1 is true, and a word that
    // is neither, such as "maybe", reads as false.
    write(
        "[accessibility]\nsound_enabled=0\nhaptics_enabled=\"False\"\n"
        "practice_guide_seen_up=1\npractice_guide_seen_dodge=\"maybe\"\n");
    InterfacePreferences prefs = make();
    prefs.load();
    EXPECT_FALSE(prefs.sound_enabled());
    EXPECT_FALSE(prefs.haptics_enabled());
    EXPECT_TRUE(prefs.practice_guide_seen("UP"));
    EXPECT_FALSE(prefs.practice_guide_seen("DODGE"));
}

TEST_F(InterfacePreferencesTest, UnparseableFileKeepsDefaultsWithOneWarningNamingIt) {
    std::vector<std::string> warnings;
    engine::Logger::instance().set_sink(
        [&](engine::LogLevel, std::string_view line) { warnings.emplace_back(line); });
    // The sink holds a reference to warnings. Declared after it, this guard is destroyed first and
    // detaches the sink, even when an ASSERT leaves the test early.
    struct SinkReset {
        ~SinkReset() { engine::Logger::instance().set_sink({}); }
    } sink_reset;
    // One text has a section header without its closing bracket, the other is two control bytes.
    // Neither may change a default, even though the first goes on to name sound_enabled=false.
    for (const std::string text : {"[accessibility\nsound_enabled=false\n", "\x01\x02"}) {
        warnings.clear();
        write(text);
        InterfacePreferences prefs = make();
        prefs.load();
        EXPECT_TRUE(prefs.sound_enabled());
        EXPECT_FALSE(mixer_.is_master_muted());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].starts_with("GameUI cannot read the preferences file " + path()))
            << warnings[0];
    }
}

TEST_F(InterfacePreferencesTest, TogglingSoundTwiceMutesThenUnmutesAndSavesEachTime) {
    InterfacePreferences prefs = make();
    prefs.load();
    prefs.toggle_sound();
    EXPECT_TRUE(mixer_.is_master_muted());
    // The fallback is the opposite of the expected value, here and in the similar checks below, so
    // a missing key fails the test.
    EXPECT_FALSE(stored().get_bool(SECTION, "sound_enabled", true));
    EXPECT_EQ(prefs.sound_button_key(), "SOUND_OFF");

    prefs.toggle_sound();
    EXPECT_FALSE(mixer_.is_master_muted());
    const engine::ConfigFile file = stored();
    EXPECT_TRUE(file.get_bool(SECTION, "sound_enabled", false));
    EXPECT_TRUE(file.get_bool(SECTION, "haptics_enabled", false));
    // Compares the whole key list in order: a save writes the untouched choices too, and SPRINT
    // has no key.
    EXPECT_EQ(file.keys(SECTION), (std::vector<std::string>{
                                      "sound_enabled", "haptics_enabled", "practice_guide_seen_up",
                                      "practice_guide_seen_dodge", "practice_guide_seen_ski_jump",
                                      "practice_guide_seen_archery"}));
    EXPECT_EQ(prefs.sound_button_key(), "SOUND_ON");
}

TEST_F(InterfacePreferencesTest, HapticsOffReachesTheRunTimeSetting) {
    InterfacePreferences prefs = make();
    prefs.load();
    prefs.toggle_haptics();
    EXPECT_FALSE(haptics_setting());
    EXPECT_FALSE(stored().get_bool(SECTION, "haptics_enabled", true));
    EXPECT_EQ(prefs.haptics_button_key(), "HAPTICS_OFF");
    EXPECT_FALSE(mixer_.is_master_muted());
}

TEST_F(InterfacePreferencesTest, OtherWritersKeysSurviveAToggle) {
    // Neither colour_blind nor the [other] section belongs to these preferences, so saving must
    // merge into the existing file and not replace it.
    write("[accessibility]\nsound_enabled=true\ncolour_blind=true\n[other]\nkept=\"yes\"\n");
    InterfacePreferences prefs = make();
    prefs.load();
    prefs.toggle_haptics();
    const engine::ConfigFile file = stored();
    EXPECT_TRUE(file.get_bool(SECTION, "colour_blind", false));
    EXPECT_EQ(file.get_string("other", "kept"), "yes");
}

TEST_F(InterfacePreferencesTest, ConfirmingOneGuideLeavesTheOthers) {
    write("[accessibility]\npractice_guide_seen_archery=true\n");
    InterfacePreferences prefs = make();
    prefs.load();
    prefs.mark_practice_guide_seen("DODGE");
    EXPECT_TRUE(prefs.practice_guide_seen("DODGE"));
    const engine::ConfigFile file = stored();
    EXPECT_TRUE(file.get_bool(SECTION, "practice_guide_seen_dodge", false));
    EXPECT_TRUE(file.get_bool(SECTION, "practice_guide_seen_archery", false));
    // With true as the fallback, this passes only if the unseen guide was written out as false.
    EXPECT_FALSE(file.get_bool(SECTION, "practice_guide_seen_up", true));
    EXPECT_FALSE(file.get_bool(SECTION, "practice_guide_seen_ski_jump", true));

    InterfacePreferences reloaded = make();
    reloaded.load();
    EXPECT_TRUE(reloaded.practice_guide_seen("DODGE"));
    EXPECT_TRUE(reloaded.practice_guide_seen("ARCHERY"));
    EXPECT_FALSE(reloaded.practice_guide_seen("UP"));
}

TEST_F(InterfacePreferencesTest, SprintGuideLastsOnlyForTheProcess) {
    InterfacePreferences prefs = make();
    prefs.load();
    prefs.mark_practice_guide_seen("SPRINT");
    EXPECT_TRUE(prefs.practice_guide_seen("SPRINT"));
    EXPECT_FALSE(stored().has_key(SECTION, "practice_guide_seen_sprint"));
    // A second object on the same path starts without the first one's memory, so SPRINT is unseen
    // again.
    InterfacePreferences reloaded = make();
    reloaded.load();
    EXPECT_FALSE(reloaded.practice_guide_seen("SPRINT"));
}

TEST_F(InterfacePreferencesTest, FailedWriteWarnsAndKeepsTheChoice) {
    std::vector<std::string> lines;
    engine::Logger::instance().set_sink(
        [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // The parent folder does not exist, so load() finds no file and the save cannot create one.
    // The single expected line comes from the save, which means that a missing file is not
    // reported.
    InterfacePreferences prefs(dir_.file("missing-folder/zenvar_preferences.cfg"), &mixer_,
                               &settings_);
    prefs.load();
    prefs.toggle_sound();
    // Detached before the assertions, since a failing ASSERT would otherwise leave the sink
    // pointing at the destroyed lines vector.
    engine::Logger::instance().set_sink({});
    EXPECT_FALSE(prefs.sound_enabled());
    EXPECT_TRUE(mixer_.is_master_muted());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("GameUI could not persist local accessibility preferences: "))
        << lines[0];
    EXPECT_NE(lines[0].find("No such file or directory"), std::string::npos) << lines[0];
}

TEST_F(InterfacePreferencesTest, WithoutAudioOutputTheChoiceIsStillKept) {
    // Mixer and settings may both be null; the toggle must still change the choice and save it.
    InterfacePreferences prefs(path(), nullptr, nullptr);
    prefs.load();
    prefs.toggle_sound();
    EXPECT_FALSE(prefs.sound_enabled());
    EXPECT_FALSE(stored().get_bool(SECTION, "sound_enabled", true));
}

TEST_F(InterfacePreferencesTest, GuideKeyIsTheLowerCaseCode) {
    EXPECT_EQ(InterfacePreferences::guide_key("SKI_JUMP"), "practice_guide_seen_ski_jump");
    // Choices and language live in two files with similar names. Renaming either would leave files
    // saved earlier unread.
    EXPECT_EQ(std::string(USER_PREFERENCES_PATH), "zenvar_preferences.cfg");
    EXPECT_EQ(std::string(LANGUAGE_PREFERENCES_FILE), "zenvarup_preferences.cfg");
}

}  // namespace
}  // namespace zenvar
