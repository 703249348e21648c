#pragma once
// Keyframed animation curves: ordered keys of time, value and tangents,
// evaluated by cubic Hermite interpolation (or a cubic Bezier for weighted
// tangents), with wrap modes before the first and after the last key.
#include <vector>

namespace engine {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

// The numbers are the stored form of a wrap mode; Once and Clamp are the same mode.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    Keyframe() = default;
    Keyframe(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An
    // infinite tangent makes the segment hold the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    // Horizontal reach of the tangent handles as fractions of the segment,
    // used only on the sides that weightedMode names; clamped to [0, 1].
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    WeightedMode weightedMode = WeightedMode::None;

    // Kept for stored curve formats that carry a tangent mode: it always reads
    // as 0 and writes are ignored.
    int tangentMode() const { return 0; }
    void setTangentMode(int) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (stable; keys at equal times are kept).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float value);

    // Inserts in time order and returns the new key's index; a key at a time
    // that already has one (or at a NaN time) is refused with -1.
    int addKey(const Keyframe& key);
    // Replaces key `index` and returns its new index (-1 for a bad index). If
    // another key already sits at key.time, the replaced key's old time is kept.
    int moveKey(int index, const Keyframe& key);
    // Returns false for a bad index.
    bool removeKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    // Replaces all keys, sorted by time as in the constructor.
    void setKeys(std::vector<Keyframe> keys);
    // The number of keys.
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode = WrapMode::ClampForever;
    WrapMode postWrapMode = WrapMode::ClampForever;

    // 0 without keys; the key's value with one key.
    float evaluate(float time) const;

private:
    float evaluateSegment(const Keyframe& left, const Keyframe& right, double time) const;

    std::vector<Keyframe> keys_;
};

} // namespace engine
