#pragma once

// How the device's Direct3D-like state values read in OpenGL's terms.

#include <cstdint>

#include "platform/device_types.h"

unsigned BlendFactorToGl(uint32_t factor);
unsigned CompareToGl(uint32_t func);
int AddressToGl(uint32_t mode);
unsigned PrimitiveToGl(PrimitiveType type);
// The minifying filter of the sampler states' min and mip filters.
int MinFilterToGl(uint32_t minFilter, uint32_t mipFilter);
// Vertices of `count` primitives; 0 for an unknown type.
uint64_t VertexCount(PrimitiveType type, uint32_t count);
// An ARGB word as red, green, blue, alpha in 0..1.
void ArgbToFloats(uint32_t argb, float out[4]);
