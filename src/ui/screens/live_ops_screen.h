#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/records/json.h"
#include "src/ui/ui_screen.h"

namespace engine {
class AcceptDialog;
class Button;
class GridContainer;
class Label;
class LineEdit;
class VBoxContainer;
}  // namespace engine

namespace zenvar {

class MobileDragScrollContainer;

// News and rewards: the game server's announcements, the reward mailbox with a claim per
// mail, the attendance calendar with its daily claim, and coupon redemption. Beside the
// screen it keeps the urgent notice, which pops up over any screen and reports the
// announcement as seen when closed with OK, and the count badges on the hub's and the
// settings screen's news buttons. It only presents and reports intents.
class LiveOpsScreen : public UiScreen {
  public:
    static constexpr ScreenId ID = ScreenId::LiveOps;
    static constexpr size_t COUPON_MIN_CHARS = 6;
    static constexpr size_t COUPON_MAX_CHARS = 64;
    static constexpr int64_t BADGE_MAX_SHOWN = 99;

    explicit LiveOpsScreen(GameUI& ui);

    void show_live_operations_loading();
    void show_live_operations(const engine::Json& data, std::string_view error_code = "");
    // Badge counts from a live-operations record, without touching the screen.
    void update_live_operations_summary(const engine::Json& data);
    // Opens the urgent notice for the record's first announcement that requires it.
    void show_urgent_announcement_if_needed(const engine::Json& data);
    void show_mail_pending(std::string_view mail_id);
    void show_mail_result(std::string_view mail_id, bool success,
                          const engine::Json& data = engine::Json::object(),
                          std::string_view error_code = "");
    void show_attendance_pending();
    void show_attendance_result(bool success, const engine::Json& data = engine::Json::object(),
                                std::string_view error_code = "");
    void show_coupon_pending();
    void show_coupon_result(bool success, const engine::Json& data = engine::Json::object(),
                            std::string_view error_code = "");
    bool is_live_ops_visible() const { return is_visible_in_tree(); }
    // Both news buttons' texts and badges from the counts.
    void refresh_live_ops_badges();
    // "99+" above 99, else the number with thousands grouping.
    static std::string badge_text(int64_t pending);
    void process(double delta) override;

    int64_t mail_unclaimed_count() const { return mail_unclaimed_count_; }
    bool attendance_claimable() const { return attendance_claimable_; }
    const std::string& pending_urgent_announcement_id() const { return pending_urgent_id_; }
    engine::Button* back_button() const { return back_button_; }
    engine::VBoxContainer* announcement_list() const { return announcement_list_; }
    engine::VBoxContainer* mailbox_list() const { return mailbox_list_; }
    engine::Label* mail_status() const { return mail_status_; }
    engine::GridContainer* day_grid() const { return day_grid_; }
    engine::Label* attendance_status() const { return attendance_status_; }
    engine::Button* attendance_button() const { return attendance_button_; }
    engine::LineEdit* coupon_field() const { return coupon_field_; }
    engine::Button* redeem_button() const { return redeem_button_; }
    engine::Label* coupon_status() const { return coupon_status_; }
    engine::AcceptDialog* urgent_notice() const { return urgent_notice_; }
    // The claim button of a mail row shown now; null when there is none.
    engine::Button* mail_button(std::string_view mail_id) const;
    MobileDragScrollContainer* scroll() const { return scroll_; }

    void refresh_after_locale_change() override;

  private:
    void build();
    engine::VBoxContainer* add_panel(engine::VBoxContainer* column, const char* name,
                                     std::string_view heading_key, const engine::Color& frame);
    void show_this_screen();
    void fill_announcements(const engine::Json& announcements);
    void populate_reward_mailbox(const engine::Json& mailbox);
    void add_mail_row(const engine::Json& mail);
    void populate_attendance(const engine::Json& attendance);
    void add_muted_line(engine::VBoxContainer* list, std::string_view key);
    void open_urgent_notice(const engine::Json& announcement);
    void on_urgent_announcement_closed();
    void on_coupon_redeem_pressed();
    std::string reward_name(const engine::Json& reward) const;

    MobileDragScrollContainer* scroll_ = nullptr;
    engine::Button* back_button_ = nullptr;
    engine::VBoxContainer* announcement_list_ = nullptr;
    engine::VBoxContainer* mailbox_list_ = nullptr;
    engine::Label* mail_status_ = nullptr;
    engine::GridContainer* day_grid_ = nullptr;
    engine::Label* attendance_status_ = nullptr;
    engine::Button* attendance_button_ = nullptr;
    engine::LineEdit* coupon_field_ = nullptr;
    engine::Button* redeem_button_ = nullptr;
    engine::Label* coupon_status_ = nullptr;
    engine::AcceptDialog* urgent_notice_ = nullptr;

    int64_t mail_unclaimed_count_ = 0;
    bool attendance_claimable_ = false;
    std::string pending_urgent_id_;
    // An urgent announcement that came while the studio splash showed; null when none.
    engine::Json notice_after_splash_;
    std::map<std::string, engine::Button*, std::less<>> mail_buttons_;
};

}  // namespace zenvar
