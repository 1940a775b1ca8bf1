#pragma once

// Segment tests over shapes: the hit of a character's probes, the nearest solid surface, and a
// line of sight through the world.

#include <cstdint>

#include "physics/box2d_world.h"

// The first of the given shapes the segment hits (starting inside counts), walking in order. With
// `sameGroup` only shapes of group `groupKey` are tested, otherwise only shapes of other groups;
// shapes whose category has no bit of `categoryMask` are skipped. Writes the fraction and normal.
phys::b2Shape* FirstShapeHitBySegment(phys::b2Shape** shapes, int count, float* fraction, phys::b2Vec2* normal,
                                      int16_t groupKey, bool sameGroup, uint16_t categoryMask,
                                      const phys::b2Segment& segment);

// The nearest of the given shapes the segment hits, skipping group -2 and shapes whose category
// has no bit of 0xBFF9 (character main bodies, trigger zones, loose weapons, dead parts, bullets).
phys::b2Shape* ClosestShapeHitBySegment(phys::b2Shape** shapes, int count, float* fraction, phys::b2Vec2* normal,
                                        const phys::b2Segment& segment);

// The first body of the world, in body order, whose first shape the segment hits; skips bodies
// without shapes, shapes of group `groupKey` and shapes without a category bit of the mask.
phys::b2Shape* FirstBodyHitBySegment(phys::b2World* world, int16_t groupKey, uint16_t categoryMask,
                                     const phys::b2Segment& segment);
