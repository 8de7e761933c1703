/*
 * Checks the settings store: a JSON object of keys is loaded, overrides are laid over it, and
 * typed getters read the result with a fallback. The first test reads the real packaged file, the
 * others build small files or set values directly. Changes stay in memory, and a load that fails
 * leaves earlier values alone. The last test covers feature tags, which start from the build's
 * macros and can be changed at run time.
 */
#include "engine/io/project_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

// Takes the file name from ProjectSettings itself, so the test follows if that constant changes.
std::string packaged_settings() {
    return join_path(ZENVAR_SOURCE_DIR, ProjectSettings::PACKAGED_FILE);
}

TEST(ProjectSettingsTest, PackagedFileHoldsTheDefaultsTheGameReads) {
    ProjectSettings settings;
    const LoadResult r = settings.load(packaged_settings());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(settings.get_string("online/server_base_url"), "http://127.0.0.1:8787");
    EXPECT_EQ(settings.get_string("online/production_server_base_url", "unset"), "");
    EXPECT_EQ(settings.get_string("online/android_test_server_base_url", "unset"), "");
    // The fallback is the opposite of the expected value here and on the next line. A key absent
    // from the file would return it and fail the check.
    EXPECT_FALSE(settings.get_bool("online/test_ranking_preview", true));
    EXPECT_TRUE(settings.get_bool("monetization/use_test_ads", false));
    for (const char* key :
         {"monetization/android_admob_app_id", "monetization/ios_admob_app_id",
          "monetization/android_rewarded_ad_unit", "monetization/ios_rewarded_ad_unit"}) {
        EXPECT_TRUE(settings.has(key)) << key;
        EXPECT_EQ(settings.get_string(key, "unset"), "") << key;
    }
    // The haptics switch lives in memory only; readers take it as on.
    EXPECT_FALSE(settings.has("zenvar/user_haptics_enabled"));
    EXPECT_TRUE(settings.get_bool("zenvar/user_haptics_enabled", true));
    EXPECT_FALSE(settings.get_string("zenvar/policy_host").empty());
}

TEST(ProjectSettingsTest, OverridesAndRunTimeValuesReplaceInMemoryOnly) {
    test::TempDir dir;
    const std::string packaged = dir.file("project_settings.json");
    // The stream is a temporary that closes with the statement, so load sees the complete file.
    std::ofstream(packaged) << R"({"online/server_base_url": "http://127.0.0.1:8787", "a/n": 1})";
    ProjectSettings settings;
    ASSERT_TRUE(settings.load(packaged).ok);

    const std::string overrides = dir.file("overrides.json");
    std::ofstream(overrides)
        << R"({"online/server_base_url": "http://127.0.0.1:9999", "b/x": 2.5})";
    // Overrides merge key by key: a/n is not in this file and keeps its 1, while b/x is new and is
    // added.
    ASSERT_TRUE(settings.load_overrides(overrides).ok);
    EXPECT_EQ(settings.get_string("online/server_base_url"), "http://127.0.0.1:9999");
    EXPECT_EQ(settings.get_int("a/n", 0), 1);
    EXPECT_EQ(settings.get_double("b/x", 0.0), 2.5);

    EXPECT_TRUE(settings.apply_overrides(Json{{"a/n", 5}}));
    // Overrides must be an object. An array is turned down as a whole, shown by the return value
    // and not by an entry in refused_overrides.
    EXPECT_FALSE(settings.apply_overrides(Json::array({1})));
    EXPECT_EQ(settings.get_int("a/n", 0), 5);
    EXPECT_TRUE(settings.refused_overrides().empty());

    // An override of another kind than the value it would replace is refused and listed; null
    // and new keys go in.
    EXPECT_TRUE(settings.apply_overrides(
        Json{{"online/server_base_url", 5}, {"a/n", "five"}, {"b/x", nullptr}, {"c/new", true}}));
    // Refusal works per key. The same call returned true and let b/x and c/new in while these two
    // kept their values.
    EXPECT_EQ(settings.get_string("online/server_base_url"), "http://127.0.0.1:9999");
    EXPECT_EQ(settings.get_int("a/n", 0), 5);
    EXPECT_TRUE(settings.get("b/x").is_null());
    EXPECT_TRUE(settings.get_bool("c/new", false));
    // Each entry names the key, the kind that was offered and the kind that stays, in the order
    // the overrides gave them.
    EXPECT_EQ(settings.refused_overrides(),
              (std::vector<std::string>{"online/server_base_url is a number, not a text",
                                        "a/n is a text, not a number"}));

    settings.set("zenvar/user_haptics_enabled", false);
    EXPECT_FALSE(settings.get_bool("zenvar/user_haptics_enabled", true));
    settings.erase("zenvar/user_haptics_enabled");
    // With the key erased the getter is back to the fallback; the false set before does not
    // linger.
    EXPECT_TRUE(settings.get_bool("zenvar/user_haptics_enabled", true));

    // Another type counts as missing.
    settings.set("a/n", "five");
    // set does not compare kinds as apply_overrides does, so the text went in. get_int then
    // returns its fallback and does not convert.
    EXPECT_EQ(settings.get_int("a/n", -1), -1);
    // get answers null for an absent key, just as it did for b/x, which was stored as null.
    EXPECT_TRUE(settings.get("absent/key").is_null());

    // Nothing went back to the packaged file.
    std::ifstream in(packaged);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"online/server_base_url": "http://127.0.0.1:8787", "a/n": 1})");
}

TEST(ProjectSettingsTest, BadFilesKeepTheCurrentValues) {
    test::TempDir dir;
    ProjectSettings settings;
    settings.set("k/v", 1);
    const LoadResult missing = settings.load(dir.file("absent.json"));
    EXPECT_TRUE(missing.missing);
    // One file is valid JSON of the wrong shape, the other is cut short. Both exist, so neither
    // may be reported as missing.
    std::ofstream(dir.file("list.json")) << "[1,2]";
    std::ofstream(dir.file("broken.json")) << "{\"k/v\": ";
    for (const char* name : {"list.json", "broken.json"}) {
        const LoadResult r = settings.load(dir.file(name));
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.missing);
        EXPECT_FALSE(settings.load_overrides(dir.file(name)).ok);
    }
    // The value set at the start has outlived all five load calls.
    EXPECT_EQ(settings.get_int("k/v", 0), 1);
}

TEST(ProjectSettingsTest, FeatureTagsFollowTheBuild) {
    ProjectSettings settings;
    // Exactly one of the two tags is on: with ENGINE_TEST_BUILD at 1, "test" is true and
    // "production" false.
    EXPECT_EQ(settings.has_feature("test"), ENGINE_TEST_BUILD != 0);
    EXPECT_EQ(settings.has_feature("production"), ENGINE_TEST_BUILD == 0);
    EXPECT_EQ(settings.is_debug_build(), ENGINE_DEBUG != 0);
    EXPECT_EQ(settings.has_feature("debug"), ENGINE_DEBUG != 0);
    EXPECT_TRUE(settings.has_feature("linux"));
    EXPECT_FALSE(settings.has_feature("android"));

    // From here the tags are set by hand, so the outcome no longer depends on how the test was
    // built.
    settings.set_feature("test", false);
    settings.set_feature("production", true);
    settings.set_debug_build(true);
    // The production tag is not enough: a debug build is not a production release.
    EXPECT_FALSE(settings.is_production_release());
    settings.set_debug_build(false);
    EXPECT_TRUE(settings.is_production_release());
    // The release and debug tags follow set_debug_build without a set_feature call.
    EXPECT_TRUE(settings.has_feature("release"));
    EXPECT_FALSE(settings.has_feature("debug"));
}

}  // namespace
}  // namespace engine
