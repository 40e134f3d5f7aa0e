// The one palette of the game. Everything lit from the upper left (see raster).
#ifndef RSCGEN_PALETTE_H
#define RSCGEN_PALETTE_H

#include "raster.h"

namespace rsc::pal {

inline const Col ink = hex(0x0c0f16);

// Cool steel, darkest to lightest.
inline const Col steel0 = hex(0x161b25);
inline const Col steel1 = hex(0x242c3a);
inline const Col steel2 = hex(0x364255);
inline const Col steel3 = hex(0x52617a);
inline const Col steel4 = hex(0x7c8ca6);
inline const Col steel5 = hex(0xb3c1d6);

// The Claw's paint and hot things.
inline const Col orange0 = hex(0x6a2a0c);
inline const Col orange1 = hex(0xb54f18);
inline const Col orange2 = hex(0xee8a24);
inline const Col orange3 = hex(0xffbe5e);
inline const Col orange4 = hex(0xffe8b8);

// Energy, glass, the slow-motion marking.
inline const Col teal0 = hex(0x0a3b44);
inline const Col teal1 = hex(0x147a8a);
inline const Col teal2 = hex(0x34c6d8);
inline const Col teal3 = hex(0xa8f3fc);

// Enemies and danger.
inline const Col red0 = hex(0x460c10);
inline const Col red1 = hex(0x981b21);
inline const Col red2 = hex(0xe03a33);
inline const Col red3 = hex(0xff8e78);

inline const Col yellow1 = hex(0xd9a81e);
inline const Col yellow2 = hex(0xf6cf3c);
inline const Col yellow3 = hex(0xfff08a);

inline const Col green1 = hex(0x2b8f44);
inline const Col green2 = hex(0x4fd66a);
inline const Col green3 = hex(0xb8ffb0);

// Cargo.
inline const Col olive0 = hex(0x2f3720);
inline const Col olive1 = hex(0x505c2e);
inline const Col olive2 = hex(0x7a884a);
inline const Col olive3 = hex(0xa9b774);

inline const Col magenta = hex(0xff45b0);
inline const Col white = hex(0xffffff);

} // namespace rsc::pal

#endif
