/*
 * Drives LocalizationService through its public calls against real files in a temporary folder.
 * The fixture writes a small translation table before a test runs; a test may add a stored
 * preference, then make() builds and starts a service, and the assertions read back texts,
 * locales, signals, log lines and file bytes. Order matters: the preference has to be on disk
 * before the service starts, and log capture has to be in place before the call whose lines are
 * checked. The last tests use the table from the source tree instead.
 */
#include "src/services/localization_service.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/file_io.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar {
namespace {

using engine::FormatValue;

// Entries cover the shapes a lookup can meet: several languages, one language, a plain string
// where an object belongs, a number where text belongs. Tests depend on which languages are
// absent, for example that NO_EN has neither "ko" nor "en".
constexpr const char* TABLE = R"({
  "HELLO": {"en": "Hello", "ko": "안녕하세요", "ja": "こんにちは"},
  "ONLY_EN": {"en": "English only"},
  "NO_EN": {"ja": "日本語だけ"},
  "NOT_OBJECT": "plain text",
  "NUMBER_TEXT": {"en": 5},
  "COUNT": {"en": "%s of %d", "ko": "%s / %d"},
  "PERCENT": {"en": "100%% sure"},
  "ERROR_GENERIC": {"en": "Something went wrong", "ko": "문제가 발생했습니다"},
  "ERROR_NETWORK_UNAVAILABLE": {"en": "No network"},
  "ERROR_BROKEN": "not an object"
})";

// Captures log lines for one test.
class LogCapture {
  public:
    LogCapture() {
        // The logger is shared and remembers warnings it has given. Clearing that memory lets a
        // test see a warning that an earlier test already triggered.
        engine::Logger::instance().reset_warn_once();
        engine::Logger::instance().set_sink([this](engine::LogLevel level, std::string_view line) {
            lines.push_back(std::string(engine::log_level_name(level)) + ": " + std::string(line));
        });
    }
    // The sink holds a pointer to this object, so it is replaced before lines is destroyed; a
    // later log call would otherwise write into a dead vector.
    ~LogCapture() { engine::Logger::instance().set_sink({}); }
    std::vector<std::string> lines;
};

class LocalizationServiceTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(engine::atomic_write(table_path(), TABLE).ok); }

    std::string table_path() const { return dir_.file("translations.json"); }
    std::string preference_path() const { return dir_.file("zenvarup_preferences.cfg"); }

    std::unique_ptr<LocalizationService> make(std::string device_locale = "en-US") {
        LocalizationService::Config config;
        config.translations_file = table_path();
        config.preferences_file = preference_path();
        config.device_locale = std::move(device_locale);
        config.apply_platform_locale = [this](const std::string& locale) {
            platform_locales_.push_back(locale);
        };
        auto service = std::make_unique<LocalizationService>(std::move(config));
        service->start();
        // Connected after start(), so signals_ holds changes made by later calls. The locale
        // applied during start() does appear in platform_locales_, because that callback is part
        // of the config.
        service->locale_changed.connect([this](std::string locale) { signals_.push_back(locale); });
        return service;
    }

    // ASSERT macros return from the function they stand in, so a failed write marks the test as
    // failed, but the calling test goes on.
    void write_preference(const std::string& text) {
        ASSERT_TRUE(engine::atomic_write(preference_path(), text).ok);
    }

    engine::test::TempDir dir_;
    std::vector<std::string> signals_;
    std::vector<std::string> platform_locales_;
};

TEST_F(LocalizationServiceTest, LooksUpActiveLanguageThenEnglishThenTheKey) {
    write_preference("[localization]\nlanguage=\"ko\"\n");
    auto service = make();
    ASSERT_EQ(service->active_locale(), "ko");
    EXPECT_EQ(service->text("HELLO"), "안녕하세요");
    EXPECT_EQ(service->text("ONLY_EN"), "English only");
    // Neither ko nor en exists for NO_EN, and the Japanese text is no substitute, so the key comes
    // back. The next three also give their keys: no object, a number as the English value, no
    // entry.
    EXPECT_EQ(service->text("NO_EN"), "NO_EN");
    EXPECT_EQ(service->text("NOT_OBJECT"), "NOT_OBJECT");
    EXPECT_EQ(service->text("NUMBER_TEXT"), "NUMBER_TEXT");
    EXPECT_EQ(service->text("ABSENT"), "ABSENT");

    service->set_language("ja");
    EXPECT_EQ(service->text("NO_EN"), "日本語だけ");
    EXPECT_EQ(service->text("HELLO"), "こんにちは");
}

TEST_F(LocalizationServiceTest, HasTextNeedsAnObjectWithSomeText) {
    auto service = make();
    EXPECT_TRUE(service->has_text("HELLO"));
    // The active language is English here, so text("NO_EN") would give the key, yet has_text() is
    // true: it asks for text in some language, not in the current one.
    EXPECT_TRUE(service->has_text("NO_EN"));
    EXPECT_FALSE(service->has_text("NOT_OBJECT"));
    EXPECT_FALSE(service->has_text("NUMBER_TEXT"));
    EXPECT_FALSE(service->has_text("ABSENT"));
}

TEST_F(LocalizationServiceTest, MapsDeviceLocales) {
    // The language part decides, in either letter case and with "-" or "_" as the separator, while
    // the region is dropped: "pt-PT" and "PT" both give "pt_BR". An unsupported language such as
    // "de" falls back to "en".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"pt-PT", "pt_BR"},
        {"pt_BR", "pt_BR"},
        {"PT", "pt_BR"},
        {"zh-TW", "zh_CN"},
        {"zh_Hans_CN", "zh_CN"},
        {"de-DE", "en"},
        {"ko-KR", "ko"},
        {"KO", "ko"},
        {"ja_JP", "ja"},
        {"es-419", "es"},
        {"fr", "en"},
        {"", "en"},
        {"-", "en"},
        {"en-GB", "en"},
    };
    for (const auto& [device, expected] : cases) {
        EXPECT_EQ(LocalizationService::map_device_locale(device), expected) << device;
    }
}

TEST_F(LocalizationServiceTest, AutoFollowsTheDeviceWithoutSignalAtStart) {
    auto service = make("pt-PT");
    EXPECT_EQ(service->selected_locale(), "auto");
    EXPECT_EQ(service->active_locale(), "pt_BR");
    EXPECT_EQ(service->platform_locale(), "pt_BR");
    EXPECT_EQ(platform_locales_, std::vector<std::string>{"pt_BR"});
    EXPECT_TRUE(signals_.empty());
    EXPECT_FALSE(engine::file_exists(preference_path()));
}

TEST_F(LocalizationServiceTest, ErrorTextUsesTheCodeKeyOrTheGenericText) {
    auto service = make();
    EXPECT_EQ(service->error_text("network_unavailable"), "No network");
    // The code is upper-cased and prefixed to form the key, so both spellings lead to
    // ERROR_NETWORK_UNAVAILABLE.
    EXPECT_EQ(service->error_text("Network_Unavailable"), "No network");
    EXPECT_EQ(service->error_text("official_run_interrupted"), "Something went wrong");
    // ERROR_BROKEN is in the table, but as a string and not an object, so it counts as having no
    // text.
    EXPECT_EQ(service->error_text("broken"), "Something went wrong");
    EXPECT_EQ(service->error_text(""), "Something went wrong");
}

TEST_F(LocalizationServiceTest, MissingTableLogsOnceAndShowsKeys) {
    // Declared before the service so that the error raised in start() is caught. Comparing with a
    // one-element vector also checks that nothing else was logged.
    LogCapture log;
    LocalizationService::Config config;
    config.translations_file = dir_.file("absent.json");
    config.preferences_file = preference_path();
    LocalizationService service(std::move(config));
    service.start();
    EXPECT_EQ(log.lines, std::vector<std::string>{"error: Localization data is missing: " +
                                                  dir_.file("absent.json")});
    EXPECT_EQ(service.text("HELLO"), "HELLO");
    EXPECT_EQ(service.error_text("network_unavailable"), "ERROR_GENERIC");
    EXPECT_FALSE(service.has_text("HELLO"));
}

TEST_F(LocalizationServiceTest, InvalidTableLogsOnceAndShowsKeys) {
    // Valid JSON is not enough: an array or a string at the root gets the same message as broken
    // syntax, because the table has to be an object.
    for (const char* content : {"{not json", "[1, 2]", "\"text\"", ""}) {
        ASSERT_TRUE(engine::atomic_write(table_path(), content).ok);
        LogCapture log;
        auto service = make();
        EXPECT_EQ(log.lines, std::vector<std::string>{"error: Localization data is invalid JSON."})
            << content;
        EXPECT_EQ(service->text("HELLO"), "HELLO");
        EXPECT_EQ(service->error_text("x"), "ERROR_GENERIC");
    }
}

TEST_F(LocalizationServiceTest, ChoiceRoundTripsThroughThePreferenceFile) {
    {
        // The inner scope destroys the first service before the second is built, so "ja" can reach
        // reloaded through the file alone. The device is Korean, so falling back to it would show
        // as "ko".
        auto service = make("ko-KR");
        service->set_language("ja");
        EXPECT_EQ(service->selected_locale(), "ja");
        EXPECT_EQ(service->active_locale(), "ja");
        EXPECT_EQ(signals_, std::vector<std::string>{"ja"});
    }
    const engine::ReadResult written = engine::read_file(preference_path());
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.bytes, "[localization]\nlanguage=\"ja\"\n");

    auto reloaded = make("ko-KR");
    EXPECT_EQ(reloaded->selected_locale(), "ja");
    EXPECT_EQ(reloaded->active_locale(), "ja");
}

TEST_F(LocalizationServiceTest, PreferenceFileIsReplacedWhole) {
    write_preference("[localization]\nlanguage=\"es\"\nother=1\n[more]\nx=true\n");
    auto service = make();
    EXPECT_EQ(service->active_locale(), "es");
    service->set_language("zh_CN");
    EXPECT_EQ(engine::read_file(preference_path()).bytes, "[localization]\nlanguage=\"zh_CN\"\n");
}

TEST_F(LocalizationServiceTest, UnknownCodeStoresEnglishAndTheSameChoiceDoesNothing) {
    auto service = make("ko-KR");
    service->set_language("xx");
    EXPECT_EQ(service->selected_locale(), "en");
    EXPECT_EQ(service->active_locale(), "en");
    EXPECT_EQ(signals_, std::vector<std::string>{"en"});

    // With the file deleted, a save would create it again, so its absence at the end shows that
    // neither call wrote. "fr" is compared after it has become "en", which equals the current
    // choice.
    ASSERT_TRUE(engine::remove_file(preference_path()).ok);
    service->set_language("en");
    service->set_language("fr");  // becomes "en" again
    EXPECT_EQ(signals_.size(), 1u);
    EXPECT_FALSE(engine::file_exists(preference_path()));
}

TEST_F(LocalizationServiceTest, ChoosingAutoAgainRaisesTheDeviceLanguage) {
    auto service = make("zh-TW");
    service->set_language("es");
    service->set_language("auto");
    // The signal carries the resolved language, "zh_CN" for "zh-TW", not the word "auto". The
    // platform list is one longer because start() applies a locale too.
    EXPECT_EQ(signals_, (std::vector<std::string>{"es", "zh_CN"}));
    EXPECT_EQ(service->selected_locale(), "auto");
    EXPECT_EQ(platform_locales_, (std::vector<std::string>{"zh_CN", "es", "zh_CN"}));
}

TEST_F(LocalizationServiceTest, StoredUnknownChoiceKeepsItsTextButUsesEnglish) {
    write_preference("[localization]\nlanguage=\"fr\"\n");
    auto service = make("ja-JP");
    // Unlike a code given to set_language(), a stored one keeps its text as the selection. The
    // device's Japanese is not used, since a choice is stored.
    EXPECT_EQ(service->selected_locale(), "fr");
    EXPECT_EQ(service->active_locale(), "en");
    EXPECT_TRUE(signals_.empty());
}

// A damaged preference means the device's language, told once with the file's name; a
// missing one is a first start and says nothing.
TEST_F(LocalizationServiceTest, UnreadablePreferenceMeansAuto) {
    // The warnings column also picks the expected language: 0 means the file was readable and
    // gives its "ko", 1 means it was rejected and the device's "ja" applies. The rejected rows are
    // an unclosed section header, a value that is no string, and stray bytes.
    const struct {
        const char* text;
        size_t warnings;
    } cases[] = {
        {"[localization\nlanguage=\"ko\"\n", 1},
        {"[localization]\nlanguage=true\n", 1},
        {"\x01\x02garbage", 1},
        {"[localization]\nlanguage=\"ko\"\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        write_preference(c.text);
        EXPECT_EQ(make("ja")->active_locale(), c.warnings == 0 ? "ko" : "ja");
        ASSERT_EQ(log.lines.size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_NE(log.lines[0].find("warn: LocalizationService cannot read the language "
                                        "preference file " +
                                        preference_path()),
                      std::string::npos)
                << log.lines[0];
        }
    }
    std::filesystem::remove(preference_path());
    LogCapture log;
    EXPECT_EQ(make("ja")->active_locale(), "ja");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LocalizationServiceTest, UnwritablePreferenceWarnsAndUsesTheLanguage) {
    LogCapture log;
    LocalizationService::Config config;
    config.translations_file = table_path();
    // The parent folder does not exist, so saving fails. That costs persistence alone: the
    // language still changes and listeners are still told.
    config.preferences_file = dir_.file("no-such-folder/zenvarup_preferences.cfg");
    LocalizationService service(std::move(config));
    service.start();
    std::vector<std::string> seen;
    service.locale_changed.connect([&](std::string locale) { seen.push_back(locale); });
    service.set_language("ko");
    EXPECT_EQ(service.active_locale(), "ko");
    EXPECT_EQ(seen, std::vector<std::string>{"ko"});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("warn: Could not save language preference: "))
        << log.lines[0];
    EXPECT_NE(log.lines[0].find("No such file or directory"), std::string::npos) << log.lines[0];
}

TEST_F(LocalizationServiceTest, LanguageOptionsListAutoThenTheSixLanguages) {
    auto service = make();
    const auto options = service->get_language_options();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"auto", "Auto / 자동"}, {"en", "English"}, {"ko", "한국어"},
        {"ja", "日本語"},        {"es", "Español"}, {"pt_BR", "Português (Brasil)"},
        {"zh_CN", "简体中文"},
    };
    ASSERT_EQ(options.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(options[i].code, expected[i].first);
        EXPECT_EQ(options[i].name, expected[i].second);
    }
}

TEST_F(LocalizationServiceTest, FillsPlaceholdersAndCopesWithWrongValueCounts) {
    LogCapture log;
    auto service = make();
    EXPECT_EQ(service->text("COUNT"), "%s of %d");
    EXPECT_EQ(service->text("COUNT", {std::string("3"), int64_t{7}}), "3 of 7");
    // PERCENT has no placeholder, because "%%" is an escaped percent sign, so the one value is
    // dropped with a warning. As this is the sole line so far, the two COUNT calls above logged
    // nothing.
    EXPECT_EQ(service->text("PERCENT", {int64_t{1}}), "100% sure");
    EXPECT_TRUE(log.lines.size() == 1 && log.lines[0].find("PERCENT") != std::string::npos);
    log.lines.clear();

    // A missing value is filled with nothing, and the surplus value in the next call is dropped.
    // Both mismatch, but COUNT warns once, so the logged line describes the first call: 2 wanted,
    // 1 given.
    EXPECT_EQ(service->text("COUNT", {std::string("3")}), "3 of ");
    EXPECT_EQ(service->text("COUNT", {std::string("3"), int64_t{7}, std::string("extra")}),
              "3 of 7");
    ASSERT_EQ(log.lines.size(), 1u) << "one warning per key";
    EXPECT_EQ(log.lines[0], "warn: Text COUNT takes 2 values but was given 1");
    // A value is never read as a pattern.
    EXPECT_EQ(service->text("COUNT", {std::string("%d"), int64_t{7}}), "%d of 7");
    EXPECT_EQ(service->text("ABSENT", {int64_t{1}}), "ABSENT");
}

TEST_F(LocalizationServiceTest, FindsPlaceholdersAsTheFormatterReadsThem) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LocalizationService::placeholders_of("%s %d %+d %.2f %0.1f"),
              (V{"%s", "%d", "%+d", "%.2f", "%0.1f"}));
    EXPECT_EQ(LocalizationService::placeholders_of("100%% %x %.f %.123f %"), V{});
    // Read from the left, "%%" is consumed as a pair, so the first s is plain text; then "%s"
    // counts and the last s is plain again. Searching for "%s" without that pairing would find
    // two.
    EXPECT_EQ(LocalizationService::placeholders_of("%%s%ss"), V{"%s"});
}

TEST_F(LocalizationServiceTest, StartsWhenAddedToTheTree) {
    write_preference("[localization]\nlanguage=\"ko\"\n");
    engine::ManualClock clock;
    engine::SceneTree tree(clock);
    LocalizationService::Config config;
    config.translations_file = table_path();
    config.preferences_file = preference_path();
    // The tree takes ownership and starts the service: nothing here calls start(), yet the Korean
    // text is ready.
    tree.add_service(std::make_unique<LocalizationService>(std::move(config)));
    auto* service = tree.service<LocalizationService>();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->text("HELLO"), "안녕하세요");
}

TEST_F(LocalizationServiceTest, DefaultConfigReadsThePackagedTableAndTheUserFile) {
    const engine::Paths paths("/user", "/packaged");
    const LocalizationService::Config config = LocalizationService::default_config(paths, "ko-KR");
    EXPECT_EQ(config.translations_file, "/packaged/localization/translations.json");
    EXPECT_EQ(config.preferences_file, "/user/zenvarup_preferences.cfg");
    EXPECT_EQ(config.device_locale, "ko-KR");
}

TEST_F(LocalizationServiceTest, PackagedTableLoadsWithoutErrors) {
    LogCapture log;
    const engine::Paths paths(dir_.path(), ZENVAR_SOURCE_DIR);
    LocalizationService service(LocalizationService::default_config(paths, "ko-KR"));
    service.start();
    EXPECT_TRUE(log.lines.empty());
    // If the packaged table lacked this key, error_text() would give the generic text and text()
    // the key, so equality shows that the entry exists.
    EXPECT_EQ(service.error_text("official_run_interrupted"),
              service.text("ERROR_OFFICIAL_RUN_INTERRUPTED"));
    EXPECT_NE(service.text("SOUND_ON"), "SOUND_ON");
}

// Japanese and Chinese set words without spaces: a name of the interface filled into a text
// (a region of the climb) joins its neighbours directly.
TEST_F(LocalizationServiceTest, CjkTextsTakeTheirNamesWithoutASpace) {
    const engine::Paths paths(dir_.path(), ZENVAR_SOURCE_DIR);
    LocalizationService service(LocalizationService::default_config(paths, "ja-JP"));
    service.start();
    const char* const regions[] = {"REGION_OPEN_SKY", "REGION_CLOUD_SEA", "REGION_GOLDEN_HEIGHTS"};
    for (const char* language : {"ja", "zh_CN"}) {
        service.set_language(language);
        for (const char* region : regions) {
            const std::string name = service.text(region);
            const std::string shown = service.text("ENTERING_REGION", {name});
            // If ENTERING_REGION had no text, its key would come back, which holds no region name.
            // This check catches that, where the space check would pass.
            EXPECT_NE(shown.find(name), std::string::npos) << language << " " << shown;
            EXPECT_EQ(shown.find(' '), std::string::npos) << language << " " << shown;
        }
    }
}

}  // namespace
}  // namespace zenvar
