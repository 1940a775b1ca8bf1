/*
 * Compares the authored animations, position by position, with a fixed table of names, lengths and
 * kinds. The numbers and the overlay marks are checked on the raw key rows, while feet and hands
 * are measured on poses sampled from the built animation, so positions between keys are covered
 * too. Failures gather in one list that is passed from check to check, so a single run can report
 * problems in several animations.
 */
#include "animation_checks.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "figure_points.h"

namespace {

// Selects the pose checks: GROUND_LOOP has its soles measured, HANGING_LOOP its hands, OVERLAY its
// channels. LOOP and ONE_SHOT get the number checks alone, unless the source itself is marked as
// an overlay.
enum Kind { GROUND_LOOP, LOOP, HANGING_LOOP, ONE_SHOT, OVERLAY };

struct Expectation {
    const char* name;
    float length;
    Kind kind;
};

// The order matters: entry i is compared with source i, and ExpectedAnimationNames returns the
// names in this order.
const Expectation kExpected[] = {
    {"stand", 120, GROUND_LOOP},     {"run", 40, GROUND_LOOP},         {"slow_walk", 80, GROUND_LOOP},
    {"crouch", 90, GROUND_LOOP},     {"crouchrun", 40, GROUND_LOOP},   {"stealthwalk", 80, GROUND_LOOP},
    {"stealthcrouch", 80, GROUND_LOOP}, {"fly", 30, LOOP},             {"hangon", 60, HANGING_LOOP},
    {"ldr_up", 40, LOOP},            {"ldr_dn", 40, LOOP},             {"ldr_st", 60, LOOP},
    {"lie", 60, LOOP},               {"crawl", 60, LOOP},              {"grb_wk", 80, GROUND_LOOP},
    {"grb_st", 60, GROUND_LOOP},     {"gbd_wk", 80, GROUND_LOOP},      {"gbd_st", 60, GROUND_LOOP},
    {"jump", 20, ONE_SHOT},          {"airroll", 39, ONE_SHOT},        {"roll", 39, ONE_SHOT},
    {"climb", 60, ONE_SHOT},         {"punch1", 48, ONE_SHOT},         {"grb_k1", 40, ONE_SHOT},
    {"surprised", 60, ONE_SHOT},     {"surprised_see", 30, ONE_SHOT},  {"weaponchange", 24, OVERLAY},
};

constexpr float kTolerance = 1.0f;  // pixels
// A loop of 40 frames is measured at 160 poses, from frame 0 to 39.75.
constexpr float kSampleStep = 0.25f;  // frames

// The format must take the name as %s first, then at most two floating-point values; unused values
// are ignored. Text beyond 255 characters is cut off.
std::string Format(const char* format, const std::string& name, double a = 0, double b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, name.c_str(), a, b);
    return text;
}

void CheckNumbers(const AnimationSource& source, const Expectation& expected, std::vector<std::string>& failures) {
    const std::string name = source.name;
    if (!std::isfinite(source.length) || source.length != expected.length)
        failures.push_back(Format("%s: length %g, expected %g", name, source.length, expected.length));
    if (source.keys.empty()) {
        failures.push_back(name + ": no keys");
        // The checks below use front() and back(), which need at least one key.
        return;
    }
    for (const KeyRow& row : source.keys)
        for (float value : row)
            if (!std::isfinite(value)) failures.push_back(Format("%s: a number that is not finite at frame %g", name, row[0]));
    if (source.keys.front()[0] != 0.0f) failures.push_back(Format("%s: the first key lies at %g, not 0", name, source.keys.front()[0]));
    if (source.keys.back()[0] > source.length)
        failures.push_back(Format("%s: the last key at %g lies past the length %g", name, source.keys.back()[0], source.length));
    // Written as "not greater" so that equal times fail, as in 0, 10, 10, and so does a time that
    // is NaN.
    for (size_t k = 1; k < source.keys.size(); ++k)
        if (!(source.keys[k][0] > source.keys[k - 1][0]))
            failures.push_back(Format("%s: key times do not rise at frame %g", name, source.keys[k][0]));
}

// Tests the whole loop for sinking soles, then the footstep frames for contact. y grows downwards,
// so a sole above GROUND_Y in number is below the ground in the picture. The first sunken sole
// ends the check, footsteps included, to avoid one line for every sampled frame.
void CheckGround(const std::string& name, const Animation& animation, std::vector<std::string>& failures) {
    Pose pose;
    for (float t = 0.0f; t < animation.length; t += kSampleStep) {
        animation.SampleLooped(t, pose);
        const FigurePoints points = MeasureFigure(pose);
        for (float sole : {points.backSole, points.frontSole})
            if (sole > GROUND_Y + kTolerance) {
                failures.push_back(Format("%s: a sole %.2f px below the ground at frame %g", name, sole - GROUND_Y, t));
                return;
            }
    }
    for (const Footstep& step : FootstepsOf(name)) {
        animation.SampleLooped(step.frame, pose);
        const FigurePoints points = MeasureFigure(pose);
        const float sole = step.backFoot ? points.backSole : points.frontSole;
        // Unlike the sweep above, this looks both ways: a foot hovering more than a pixel over the
        // ground fails as well, and is reported as a positive distance.
        if (std::fabs(sole - GROUND_Y) > kTolerance)
            failures.push_back(Format("%s: the stepping foot is %.2f px off the ground at frame %g", name,
                                      GROUND_Y - sole, step.frame));
    }
}

void CheckHanging(const std::string& name, const Animation& animation, std::vector<std::string>& failures) {
    Pose pose;
    for (float t = 0.0f; t < animation.length; t += kSampleStep) {
        animation.SampleLooped(t, pose);
        const FigurePoints points = MeasureFigure(pose);
        for (const FigurePoint& hand : {points.backHand, points.frontHand}) {
            // Straight-line distance, so a hand 0.8 px off in both x and y is about 1.13 px away
            // and fails.
            const float off = std::hypot(hand.x - LEDGE_CORNER.x, hand.y - LEDGE_CORNER.y);
            if (off > kTolerance) {
                failures.push_back(Format("%s: a hand %.2f px from the corner at frame %g", name, off, t));
                return;
            }
        }
    }
}

void CheckOverlay(const AnimationSource& source, std::vector<std::string>& failures) {
    for (const KeyRow& row : source.keys)
        for (int c = 0; c < POSE_CHANNELS; ++c) {
            const bool arm = POSE_CHANNEL[c] == &Pose::fuarm || POSE_CHANNEL[c] == &Pose::flarm;
            // Catches both mistakes with one comparison: an arm channel that holds the mark (true
            // == true) and another channel that holds a real value (false == false). The exact
            // float comparison works because these are the authored values, before any conversion
            // to radians.
            if (arm == (row[c + 1] == OVERLAY_PASS_THROUGH))
                failures.push_back(Format("%s: channel %g at frame %g breaks the front-arm overlay", source.name, c, row[0]));
        }
}

}  // namespace

const std::vector<std::string>& ExpectedAnimationNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Expectation& e : kExpected) list.push_back(e.name);
        return list;
    }();
    return names;
}

// Frames count within one loop: "run" lasts 40 frames, with the back foot landing at 10 and the
// front foot at 30. A name without an entry gives an empty list, so CheckGround then tests only
// for sinking.
std::vector<Footstep> FootstepsOf(const std::string& name) {
    static const std::map<std::string, std::vector<Footstep>> steps = {
        {"run", {{10, true}, {30, false}}},
        {"crouchrun", {{10, true}, {30, false}}},
        {"slow_walk", {{40, true}, {79, false}}},
        {"grb_wk", {{40, true}, {79, false}}},
    };
    const auto it = steps.find(name);
    return it == steps.end() ? std::vector<Footstep>{} : it->second;
}

std::vector<std::string> CheckAnimations(const std::vector<AnimationSource>& sources) {
    std::vector<std::string> failures;
    if (sources.size() != std::size(kExpected))
        failures.push_back("there are " + std::to_string(sources.size()) + " animations, not " +
                           std::to_string(std::size(kExpected)));
    // Stops at the shorter list, so a wrong count is reported above and the shared positions are
    // still checked.
    for (size_t i = 0; i < sources.size() && i < std::size(kExpected); ++i) {
        const AnimationSource& source = sources[i];
        const Expectation& expected = kExpected[i];
        if (std::string(source.name) != expected.name) {
            failures.push_back(std::string("animation ") + std::to_string(i) + " is " + source.name + ", not " +
                               expected.name);
            // The lengths and kinds belong to the expected name, so they are not applied to
            // another animation. One animation inserted early shifts the rest and gives a name
            // failure at each later position.
            continue;
        }
        CheckNumbers(source, expected, failures);
        // CheckNumbers has already reported the missing keys, and there is no pose to sample.
        if (source.keys.empty()) continue;
        const Animation animation = BuildAnimation(source);
        if (expected.kind == GROUND_LOOP) CheckGround(source.name, animation, failures);
        if (expected.kind == HANGING_LOOP) CheckHanging(source.name, animation, failures);
        // Either side is enough: a source marked as an overlay is checked whatever the table says,
        // and an expected overlay is checked even if its source lacks the mark.
        if (expected.kind == OVERLAY || source.overlay) CheckOverlay(source, failures);
    }
    return failures;
}
