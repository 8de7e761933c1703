#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/control.h"

namespace zenvar {

// A player's country flag: the packaged flag image fitted to a 3:2 rectangle inside a thin
// light frame, or a dark plate in the same frame for a country without an image. Passive: it
// ignores the pointer and only redraws when its code or size changes.
class CountryFlag : public engine::Control {
  public:
    static constexpr double FLAG_ASPECT_RATIO = 3.0 / 2.0;
    static constexpr engine::Vector2 DEFAULT_MINIMUM_SIZE_PX{42.0, 28.0};
    // Flag images in the packaged data, one PNG per code ("KR.png").
    static constexpr std::string_view FLAG_FOLDER = "assets/ui/country_flags";
    // The countries with a flag image: those the ranked profile form offers.
    static constexpr std::array<std::string_view, 24> FLAG_TEXTURES = {
        "AU", "BR", "CA", "CN", "DE", "ES", "FR", "GB", "ID", "IN", "IT", "JP",
        "KR", "MX", "MY", "NL", "PH", "PL", "RU", "SG", "TH", "TR", "US", "VN"};

    explicit CountryFlag(std::string name = "CountryFlag");

    // Any text; kept in upper case.
    void set_country_code(std::string_view value);
    const std::string& country_code() const { return country_code_; }

    // The packaged image of a code (any case), relative to the data folder; empty when the code
    // has none. Only codes of FLAG_TEXTURES ever become a path, so a code from a server record
    // cannot point anywhere else.
    static std::string flag_texture_path(std::string_view code);
    // The 3:2 flag rectangle fitted and centred in an available rectangle at the origin.
    static engine::Rect2 flag_rect(engine::Vector2 available);

    void enter_tree() override;
    void draw(engine::Canvas& canvas) override;

  private:
    std::string country_code_ = "--";
};

}  // namespace zenvar
