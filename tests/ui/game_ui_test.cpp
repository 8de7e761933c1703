/*
 * Drives the game's interface with taps, back requests, frames and language changes, and checks
 * which screens and dialogs show and which signals come out. A test starts the interface first and
 * then installs screens that record what reaches them, since a screen belongs to a place in the
 * running interface. Positions are read from the laid-out controls, so a layout update comes
 * before a rectangle is used directly. Time comes from stepped frames and a clock moved by hand,
 * which makes the fades and the shimmer exact to check.
 */
#include "src/ui/game_ui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/accept_dialog.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "src/ui/dialogs/app_exit_dialog.h"
#include "src/ui/mode_definitions.h"
#include "src/ui/screens/hud_screen.h"
#include "src/ui/screens/world_hub_screen.h"
#include "src/ui/widgets/preference_toggles.h"
#include "src/ui/widgets/supporter_name_shimmer.h"
#include "tests/ui/game_ui_test_support.h"

namespace zenvar::test {
namespace {

// --- Event definitions ---

TEST(ModeDefinitionsTest, OnlyReleasedEventsWithARowAreAvailable) {
    // SPRINT, LAUNCH and FALL do have a row, as the next test shows, so a row alone does not make
    // an event available. Codes have to match exactly: lower case fails, and so does the title SKI
    // JUMP in place of the code SKI_JUMP.
    const struct {
        const char* code;
        bool available;
    } cases[] = {
        {"UP", true},      {"DODGE", true},     {"SKI_JUMP", true}, {"ARCHERY", true},
        {"SPRINT", false}, {"LAUNCH", false},   {"FALL", false},    {"up", false},
        {"", false},       {"SKI JUMP", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_mode_available(c.code), c.available) << c.code;
    }
}

// The display order is no list of what can be played: LAUNCH and FALL are in it without being
// available. Each code in it needs a definition, while SPRINT has one without being shown.
TEST(ModeDefinitionsTest, TheHubOrderLeavesOutTheUnreleasedSprint) {
    const std::vector<std::string_view> order(MODE_DISPLAY_ORDER.begin(), MODE_DISPLAY_ORDER.end());
    EXPECT_EQ(order, (std::vector<std::string_view>{"UP", "DODGE", "SKI_JUMP", "ARCHERY", "LAUNCH",
                                                    "FALL"}));
    for (std::string_view code : MODE_DISPLAY_ORDER) {
        ASSERT_NE(find_mode_definition(code), nullptr) << code;
    }
    ASSERT_NE(find_mode_definition("SPRINT"), nullptr);
    EXPECT_EQ(find_mode_definition("SKI_JUMP")->title, "SKI JUMP");
    EXPECT_TRUE(find_mode_definition("LAUNCH")->metric_key.empty());
    EXPECT_TRUE(find_mode_definition("SPRINT")->art_path.empty());
    EXPECT_EQ(find_mode_definition("DODGE")->accent, rgb_hex(0xff718f));
}

TEST(ModeDefinitionsTest, HomeThemeBlendsTheAccent) {
    const engine::Color accent = rgb_hex(0xff718f);
    const HomeModeTheme theme = home_mode_theme(accent);
    // The description colour lies about 80 % of the way from the accent to white: green goes from
    // 113 to 113 + 0.8 * 142 = 226.6, or 227. The practice button keeps about 76 % of the accent,
    // 255 becoming 194.
    EXPECT_TRUE(theme.description_text.is_equal_approx(rgb_hex(0xffe3e9)));
    EXPECT_TRUE(theme.practice_button.is_equal_approx(rgb_hex(0xc2566d)));
    EXPECT_EQ(theme.official_button, accent);
}

// --- Active event ---

TEST_F(GameUiTest, ActiveModeIgnoresEventsThatAreNotAvailable) {
    start_ui();
    auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
    auto* home = install<RecordingScreen>(ScreenId::Home);
    // A refused code changes nothing: the default event stays active and the hub is not told. The
    // last code fails only because of its lower case.
    for (const char* code : {"SPRINT", "LAUNCH", "NOPE", "dodge"}) {
        ui->set_active_mode(code);
        EXPECT_EQ(ui->active_mode_code(), "UP") << code;
    }
    EXPECT_TRUE(hub->modes_applied.empty());
    EXPECT_EQ(ui->format_record(850), "850 m");

    ui->set_active_mode("DODGE");
    EXPECT_EQ(ui->active_mode_code(), "DODGE");
    EXPECT_EQ(hub->modes_applied, std::vector<std::string>{"DODGE"});
    EXPECT_EQ(home->modes_applied, std::vector<std::string>{"DODGE"});
    // The active event decides how a record reads: metres for UP, but milliseconds for DODGE,
    // where 61250 is 1 minute and 1.250 seconds.
    EXPECT_EQ(ui->format_record(61250), "01:01.250");
}

// --- Intents ---

// A screen whose buttons report intents, as the screens wire theirs.
class IntentScreen : public UiScreen {
  public:
    explicit IntentScreen(GameUI& ui) : UiScreen(ui, ScreenId::Home) {
        auto* column = make_child<engine::VBoxContainer>("Column");
        // The column fills the screen so that the layout gives its buttons real rectangles, which
        // the taps need.
        column->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        auto add = [column] { return column->make_child<engine::Button>("Intent"); };
        climb = add();
        connect_intent(climb, ui.climb_pressed);
        card = add();
        connect_intent(card, ui.mode_selected, "SKI_JUMP");
        buy = add();
        connect_intent(buy, ui.shop_item_action, "trail_comet", ShopItemAction::Purchase);
        equip = add();
        connect_intent(equip, ui.shop_item_action, "trail_comet", ShopItemAction::Equip);
        save = add();
        // The middle argument is an empty optional, which must arrive as no message at all and not
        // as an empty text. The literal is wrapped because the signal takes an optional string.
        connect_intent(save, ui.rank_showcase_save_pressed, "WORLD_KING", std::nullopt,
                       std::optional<std::string>("https://example.com/king"));
    }

    engine::Button* climb = nullptr;
    engine::Button* card = nullptr;
    engine::Button* buy = nullptr;
    engine::Button* equip = nullptr;
    engine::Button* save = nullptr;
};

TEST_F(GameUiTest, TapsOnWiredButtonsReportTheirIntentsWithTheirArguments) {
    start_ui();
    auto* screen = install<IntentScreen>();
    ui->show_only_screen(ScreenId::Home);
    std::vector<std::string> heard;
    ui->climb_pressed.connect([&] { heard.push_back("climb"); });
    ui->mode_selected.connect([&](const std::string& code) { heard.push_back("mode " + code); });
    ui->shop_item_action.connect([&](const std::string& id, ShopItemAction action) {
        heard.push_back(id + (action == ShopItemAction::Purchase ? " buy" : " equip"));
    });
    ui->rank_showcase_save_pressed.connect([&](const std::string& role,
                                               const std::optional<std::string>& message,
                                               const std::optional<std::string>& url) {
        heard.push_back(role + " " + message.value_or("(nothing)") + " " +
                        url.value_or("(nothing)"));
    });

    for (engine::Button* b :
         {screen->climb, screen->card, screen->buy, screen->equip, screen->save}) {
        tap(b);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"climb", "mode SKI_JUMP", "trail_comet buy",
                                               "trail_comet equip",
                                               "WORLD_KING (nothing) https://example.com/king"}));
    // A press released off the button reports nothing.
    ui->update_layout();
    // The press lands on the button but the release in the far corner, so no tap is completed and
    // the five entries from above stay as they are. Press and release are sent one by one because
    // tap would do both in one place.
    touch_down(screen->climb->global_rect().get_center());
    touch_up({700, 1270});
    EXPECT_EQ(heard.size(), 5u);
}

// --- Screen stack ---

TEST_F(GameUiTest, ScreensStackInTheirOrderWhateverTheOrderOfInstalling) {
    start_ui();
    // Installed out of order on purpose: the stack sorts by place, so the order of drawing and of
    // taking touches does not depend on who comes first. A second screen for a taken place is
    // refused with null and leaves the stack as it was.
    install<RecordingScreen>(ScreenId::QuickStart);
    install<RecordingScreen>(ScreenId::Home);
    install<RecordingScreen>(ScreenId::WorldHub);
    install<RecordingScreen>(ScreenId::Shop);
    EXPECT_EQ(install<RecordingScreen>(ScreenId::Home), nullptr);

    std::vector<std::string> names;
    for (const auto& child : ui->screen_stack()->children()) {
        names.push_back(child->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"WorldHubScreen", "HomeScreen", "ShopScreen",
                                               "QuickStartScreen"}));
}

// The main controller reaches a screen by its type; an empty place, or a place holding a
// screen of another type, gives none.
TEST_F(GameUiTest, AScreenIsReachedByItsTypeOnly) {
    start_ui();
    EXPECT_EQ(ui->screen_as<HudScreen>(), nullptr);
    install<FakeHud>();
    EXPECT_EQ(ui->screen_as<HudScreen>(), nullptr);
    EXPECT_NE(ui->screen(ScreenId::Hud), nullptr);
    auto* hub = ui->install_screen(std::make_unique<WorldHubScreen>(*ui));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(ui->screen_as<WorldHubScreen>(), hub);
}

TEST_F(GameUiTest, ScreensLieInsideTheSafeAreaAndDialogsOverTheWholeViewport) {
    platform->os().os_name = "Android";
    // The insets are set before the interface starts. The screen then gets 20 + 96 = 116 px at the
    // top and 20 + 48 = 68 px at the bottom, which leaves 1280 - 116 - 68 = 1096 px of height.
    device->set_safe_area_insets({0, 96, 0, 48});
    start_ui();
    auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
    ui->show_only_screen(ScreenId::WorldHub);
    back();
    ui->update_layout();
    // The base margin of 20 px plus the display's insets.
    EXPECT_EQ(hub->global_rect(), engine::Rect2(20, 116, 680, 1096));
    // Centred in the full 720 x 1280 viewport, (720 - 580) / 2 = 70 and (1280 - 300) / 2 = 490,
    // with no regard to the insets.
    EXPECT_EQ(ui->app_exit_dialog()->global_rect(), engine::Rect2(70, 490, 580, 300));
}

TEST_F(GameUiTest, HidingThePrimaryScreensLeavesTheHubAndTheQuickStart) {
    start_ui();
    // Walking the places by number needs the ScreenId values to run from 0 without holes, and
    // SCREEN_NAMES to follow the same order.
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        install<RecordingScreen>(static_cast<ScreenId>(i))->show();
    }
    ui->hide_all_primary_screens();
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        const auto id = static_cast<ScreenId>(i);
        const bool stays = id == ScreenId::WorldHub || id == ScreenId::QuickStart;
        EXPECT_EQ(ui->is_screen_visible(id), stays) << SCREEN_NAMES[i];
    }
}

TEST_F(GameUiTest, ALaterScreenTakesTheTapsOverAnEarlierOne) {
    start_ui();
    auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
    auto* shop = install<RecordingScreen>(ScreenId::Shop);
    hub->show();
    shop->show();
    // Both screens have their button in the same spot, so a tap aimed at the hub's button meets
    // the shop's, which lies later in the stack. Only hiding the shop lets the hub take it.
    tap(hub->button);
    EXPECT_EQ(hub->presses, 0);
    EXPECT_EQ(shop->presses, 1);
    ui->show_only_screen(ScreenId::WorldHub);
    tap(hub->button);
    EXPECT_EQ(hub->presses, 1);
}

// --- Back request and the app exit dialog ---

TEST_F(GameUiTest, BackOnTheHubTogglesTheAppExitDialog) {
    start_ui();
    install<RecordingScreen>(ScreenId::WorldHub);
    ui->show_only_screen(ScreenId::WorldHub);
    AppExitDialog* dialog = ui->app_exit_dialog();
    ASSERT_NE(dialog, nullptr);

    EXPECT_TRUE(back());
    EXPECT_TRUE(dialog->is_open());
    ui->update_layout();
    EXPECT_EQ(dialog->global_rect(), engine::Rect2(70, 490, 580, 300));
    back();
    EXPECT_FALSE(dialog->is_open());
    back();
    EXPECT_TRUE(dialog->is_open());
    EXPECT_TRUE(device->quit_codes.empty());
}

TEST_F(GameUiTest, BackNeverLeavesTheScreenItIsOn) {
    start_ui();
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        install<RecordingScreen>(static_cast<ScreenId>(i));
    }
    // For each of these screens the first back request opens the exit dialog and the second closes
    // it; the pair leaves the state clean for the next one.
    for (ScreenId id : {ScreenId::GameOver, ScreenId::Shop, ScreenId::Settings, ScreenId::Rankings,
                        ScreenId::RankedAccess, ScreenId::QuickStart}) {
        ui->show_only_screen(id);
        back();
        EXPECT_TRUE(ui->app_exit_dialog()->is_open()) << SCREEN_NAMES[static_cast<size_t>(id)];
        EXPECT_TRUE(ui->is_screen_visible(id));
        back();
        EXPECT_FALSE(ui->app_exit_dialog()->is_open());
        EXPECT_TRUE(ui->is_screen_visible(id));
    }
}

TEST_F(GameUiTest, BackDuringARunOpensTheEndRunDialogOnlyOnce) {
    start_ui();
    auto* hud = install<FakeHud>();
    ui->show_only_screen(ScreenId::Hud);
    back();
    // The second request finds the end-run dialog already asked for: it neither opens it again nor
    // falls through to the app exit dialog.
    back();
    EXPECT_EQ(hud->end_run_opened, 1);
    EXPECT_FALSE(ui->app_exit_dialog()->is_open());
}

TEST_F(GameUiTest, ConfirmingTheAppExitDialogQuitsAfterReportingTheConfirmation) {
    start_ui();
    AppExitDialog* dialog = ui->app_exit_dialog();
    std::vector<std::string> order;
    // The handler looks at the dialog while the signal runs. Had the dialog closed before
    // reporting, the list would hold "late", so this pins confirmation first, hiding second.
    dialog->confirmed.connect([&] { order.push_back(dialog->is_open() ? "confirmed" : "late"); });
    dialog->window_hidden.connect([&] { order.push_back("hidden"); });
    back();
    tap(dialog->ok_button());
    EXPECT_EQ(order, (std::vector<std::string>{"confirmed", "hidden"}));
    EXPECT_EQ(device->quit_codes, std::vector<int>{0});
}

TEST_F(GameUiTest, TheAppExitDialogStaysAboveADialogThatOpensLater) {
    start_ui();
    auto* notice = static_cast<engine::AcceptDialog*>(
        ui->add_dialog(std::make_unique<engine::AcceptDialog>("Notice")));
    ASSERT_NE(notice, nullptr);
    // A higher index lies on top. The notice opens after the exit dialog and still stays beneath
    // it, so the next back request closes the exit dialog and leaves the notice as the top window.
    EXPECT_LT(notice->index_in_parent(), ui->app_exit_dialog()->index_in_parent());
    back();
    notice->popup_centered({400, 200});
    EXPECT_EQ(ui->top_window(), ui->app_exit_dialog());
    back();
    EXPECT_EQ(ui->top_window(), notice);
}

TEST_F(GameUiTest, CancellingTheAppExitDialogOnlyClosesIt) {
    start_ui();
    auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
    ui->show_only_screen(ScreenId::WorldHub);
    back();
    tap(hub->button);  // beneath the modal dialog
    EXPECT_EQ(hub->presses, 0);
    tap(ui->app_exit_dialog()->cancel_button());
    EXPECT_FALSE(ui->app_exit_dialog()->is_open());
    EXPECT_TRUE(device->quit_codes.empty());
    tap(hub->button);
    EXPECT_EQ(hub->presses, 1);
}

// --- Input during a run ---

TEST_F(GameUiTest, ATouchOnTheEndRunButtonNeverReachesTheGame) {
    start_ui();
    auto* hud = install<FakeHud>();
    ui->show_only_screen(ScreenId::Hud);
    int game_touches = 0;
    // Counts only the touch events that nothing in the interface took, which are the ones left for
    // the game.
    router->unhandled.connect([&](engine::InputEvent& e) { game_touches += e.is_touch(); });

    tap({360, 900});  // steering: the game sees the press and the release
    EXPECT_EQ(game_touches, 2);
    EXPECT_EQ(hud->end_run_opened, 0);

    ui->update_layout();
    // The press alone opens the end-run dialog; no release is needed. The touch is taken before
    // normal control handling, so the game's count stays at 2 and the button does not go into its
    // held state.
    EXPECT_TRUE(touch_down(hud->end_run->global_rect().get_center()));
    EXPECT_EQ(game_touches, 2);
    EXPECT_EQ(hud->end_run_opened, 1);
    EXPECT_FALSE(hud->end_run->is_held());  // taken before the button itself
}

TEST_F(GameUiTest, AMouseClickReachesTheEndRunButtonItself) {
    start_ui();
    auto* hud = install<FakeHud>();
    ui->show_only_screen(ScreenId::Hud);
    int button_presses = 0;
    hud->end_run->pressed.connect([&] { ++button_presses; });
    // A mouse click is not a touch and goes the normal way through the button's own signal.
    // Exactly one opening shows that the two ways do not both act on one input.
    click(hud->end_run);
    EXPECT_EQ(button_presses, 1);
    EXPECT_EQ(hud->end_run_opened, 1);
}

TEST_F(GameUiTest, TheEndRunButtonIsNotTakenOffTheHud) {
    start_ui();
    auto* hud = install<FakeHud>();
    install<RecordingScreen>(ScreenId::WorldHub);
    ui->show_only_screen(ScreenId::WorldHub);
    ui->update_layout();
    touch_down({660, 60});  // where the end-run button lies on the hidden display
    EXPECT_EQ(hud->end_run_opened, 0);
}

// --- Studio splash ---

TEST_F(GameUiTest, TheSplashRunsOnTheFrameClockAndFreesItself) {
    start_ui(true);
    StudioSplash* splash = ui->studio_splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->logo()->modulate().a, 0.0f);

    // With an ease-out, half the time gives 1 - (1 - 0.5)^2 = 0.75 of the opacity, so the whole
    // fade takes 18 frames, or 0.3 s.
    frames(9);  // 0.15 s: halfway through the ease-out fade
    EXPECT_NEAR(splash->logo()->modulate().a, 0.75, 0.01);
    frames(9);
    EXPECT_FLOAT_EQ(splash->logo()->modulate().a, 1.0f);
    EXPECT_FLOAT_EQ(splash->modulate().a, 1.0f);

    // An ease-in has covered only 0.5^2 = 0.25 at half time, which leaves 0.75. The wider
    // tolerance allows for a frame that does not fall exactly on the middle.
    frames(71);  // 1.483 s: halfway through the ease-in fade-out
    EXPECT_NEAR(splash->modulate().a, 0.75, 0.03);
    frames(9);  // 1.633 s
    ASSERT_NE(ui->studio_splash(), nullptr);
    // Frame 99 in all: 98 frames are 1.633 s and still show the splash, one more reaches 1.650 s
    // and frees it.
    frames(1);  // 1.650 s
    EXPECT_EQ(ui->studio_splash(), nullptr);
}

TEST_F(GameUiTest, NothingBeneathTheSplashTakesATouchEvenWhileThePauseHolds) {
    start_ui(true);
    auto* hub = install<RecordingScreen>(ScreenId::WorldHub);
    ui->show_only_screen(ScreenId::WorldHub);
    tap(hub->button);
    frames(30);
    // The pause must neither stop the splash nor let touches through. 30 + 68 = 98 frames pass
    // with the cover still up, and two more end it although the tree stays paused.
    tree.set_paused(true);
    tap(hub->button);
    frames(68);  // 1.633 s in all, the splash still shows
    tap(hub->button);
    EXPECT_EQ(hub->presses, 0);
    frames(2);
    EXPECT_EQ(ui->studio_splash(), nullptr);
    tap(hub->button);
    EXPECT_EQ(hub->presses, 1);
}

TEST_F(GameUiTest, WithoutADisplayThereIsNoSplash) {
    start_ui(false);
    EXPECT_EQ(ui->studio_splash(), nullptr);
}

// --- Language change ---

TEST_F(GameUiTest, ALanguageChangeRelabelsAndPresentsTheScreensAgain) {
    start_ui();
    std::vector<std::string> refreshed;
    // The screens share one list, so it records the order in which they are refreshed and not just
    // that they are.
    for (size_t i = 0; i < SCREEN_COUNT; ++i) {
        install<RecordingScreen>(static_cast<ScreenId>(i), &refreshed);
    }
    ui->set_active_mode("ARCHERY");
    AppExitDialog* dialog = ui->app_exit_dialog();
    EXPECT_EQ(dialog->title(), "Leave the game?");
    EXPECT_EQ(dialog->ok_button()->text(), "End");

    texts->set_language("ko");
    EXPECT_EQ(dialog->title(), "게임을 종료할까요?");
    EXPECT_EQ(dialog->text(), "이 기기의 기록은 그대로 남습니다.");
    EXPECT_EQ(dialog->ok_button()->text(), "종료");
    EXPECT_EQ(dialog->cancel_button()->text(), "닫기");
    // The active event is applied again for the new texts.
    auto* hub = static_cast<RecordingScreen*>(ui->screen(ScreenId::WorldHub));
    EXPECT_EQ(hub->modes_applied, (std::vector<std::string>{"ARCHERY", "ARCHERY"}));
    ASSERT_EQ(refreshed.size(), SCREEN_COUNT);
    // The first six follow an order of their own, not that of the stack; the order of the rest is
    // left open here.
    EXPECT_EQ(
        std::vector<std::string>(refreshed.begin(), refreshed.begin() + 6),
        (std::vector<std::string>{"HomeScreen", "ShopScreen", "SettingsScreen", "RankingsScreen",
                                  "PublicProfileScreen", "RankedProfileScreen"}));
}

// The settings screen makes its toggles with their label keys, as every labelled control;
// the re-texting after a language change must not put them back to "on".
TEST_F(GameUiTest, ToggleButtonsShowTheirStateAgainAfterTheRelabel) {
    start_ui();
    auto* settings = install<RecordingScreen>(ScreenId::Settings);
    auto* sound = settings->make_child<engine::Button>("Sound");
    auto* haptics = settings->make_child<engine::Button>("Haptics");
    // A language change sets a control's text from this key, which names the "on" state. The
    // toggles therefore have to write their real state after that step.
    sound->set_meta(std::string(I18N_KEY_META), "SOUND_ON");
    haptics->set_meta(std::string(I18N_KEY_META), "HAPTICS_ON");
    settings->make_child<PreferenceToggles>(*ui, sound, haptics);
    EXPECT_EQ(sound->text(), "Sound on");
    sound->pressed.emit();
    EXPECT_EQ(sound->text(), "Sound off");
    EXPECT_EQ(haptics->text(), "Haptics on");
    EXPECT_FALSE(ui->preferences().sound_enabled());

    // Sound is off and haptics are on at this point, so one toggle differs from its key and the
    // other agrees with it.
    texts->set_language("ko");
    EXPECT_EQ(sound->text(), "소리 끔");
    EXPECT_EQ(haptics->text(), "진동 켬");
    haptics->pressed.emit();
    EXPECT_EQ(haptics->text(), "진동 끔");
}

TEST_F(GameUiTest, ALanguageChangeReloadsNewsOnlyWhileTheyShow) {
    start_ui();
    auto* live_ops = install<RecordingScreen>(ScreenId::LiveOps);
    int reloads = 0;
    ui->live_ops_pressed.connect([&] { ++reloads; });
    // The news screen is installed but hidden, so the change asks for nothing. Once it shows, the
    // switch back to English emits live_ops_pressed, the same signal that requests the news in the
    // first place.
    texts->set_language("ko");
    EXPECT_EQ(reloads, 0);
    live_ops->show();
    texts->set_language("en");
    EXPECT_EQ(reloads, 1);
}

// --- Per-frame duties ---

TEST_F(GameUiTest, APremiumSupporterNameShimmersWhileTheProfileShowsAlsoWhilePaused) {
    start_ui();
    auto* profile_screen = install<RecordingScreen>(ScreenId::PublicProfile);
    auto* name = profile_screen->make_child<engine::Label>("Name", "Name");
    auto* shimmer = profile_screen->make_child<SupporterNameShimmer>(name);
    shimmer->set_profile(
        engine::Json{{"premiumSupporter", {{"presentationPriority", "PREMIUM_SUPPORTER"}}}});
    frame();
    EXPECT_FALSE(name->has_theme_color_override(
        engine::ThemeColor::FONT_COLOR));  // the profile is not shown

    // Being shown is not enough either: a plain supporter gets no colour override. Only the
    // premium priority on a visible profile shimmers.
    shimmer->set_profile(
        engine::Json{{"premiumSupporter", {{"presentationPriority", "SUPPORTER"}}}});
    profile_screen->show();
    frame();
    EXPECT_FALSE(name->has_theme_color_override(engine::ThemeColor::FONT_COLOR));

    shimmer->set_profile(
        engine::Json{{"premiumSupporter", {{"presentationPriority", "PREMIUM_SUPPORTER"}}}});
    tree.set_paused(true);
    // The quarter cycle at about 393 ms means a full one of about 1.57 s. The clock is moved by
    // hand while the tree is paused, so the shimmer follows this clock and not the paused game
    // time.
    clock.advance_ms(393);  // a quarter cycle: sin is 1, all the way to violet
    frame();
    EXPECT_TRUE(
        name->theme_color(engine::ThemeColor::FONT_COLOR, {}).is_equal_approx(rgb_hex(0xe9b8ff)));
    // At time 0 the sine is 0 and the mix is one half, at its peak of 1 the mix is complete: the
    // sine is moved from -1..1 into 0..1 before blending.
    EXPECT_TRUE(SupporterNameShimmer::shimmer_color(0).is_equal_approx(
        TITLE_COLOR.lerp(rgb_hex(0xe9b8ff), 0.5f)));
}

}  // namespace
}  // namespace zenvar::test
