/*
 * Keeps a list of timed events that posting appends to, queries read and each update ages. A query
 * leaves the list unchanged, so many callers can ask within one tick.
 */
#include "world/perception_board.h"

#include <cmath>

#include "app/application.h"

PerceptionBoard::PerceptionBoard(Application& app) : Entity(app) {
    type = ENTITY_PERCEPTION;
    events.reserve(kReservedEvents);
}

PerceptionBoard::~PerceptionBoard() = default;

void PerceptionBoard::Post(int kind, float x, float y, float radius, float seconds) {
    events.push_back({kind, radius, x, y, seconds});
}

int PerceptionBoard::Query(float x, float y, Stimulus* output) const {
    int count = 0;
    for (const PerceptionEvent& e : events) {
        // A radius of zero or below (or NaN) reaches nobody, and is never divided by.
        if (!(e.radius > 0.0f)) continue;
        const float d = std::hypot(x - e.x, y - e.y);
        const float f = d / e.radius;
        // Strength falls linearly: at distance 25 of radius 100 it is 0.75, and at 100 or beyond
        // it is 0 and the event is skipped.
        const float strength = 1.0f - (f < 1.0f ? f : 1.0f);
        if (!(strength > 0.0f)) continue;
        output[count++] = {e.kind, e.x, e.y, strength};
        if (count == kMaxStimuli) return count;
    }
    return count;
}

void PerceptionBoard::Update() {
    const float dt = static_cast<float>(app.tickDt);
    for (size_t i = 0; i < events.size();) {
        if (events[i].timeLeft < 0.0f) {
            // The index stays put so that the event moved in from the end is also checked and aged
            // this tick.
            events[i] = events.back();
            events.pop_back();
        } else {
            events[i].timeLeft -= dt;
            ++i;
        }
    }
}
