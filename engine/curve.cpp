#include "engine/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool has(WeightedMode mode, WeightedMode side) { return (static_cast<int>(mode) & static_cast<int>(side)) != 0; }

void sortByTime(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

double cubicBezier(double p0, double p1, double p2, double p3, double u) {
    const double v = 1.0 - u;
    return v * v * v * p0 + 3.0 * v * v * u * p1 + 3.0 * v * u * u * p2 + u * u * u * p3;
}

// Maps a time outside [first, last] back into it.
double wrap(WrapMode mode, double time, double first, double last) {
    const double span = last - first;
    // A key at an infinite time leaves no span to repeat (fmod would give NaN).
    if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(time)) return std::clamp(time, first, last);
    switch (mode) {
    case WrapMode::Loop: {
        double offset = std::fmod(time - first, span);
        if (offset < 0.0) offset += span;
        return first + offset;
    }
    case WrapMode::PingPong: {
        double offset = std::fmod(time - first, 2.0 * span);
        if (offset < 0.0) offset += 2.0 * span;
        return first + (offset > span ? 2.0 * span - offset : offset);
    }
    default: return std::clamp(time, first, last); // Default, Once/Clamp, ClampForever and unknown numbers.
    }
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve curve;
    curve.addKey(Keyframe(t0, v0, slope, slope));
    curve.addKey(Keyframe(t1, v1, slope, slope));
    return curve;
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve curve;
    curve.addKey(Keyframe(t0, v0));
    curve.addKey(Keyframe(t1, v1));
    return curve;
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) { return easeInOut(t0, value, t1, value); }

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    // A key without a time cannot be ordered; addKey refuses it the same way.
    std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
    sortByTime(keys);
    keys_ = std::move(keys);
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (std::isnan(key.time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key); // may reallocate: take begin() afterwards
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::moveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    const Keyframe old = keys_[static_cast<std::size_t>(index)];
    keys_.erase(keys_.begin() + index);
    int placed = addKey(key);
    if (placed < 0) {
        Keyframe kept = key;
        kept.time = old.time;
        placed = addKey(kept);
    }
    return placed;
}

bool AnimationCurve::removeKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

float AnimationCurve::evaluate(float timeIn) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    if (keys_.size() == 1 || std::isnan(timeIn)) return first.value;

    double time = timeIn;
    if (time < first.time) time = wrap(preWrapMode, time, first.time, last.time);
    else if (time > last.time) time = wrap(postWrapMode, time, first.time, last.time);

    if (time >= last.time) return last.value;
    // The first key later than `time`; keys sharing a time are stepped over, so
    // the chosen segment always has a positive length.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](double t, const Keyframe& k) { return t < k.time; });
    if (right == keys_.begin()) return first.value;
    if (right == keys_.end()) return last.value;
    return evaluateSegment(*(right - 1), *right, time);
}

float AnimationCurve::evaluateSegment(const Keyframe& left, const Keyframe& right, double time) const {
    if (!std::isfinite(left.outTangent) || !std::isfinite(right.inTangent)) return left.value;
    const double dt = static_cast<double>(right.time) - left.time;
    if (!std::isfinite(dt)) return left.value; // a segment without end holds its start, like an infinite tangent
    const double v0 = left.value;
    const double v1 = right.value;
    const double m0 = left.outTangent * dt;
    const double m1 = right.inTangent * dt;
    const double s = (time - left.time) / dt;

    const bool weighted = has(left.weightedMode, WeightedMode::Out) || has(right.weightedMode, WeightedMode::In);
    if (!weighted) {
        const double s2 = s * s;
        const double s3 = s2 * s;
        return static_cast<float>((2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 +
                                  (s3 - s2) * m1);
    }
    // Bezier handles in normalised time: (w0, v0 + w0*m0) and (1 - w1, v1 - w1*m1).
    // With both weights at 1/3 this is the same curve as the Hermite form.
    auto weight = [](bool used, float w) { return used ? std::clamp(static_cast<double>(w), 0.0, 1.0) : 1.0 / 3.0; };
    const double w0 = weight(has(left.weightedMode, WeightedMode::Out), left.outWeight);
    const double w1 = weight(has(right.weightedMode, WeightedMode::In), right.inWeight);
    // x(u) is non-decreasing for weights in [0, 1], so bisection finds the
    // Bezier parameter whose time is `s`.
    double lo = 0.0;
    double hi = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        (cubicBezier(0.0, w0, 1.0 - w1, 1.0, mid) < s ? lo : hi) = mid;
    }
    const double u = 0.5 * (lo + hi);
    return static_cast<float>(cubicBezier(v0, v0 + w0 * m0, v1 - w1 * m1, v1, u));
}

} // namespace engine
