#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/records/json.h"
#include "src/ui/event_looks.h"
#include "src/ui/game_ui.h"
#include "src/ui/ui_screen.h"

namespace engine {
class Button;
class ConfirmationDialog;
class Control;
class Label;
class PanelContainer;
}  // namespace engine

namespace zenvar {

// The heads-up display over the playfield during a run: the live value and the best in the
// event's unit, the kind of run, the end-run button with its confirmation that pauses the
// whole game, toasts for event moments, a banner for sky regions and zones, the climb's
// hold hints and, in official runs, the competition panel of the ghost race. Touches pass
// through it to the game, except on the end-run button.
class HudScreen : public UiScreen, public EndRunControl {
  public:
    static constexpr ScreenId ID = ScreenId::Hud;
    static constexpr engine::Vector2 END_RUN_BUTTON_SIZE_PX{116.0, 54.0};
    static constexpr engine::Vector2 END_RUN_DIALOG_SIZE_PX{580.0, 300.0};
    static constexpr double COMPETITION_PANEL_LEFT_FROM_RIGHT_PX = 334.0;
    static constexpr double COMPETITION_PANEL_RIGHT_FROM_RIGHT_PX = 24.0;
    static constexpr double COMPETITION_PANEL_TOP_PX = 128.0;
    static constexpr double COMPETITION_PANEL_MIN_HEIGHT_PX = 76.0;
    static constexpr double COMPETITION_PANEL_PADDING_PX = 20.0;
    static constexpr double COMPETITION_LINE_HEIGHT_PX = 24.0;
    static constexpr int64_t OVERTAKE_TOAST_MS = 1800;
    static constexpr int64_t REGION_BANNER_MS = 2400;

    explicit HudScreen(GameUI& ui);

    void show_playing(int64_t current_value, int64_t personal_best, bool official);
    void update_height(int64_t current_value, int64_t personal_best);
    void update_competition(const engine::Json& summary);
    // The toasts of event moments and the banner of a zone of the course, each in the active
    // event's text; nothing for an event whose looks have no such line.
    void show_near_miss(int64_t total, int64_t combo);
    void show_hit(int64_t total);
    void show_perfect_boost(int64_t total);
    void show_overtake(const engine::Json& target);
    void show_altitude_region(std::string_view region_name);
    void show_zone(std::string_view zone_name);
    // Hides the overtake toast and the event toast.
    void hide_toasts();

    // The three timed lines: the overtake toast; the banner of the climb's sky regions and of
    // the dodge's and the sprint's zones; the toast of event moments (near misses, sprint hits
    // and perfect boosts). Each stays visible while the monotonic clock is below its deadline
    // and is hidden at the first frame at or after it, also while the game is paused.
    enum class TimedToast { Overtake, Banner, EventToast };
    // In milliseconds of the monotonic clock; 0 before the line was first shown.
    int64_t toast_deadline_ms(TimedToast which) const;

    engine::Control* end_run_button() const override;
    bool is_end_run_active() const override;
    void open_end_run() override;

    engine::Label* height_label() const { return height_label_; }
    engine::Label* best_label() const { return best_label_; }
    engine::Label* run_mode_label() const { return run_mode_label_; }
    engine::Button* run_exit_button() const { return run_exit_button_; }
    engine::ConfirmationDialog* run_exit_dialog() const { return run_exit_dialog_; }
    engine::PanelContainer* competition_panel() const { return competition_panel_; }
    engine::Label* live_rank_label() const { return live_rank_label_; }
    engine::Label* ghost_gap_label() const { return ghost_gap_label_; }
    engine::Label* live_overtake_label() const { return live_overtake_label_; }
    engine::Label* milestone_label() const { return milestone_label_; }
    engine::Label* pace_label() const { return pace_label_; }
    engine::Label* region_banner() const { return region_banner_; }
    engine::Label* overtake_toast() const { return overtake_toast_; }
    engine::Label* event_toast() const { return event_toast_; }
    engine::Control* movement_hints() const { return movement_hints_; }
    // The competition panel's height as last worked out.
    double competition_panel_height() const;

    void apply_active_mode(const ModeDefinition& mode) override;
    void refresh_after_locale_change() override;
    void process(double delta) override;

  private:
    struct ToastSlot {
        engine::Label* label = nullptr;  // null until the line was first shown
        int64_t until_ms = 0;
    };

    void build();
    void build_competition_panel();
    void build_toasts();
    void build_end_run_dialog();
    void set_end_run_dialog_texts();

    std::string gap_text(const engine::Json& summary) const;
    std::string milestone_text(const engine::Json& summary) const;
    void resize_competition_panel();
    void place_banner();
    const HudLooks& active_hud_looks() const;
    void show_event_toast(const HudLine& line, const std::vector<engine::FormatValue>& values);
    void show_timed(TimedToast which, engine::Label* label, std::string text, int64_t duration_ms);
    void expire_toasts(int64_t now);
    void end_pause(bool report);
    int64_t now_ms() const;

    int64_t run_exit_pause_started_ms_ = -1;
    int64_t shown_value_ = 0;
    int64_t shown_best_ = 0;
    std::array<ToastSlot, 3> toasts_{};

    engine::Label* height_label_ = nullptr;
    engine::Label* best_label_ = nullptr;
    engine::Label* run_mode_label_ = nullptr;
    engine::Button* run_exit_button_ = nullptr;
    engine::ConfirmationDialog* run_exit_dialog_ = nullptr;
    engine::PanelContainer* competition_panel_ = nullptr;
    engine::Label* live_rank_label_ = nullptr;
    engine::Label* ghost_gap_label_ = nullptr;
    engine::Label* live_overtake_label_ = nullptr;
    engine::Label* milestone_label_ = nullptr;
    engine::Label* pace_label_ = nullptr;
    engine::Label* region_banner_ = nullptr;
    engine::Label* overtake_toast_ = nullptr;
    engine::Label* event_toast_ = nullptr;
    engine::Control* movement_hints_ = nullptr;
};

}  // namespace zenvar
