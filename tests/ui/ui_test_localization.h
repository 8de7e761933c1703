/*
 * Writes the given JSON to a translations file in a temporary directory and starts a
 * LocalizationService on it before the constructor returns. The preferences path lies in the same
 * directory, apart from other tests.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/io/file_io.h"
#include "src/services/localization_service.h"
#include "tests/engine/io/temp_dir.h"

namespace zenvar::test {

// A LocalizationService over a small translations table written for the test.
class TestLocalization {
  public:
    explicit TestLocalization(const std::string& table_json, const std::string& language = "en") {
        const std::string table = dir_.file("translations.json");
        EXPECT_TRUE(engine::atomic_write(table, table_json).ok);
        LocalizationService::Config config;
        config.translations_file = table;
        config.preferences_file = dir_.file("zenvarup_preferences.cfg");
        config.device_locale = language;
        service_ = std::make_unique<LocalizationService>(std::move(config));
        service_->start();
    }

    LocalizationService& service() { return *service_; }

  private:
    // Declared before service_, so the directory is created first and destroyed last, after the
    // service that holds paths into it.
    engine::test::TempDir dir_;
    std::unique_ptr<LocalizationService> service_;
};

}  // namespace zenvar::test
