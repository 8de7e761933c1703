/*
 * Both share buttons lead to one coroutine: each entry point gathers its screen's caption, card
 * data and a check that the screen still shows the same content, then spawns share(). That
 * coroutine renders the card image, drops the work if the request has gone stale, and passes the
 * image to the share service. The outcome returns through a Present callback, so share() never
 * needs to know which screen asked.
 */
#include "src/gameplay/flows/record_share_flow.h"

#include <memory>
#include <utility>

#include "engine/core/scene_tree.h"
#include "engine/platform/platform_services.h"
#include "engine/render/texture.h"
#include "src/ui/game_ui.h"
#include "src/ui/screens/public_profile_screen.h"
#include "src/ui/screens/result_card_screen.h"
#include "src/ui/widgets/record_share_card_renderer.h"

namespace zenvar {

RecordShareFlow::RecordShareFlow(std::string user_data_dir, std::string studio_host)
    : OnlineFlow(std::string(NODE_NAME)),
      user_data_dir_(std::move(user_data_dir)),
      studio_host_(std::move(studio_host)) {}

void RecordShareFlow::connect_intents(GameUI& ui) {
    // The intents are signals on the UI, while the profile screen also has to be told that sharing
    // is offered.
    ui.verified_result_share_pressed.connect(this, [this] { share_verified_result(); });
    ui.public_profile_share_pressed.connect(this, [this] { share_public_profile(); });
    if (auto* profile = ui.screen_as<PublicProfileScreen>()) {
        profile->set_share_offered(true);
    }
}

void RecordShareFlow::share_verified_result() {
    GameUI* ui = stage().game_ui;
    ResultCardScreen* card = ui != nullptr ? ui->screen_as<ResultCardScreen>() : nullptr;
    // An empty caption means there is nothing to share, and without a tree no coroutine can be
    // spawned.
    if (card == nullptr || card->share_text().empty() || tree() == nullptr) {
        return;
    }
    // The serial pins the verdict on show now. If it is 4 at the press and the card has moved on
    // to 5 when the image is ready, the comparison fails and the share is dropped.
    const uint64_t serial = card->result_serial();
    // Held as a NodeRef because the lambdas below run after later frames, when a raw pointer could
    // dangle.
    const engine::NodeRef<ResultCardScreen> shown(card);
    const StaleReplyGuard::Expectation still_shown = screen_shown(ScreenId::GameOver);
    Request request = begin_request([shown, serial, still_shown] {
        ResultCardScreen* now = shown.get();
        return now != nullptr && now->result_serial() == serial && still_shown();
    });
    if (!request.started()) {
        return;
    }
    Present present = [shown](const ShareService::Result& result) {
        if (ResultCardScreen* now = shown.get()) {
            now->show_share_result(result.share_sheet, result.error);
        }
    };
    // Card data and caption are read here, at the press, and live in the coroutine's own
    // parameters. The request moves in with them, so it lasts as long as the share does.
    tree()->spawn(share(std::move(request), engine::NodeRef<UiScreen>(card), card->share_data(),
                        card->share_text(), std::move(present)),
                  this);
}

void RecordShareFlow::share_public_profile() {
    GameUI* ui = stage().game_ui;
    PublicProfileScreen* profile = ui != nullptr ? ui->screen_as<PublicProfileScreen>() : nullptr;
    if (profile == nullptr || profile->share_caption().empty() || tree() == nullptr) {
        return;
    }
    // Same pattern as the result card, keyed on the profile's serial, so a switch to another
    // player's profile on the same screen also drops the share.
    const uint64_t serial = profile->profile_serial();
    const engine::NodeRef<PublicProfileScreen> shown(profile);
    const StaleReplyGuard::Expectation still_shown = screen_shown(ScreenId::PublicProfile);
    Request request = begin_request([shown, serial, still_shown] {
        PublicProfileScreen* now = shown.get();
        return now != nullptr && now->profile_serial() == serial && still_shown();
    });
    if (!request.started()) {
        return;
    }
    Present present = [shown](const ShareService::Result& result) {
        if (PublicProfileScreen* now = shown.get()) {
            now->show_share_result(result.share_sheet, result.error);
        }
    };
    tree()->spawn(share(std::move(request), engine::NodeRef<UiScreen>(profile),
                        profile->share_card_data(), profile->share_caption(), std::move(present)),
                  this);
}

engine::Task<void> RecordShareFlow::share(Request request, engine::NodeRef<UiScreen> host,
                                          engine::Json data, std::string caption, Present present) {
    UiScreen* screen = host.get();
    if (screen == nullptr) {
        co_return;
    }
    // The host must be added before data is moved into the renderer on the next statement.
    data[std::string(RecordShareCardRenderer::STUDIO_HOST_KEY)] = studio_host_;
    engine::Task<std::shared_ptr<engine::Texture>> rendering =
        RecordShareCardRenderer::render(*screen, std::move(data));
    std::shared_ptr<engine::Texture> image = co_await rendering;
    // Rendering may take several frames, so the check comes before anything is presented, a
    // failure included.
    if (!request.is_current()) {
        co_return;
    }
    if (!image) {
        // A failed render is wrapped as a share result, so the screen shows it through the same
        // path as the share service's own errors.
        ShareService::Result failed;
        failed.error = CARD_RENDER_FAILED;
        present(failed);
        co_return;
    }
    GameUI* ui = stage().game_ui;
    // Without a UI to translate it, the raw key serves as the title.
    const std::string title = ui != nullptr ? ui->t(TITLE_KEY) : std::string(TITLE_KEY);
    present(ShareService::share_image(environment(), image, caption, title));
}

ShareService::Environment RecordShareFlow::environment() const {
    ShareService::Environment environment;
    environment.platform = service<engine::PlatformServices>();
    environment.user_data_dir = user_data_dir_;
    environment.clock = tree() != nullptr ? &tree()->clock() : nullptr;
    return environment;
}

}  // namespace zenvar
