#include "modes/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {
constexpr double kNearest = 1;                // a line stays this far in front of the eye
constexpr double kSmallest = 1.0 / 4096;      // the least scale: a window a few pixels wide
constexpr int kHalvings = 24;
constexpr double kRadians = 3.14159265358979323846 / 180;

// The shifts that keep a set of points on the screen: [lo, hi], empty when lo > hi.
struct Shifts {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool inFront = true;
};

class Solver {
public:
    explicit Solver(const FitView& view)
        : limit_(std::max(0.0, double(view.tanHalfWidth) * (1 - kScreenMargin))),
          rowLimit_(std::max(0.0, double(view.tanHalfHeight) * (1 - kScreenMargin))), distance_(view.distance),
          mayShift_(view.mayShift) {
        const double from = std::min(view.fromDegrees, view.toDegrees) * kRadians;
        const double to = std::max(view.fromDegrees, view.toDegrees) * kRadians;
        // Where a point's place on the screen is furthest out over the turn:
        // at either end of it, or where the turn and the nearing balance.
        const double balance = std::atan(limit_);
        for (double angle : {from, to, balance, -balance})
            if (angle >= from && angle <= to) turns_.push_back({std::sin(angle), std::cos(angle)});
    }

    // A point x along the group: on the screen while
    // |shift + x cos a| <= limit * (distance - x sin a) at every turn a, and
    // no nearer than `nearest`.
    void keep(double x, double nearest, Shifts& shifts) const {
        for (const auto& [sine, cosine] : turns_) {
            const double depth = distance_ - x * sine;
            if (depth < nearest) shifts.inFront = false;
            shifts.hi = std::min(shifts.hi, limit_ * depth - x * cosine);
            shifts.lo = std::max(shifts.lo, -limit_ * depth - x * cosine);
        }
    }

    Shifts shiftsFor(const std::vector<FitLine>& lines, const std::vector<double>& scales) const {
        Shifts shifts;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const FitLine& line = lines[i];
            const double nearest = nearestFor(line, scales[i]);
            keep(line.anchor + scales[i] * (line.left - line.anchor), nearest, shifts);
            keep(line.anchor + scales[i] * (line.right - line.anchor), nearest, shifts);
        }
        return shifts;
    }

    // How near a line's points may come before its letters leave the screen
    // at the top or bottom. A line already off the screen there where it
    // turns is not made smaller for it: that would not bring it back.
    double nearestFor(const FitLine& line, double scale) const {
        const double reach = std::max(std::abs(line.y + scale * line.above), std::abs(line.y - scale * line.below));
        const double depth = rowLimit_ > 0 ? reach / rowLimit_ : 0;
        return depth < distance_ ? std::max(kNearest, depth) : kNearest;
    }

    bool fits(const Shifts& s) const {
        return s.inFront && (mayShift_ ? s.lo <= s.hi : s.lo <= 0 && 0 <= s.hi);
    }

    // The shift nearest to none that keeps everything on the screen.
    double shift(const Shifts& s) const {
        if (!mayShift_) return 0;
        if (s.lo > s.hi) return (s.lo + s.hi) / 2;  // nothing fits: the middle of the misses
        return std::clamp(0.0, s.lo, s.hi);
    }

private:
    double limit_, rowLimit_, distance_;
    bool mayShift_;
    std::vector<std::pair<double, double>> turns_;
};

// The largest scale in [kSmallest, 1] for which `fits` holds, given that it
// holds at kSmallest and holds less as the scale grows.
double largest(const std::function<bool(double)>& fits) {
    double low = kSmallest, high = 1;
    if (fits(high)) return high;
    for (int i = 0; i < kHalvings; ++i) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}
}  // namespace

Fit fitLines(const std::vector<FitLine>& lines, const FitView& view) {
    const Solver solver(view);
    const std::size_t n = lines.size();
    std::vector<double> scales(n, 1.0);
    auto fitsAt = [&](double body, double alone) {
        for (std::size_t i = 0; i < n; ++i) scales[i] = lines[i].alone ? std::min(body, alone) : body;
        return solver.fits(solver.shiftsFor(lines, scales));
    };
    if (!fitsAt(1, 1)) {
        if (!view.mayShift) {
            // Nothing moves, so the lines do not meet: the others shrink
            // together, each line that may shrink alone by itself.
            std::vector<FitLine> others;
            for (const FitLine& line : lines)
                if (!line.alone) others.push_back(line);
            const double body = largest([&](double k) {
                return solver.fits(solver.shiftsFor(others, std::vector<double>(others.size(), k)));
            });
            for (std::size_t i = 0; i < n; ++i) {
                const std::vector<FitLine> one{lines[i]};
                scales[i] = lines[i].alone ? largest([&](double k) { return solver.fits(solver.shiftsFor(one, {k})); })
                                           : body;
            }
        } else {
            // The lines under a title first, then the title, which may shrink
            // further where it is longer than the screen; the shift is common.
            const double body = largest([&](double k) { return fitsAt(k, 0); });
            if (fitsAt(body, 0)) {
                fitsAt(body, largest([&](double t) { return fitsAt(body, t); }));
            } else {
                // Not even the points the lines start from fit: all shrink alike.
                const double all = largest([&](double k) { return fitsAt(k, k); });
                fitsAt(all, all);
            }
        }
    }
    Fit fit;
    fit.shift = static_cast<float>(solver.shift(solver.shiftsFor(lines, scales)));
    for (double s : scales) fit.scales.push_back(static_cast<float>(s));
    return fit;
}
