#pragma once

// The flag bits of a level block, as the blocks file stores them and the map editor shows them.
enum BlockFlags : int {
    BLOCK_SOLID = 0x001,
    BLOCK_LADDER = 0x002,
    BLOCK_ALPHA_TEST = 0x004,
    BLOCK_ALPHA_BLEND = 0x008,
    BLOCK_BREAKABLE = 0x010,
    BLOCK_RIGID = 0x020,
    BLOCK_TRIGGER_ONCE = 0x040,
    BLOCK_TRIGGER_MISSION_COMPLETED = 0x080,
    BLOCK_TRIGGER_HINT = 0x100,
};

inline constexpr int BLOCK_TRIGGER_FLAGS = BLOCK_TRIGGER_ONCE | BLOCK_TRIGGER_MISSION_COMPLETED | BLOCK_TRIGGER_HINT;

// A breakable block that has lost its Solid flag (or never had it) is broken: it no longer
// collides and is not drawn.
inline bool IsBrokenBlock(int flags) { return (flags & BLOCK_BREAKABLE) && !(flags & BLOCK_SOLID); }

// The passes of the level's drawing a block belongs to, by its flags (broken blocks are in none).
// The opaque pass: everything not blended.
inline bool InOpaquePass(int flags) { return !IsBrokenBlock(flags) && !(flags & BLOCK_ALPHA_BLEND); }
// The blended pass: blended blocks, after the opaque pass.
inline bool InBlendedPass(int flags) { return !IsBrokenBlock(flags) && (flags & BLOCK_ALPHA_BLEND); }
// Each light's additive pass: the blocks that are not Solid (opaque ones only inside the light's
// square, blended ones always).
inline bool InLightPass(int flags) { return !IsBrokenBlock(flags) && !(flags & BLOCK_SOLID); }
