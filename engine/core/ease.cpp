/*
 * Computes easing curves from one slow-start formula per Trans and derives the other Ease modes by
 * mirroring and halving it. ease_value() settles both end points first, then picks the mode. The
 * two-part modes can still hand 0 or 1 to a formula when t is exactly 0.5.
 */
#include "engine/core/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

// Each curve is the "in" form: slow start, f(0) = 0, f(1) = 1.
double ease_in(Trans trans, double t) {
    switch (trans) {
        case Trans::Linear:
            return t;
        case Trans::Sine:
            return 1.0 - std::cos(t * PI / 2.0);
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Quart:
            return t * t * t * t;
        case Trans::Quint:
            return t * t * t * t * t;
        case Trans::Expo:
            // OutIn at t = 0.5 arrives here with 0, where the bare power would give 2^-10, about
            // 0.001.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
        case Trans::Circ:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Trans::Back: {
            constexpr double S = 1.70158;
            // Dips below zero before rising: t = 0.5 gives about -0.088.
            return t * t * ((S + 1.0) * t - S);
        }
        case Trans::Elastic: {
            if (t <= 0.0 || t >= 1.0) {
                return t <= 0.0 ? 0.0 : 1.0;
            }
            constexpr double PERIOD = 0.3;
            const double u = t - 1.0;
            return -std::pow(2.0, 10.0 * u) * std::sin((u - PERIOD / 4.0) * (2.0 * PI) / PERIOD);
        }
        case Trans::Bounce:
            break;
    }
    // Bounce: the mirrored out-bounce.
    double u = 1.0 - t;
    // Four parabolas that meet at out = 1, each with u measured from its own lowest point. For t =
    // 0.5, u becomes 0.5 - 0.5455 = -0.0455, out is 0.7656 and the result 0.2344.
    double out;
    if (u < 1.0 / 2.75) {
        out = 7.5625 * u * u;
    } else if (u < 2.0 / 2.75) {
        u -= 1.5 / 2.75;
        out = 7.5625 * u * u + 0.75;
    } else if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        out = 7.5625 * u * u + 0.9375;
    } else {
        u -= 2.625 / 2.75;
        out = 7.5625 * u * u + 0.984375;
    }
    return 1.0 - out;
}

double ease_out(Trans trans, double t) {
    return 1.0 - ease_in(trans, 1.0 - t);
}

}  // namespace

double ease_value(Trans trans, Ease ease, double t) {
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= 1.0) {
        return 1.0;
    }
    switch (ease) {
        case Ease::In:
            return ease_in(trans, t);
        case Ease::Out:
            return ease_out(trans, t);
        case Ease::InOut:
            // Each half is a whole curve at double speed and half height: Quad at 0.75 gives 0.5 +
            // 0.75 / 2 = 0.875.
            return t < 0.5 ? ease_in(trans, t * 2.0) / 2.0
                           : 0.5 + ease_out(trans, t * 2.0 - 1.0) / 2.0;
        case Ease::OutIn:
            return t < 0.5 ? ease_out(trans, t * 2.0) / 2.0
                           : 0.5 + ease_in(trans, t * 2.0 - 1.0) / 2.0;
    }
    return t;
}

}  // namespace engine
