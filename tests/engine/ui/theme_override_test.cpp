/*
 * Makes one control per table row, sets a single theme override on it and compares what the logger
 * received with what the row expects. A row with an empty key expects silence; a row with a key
 * expects exactly one warning that names both the key and the control. The capture object turns
 * the shared logger's warnings into a vector while it is in scope, so its lifetime spans the
 * making of the control, the override and the checks of one row. A last part outside the table
 * checks that an unread override is stored and returned all the same.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/text_edit.h"

namespace engine::test {
namespace {

// Collects the warnings logged while it lives.
class WarningCapture {
  public:
    // The sink holds this object's address, so the capture has to stay where it was built until
    // its destructor runs. The logger is shared and the destructor clears its sink, so captures
    // follow one another and do not overlap: an inner one ending would leave the outer one without
    // a sink.
    WarningCapture() {
        Logger::instance().set_sink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warn) {
                // The line comes as a view, so its text is copied to last beyond the call.
                lines.emplace_back(line);
            }
        });
    }
    // Runs before the vector is destroyed, so the logger is not left with a callback into a dead
    // object.
    ~WarningCapture() { Logger::instance().set_sink({}); }
    std::vector<std::string> lines;
};

struct OverrideCase {
    const char* what;
    // A factory rather than a control, so that each row starts from a new one without earlier
    // overrides.
    std::function<std::unique_ptr<Control>()> make;
    std::function<void(Control&)> set;
    // The key's name when the control never reads it, else empty.
    std::string unread_key;
};

// A control keeps every override it is given, and an override of a key its kind never reads
// (which could change nothing on screen) is reported with the key and the control's name;
// a kind reads the keys of the kind it extends too.
TEST(ThemeOverride, AKeyTheControlNeverReadsIsReported) {
    const Color red(1.0f, 0.0f, 0.0f);
    const auto style = StyleBox::make_empty();
    // The rows' lambdas refer to the colour and the style above, which therefore have to outlive
    // the table.
    const std::vector<OverrideCase> cases = {
        {"label colour", [] { return std::make_unique<Label>("", "Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::FONT_COLOR, red); }, ""},
        {"label separation", [] { return std::make_unique<Label>("", "Title"); },
         [](Control& c) { c.add_theme_constant_override(ThemeConstant::SEPARATION, 4); },
         "separation"},
        {"button hover face", [] { return std::make_unique<Button>("", "Title"); },
         [&](Control& c) { c.add_theme_stylebox_override(ThemeStyle::HOVER, style); }, ""},
        {"button check colour", [] { return std::make_unique<Button>("", "Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::CHECK_COLOR, red); },
         "check_color"},
        {"check box check colour", [] { return std::make_unique<CheckBox>("", "Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::CHECK_COLOR, red); }, ""},
        {"check box font size", [] { return std::make_unique<CheckBox>("", "Title"); },
         [](Control& c) { c.add_theme_font_size_override(ThemeFontSize::FONT_SIZE, 20); }, ""},
        {"box separation", [] { return std::make_unique<VBoxContainer>("Title"); },
         [](Control& c) { c.add_theme_constant_override(ThemeConstant::SEPARATION, 4); }, ""},
        {"box panel", [] { return std::make_unique<VBoxContainer>("Title"); },
         [&](Control& c) { c.add_theme_stylebox_override(ThemeStyle::PANEL, style); }, "panel"},
        {"panel container panel", [] { return std::make_unique<PanelContainer>("Title"); },
         [&](Control& c) { c.add_theme_stylebox_override(ThemeStyle::PANEL, style); }, ""},
        {"plain control colour", [] { return std::make_unique<Control>("Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::FONT_COLOR, red); },
         "font_color"},
        {"line edit selection", [] { return std::make_unique<LineEdit>("Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::SELECTION_COLOR, red); }, ""},
        {"line edit placeholder", [] { return std::make_unique<LineEdit>("Title"); },
         [&](Control& c) { c.add_theme_color_override(ThemeColor::FONT_PLACEHOLDER_COLOR, red); },
         ""},
        {"text edit read-only face", [] { return std::make_unique<TextEdit>("Title"); },
         [&](Control& c) { c.add_theme_stylebox_override(ThemeStyle::READ_ONLY, style); },
         "read_only"},
    };
    for (const OverrideCase& c : cases) {
        SCOPED_TRACE(c.what);
        WarningCapture warnings;
        std::unique_ptr<Control> control = c.make();
        c.set(*control);
        if (c.unread_key.empty()) {
            // The streamed text is evaluated only when the check fails, and then there is a line,
            // so front() is not reached on an empty vector.
            EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
            continue;
        }
        // An ASSERT, because the checks below index the first line.
        ASSERT_EQ(warnings.lines.size(), 1u);
        EXPECT_NE(warnings.lines[0].find(c.unread_key), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("Title"), std::string::npos) << warnings.lines[0];
    }

    WarningCapture warnings;
    Control plain("Plain");
    plain.add_theme_color_override(ThemeColor::FONT_COLOR, red);
    EXPECT_TRUE(plain.has_theme_color_override(ThemeColor::FONT_COLOR));
    // White is passed along with the key, so red can only come from the stored override.
    EXPECT_EQ(plain.theme_color(ThemeColor::FONT_COLOR, Color::WHITE), red);
}

}  // namespace
}  // namespace engine::test
