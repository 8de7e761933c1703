// The main controller's resting screens (world hub and event home), their backdrops, and
// the buttons that switch between events, screens and runs.

#include <map>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/control.h"
#include "src/data/event_table.h"
#include "src/gameplay/event_session.h"
#include "src/gameplay/flows/home_refresh_flow.h"
#include "src/gameplay/flows/official_start_flow.h"
#include "src/gameplay/ghost_race.h"
#include "src/gameplay/main.h"
#include "src/services/online_service.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/event_home_screen.h"
#include "src/ui/screens/world_hub_screen.h"

namespace zenvar {

void Main::show_home() {
    in_world_hub_ = false;
    clear_gameplay();
    show_event_backdrop();
    put_sessions_ready();
    hand_local_bests();
    if (auto* home = game_ui_->screen_as<EventHomeScreen>()) {
        home->show_home(personal_best(active_mode_code_));
    }
}

void Main::show_world_hub() {
    in_world_hub_ = true;
    clear_gameplay();
    show_only_backdrop(HUB_BACKGROUND_NODE);
    put_sessions_ready();
    hand_local_bests();
    if (auto* hub = game_ui_->screen_as<WorldHubScreen>()) {
        hub->show_world_hub();
    }
}

// What both resting screens share before their backdrop is chosen: no ghosts, every event's
// arena at rest with its figures hidden, the camera on the view's centre.
void Main::clear_gameplay() {
    if (ghost_race_ != nullptr) {
        ghost_race_->clear_competition();
    }
    for (EventSession* session : sessions_) {
        session->clear();
    }
    centre_camera();
}

void Main::show_event_backdrop() {
    show_only_backdrop(event_or_climb(active_mode_code_).backdrop_node);
}

// An event whose own backdrop is not part of the scene yet shows the climb sky instead, so
// exactly one backdrop is always visible.
void Main::show_only_backdrop(std::string_view node_name) {
    if (background_layer_ == nullptr) {
        return;
    }
    if (background_layer_->find_child_as<engine::CanvasItem>(node_name, false) == nullptr) {
        node_name = CLIMB_BACKGROUND_NODE;
    }
    for (const auto& child : background_layer_->children()) {
        if (auto* backdrop = dynamic_cast<engine::CanvasItem*>(child.get())) {
            backdrop->set_visible(backdrop->name() == node_name);
        }
    }
}

engine::CanvasItem* Main::visible_backdrop() const {
    if (background_layer_ == nullptr) {
        return nullptr;
    }
    for (const auto& child : background_layer_->children()) {
        auto* backdrop = dynamic_cast<engine::CanvasItem*>(child.get());
        if (backdrop != nullptr && backdrop->is_visible()) {
            return backdrop;
        }
    }
    return nullptr;
}

// The backdrops fill the view.
void Main::size_backdrops() {
    if (background_layer_ == nullptr) {
        return;
    }
    for (const auto& child : background_layer_->children()) {
        if (auto* backdrop = dynamic_cast<engine::Control*>(child.get())) {
            backdrop->set_position({0.0, 0.0});
            backdrop->set_size(viewport_size_);
        }
    }
}

void Main::put_sessions_ready() {
    for (EventSession* session : sessions_) {
        session->enter_ready();
    }
}

void Main::hand_local_bests() {
    if (auto* hub = game_ui_->screen_as<WorldHubScreen>()) {
        std::map<std::string, int64_t, std::less<>> bests;
        for (std::string_view code : EVENT_CODES) {
            bests[std::string(code)] = personal_best(code);
        }
        hub->set_mode_hub_local_bests(bests);
    }
}

void Main::on_mode_selected(const std::string& mode_code) {
    if (!is_event_released(mode_code)) {
        return;
    }
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->leave_event_home();
    }
    make_event_active(mode_code);
    show_home();
    refresh_online_home_later();
}

// The server client and the interface follow the active event. An event that is built but not
// released becomes active only through a run started for it, never through a selection.
void Main::make_event_active(std::string_view mode_code) {
    active_mode_code_ = std::string(mode_code);
    if (OnlineService* service = this->service<OnlineService>()) {
        service->set_active_mode(active_mode_code_);
    }
    game_ui_->set_run_mode(active_mode_code_);
}

void Main::on_world_hub_pressed() {
    if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
        official->leave_event_home();
    }
    show_world_hub();
    refresh_online_home_later();
}

void Main::on_practice_pressed() {
    start_run(-1, "", engine::Json{{"modeCode", active_mode_code_}});
}

void Main::on_retry_pressed() {
    if (last_run_was_official_) {
        if (OfficialStartFlow* official = flow<OfficialStartFlow>()) {
            official->begin_official_run();
        }
        return;
    }
    on_practice_pressed();
}

// Home at once with the local best; the online refresh runs on by itself.
void Main::on_home_pressed() {
    show_home();
    if (HomeRefreshFlow* refresh = flow<HomeRefreshFlow>()) {
        refresh->refresh_online_home();
    }
}

}  // namespace zenvar
