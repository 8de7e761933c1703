#pragma once

namespace engine {

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Ease { In, Out, InOut, OutIn };

// Maps progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; Back and Elastic overshoot).
double ease_value(Trans trans, Ease ease, double t);

}  // namespace engine
