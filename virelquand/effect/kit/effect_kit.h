#pragma once
// The kit this edition's effect classes are written with, so that a class
// reads as the rows that describe it:
//
//   part_effect.h  CPartEffect: Begin (environment, owner key, position),
//                  MakePlane / MakeMesh from a description, Created; the
//                  parts are owned and found again by name; setters for the
//                  values the engine takes as arrays; ExtraLayers (bit 0 of
//                  the current effect flags).
//   part_desc.h    Billboard, FlatQuad, ScreenPicture, ScreenQuad and Mesh
//                  descriptions with chained setters (Size, Uv, Angle,
//                  Colour, Rotation, At, Scale, Blend).
//   draw_order.h   DrawOrder: before each render the depth write (off
//                  unless ZWrite), the depth test, the blend mode and the
//                  part's texture; a mesh's pass (Pass, else the blend
//                  mode's); two-sided renders (RenderTwoSided: the rotation,
//                  then turned half round x); the first failed render stops
//                  the draw unless told otherwise.
//   timeline.h     t = f / lifetime, windowed curves that leave a value alone
//                  outside their window (FallEdge, RiseBelow, Edges ...),
//                  fades set on every frame (Fade), tri(g), the fade over
//                  the last frames (LastFrames), staggered phases, cells of
//                  sheets, colours.
//   stagger.h      copies of a part staggered in time (ForEachCopy: rings,
//                  pillars, pulses) and the ring tables of ten random
//                  angles and widths (RingTable).
//   colour_cycle.h the three colour cycles of five steps (A, B, C).
//   beam_flash.h   CBeamFlashEffect: a light beam over its ground flash.
//   colour_flash.h CColourFlashEffect: a white flash turning to its colour
//                  and fading (the depth test and the turn its own).
//   solid_mesh.h   CSolidMeshEffect: a depth-writing mesh on a followed
//                  point that fades over its last ten frames.
//   effect_inputs.h  null positions and vectors, followed points, random
//                  ranges from caller values (guarded and logged),
//                  lifetimes from caller values held to the int range.
//
// A typical class:
//
//   class CEffect0125 : public CPartEffect {
//    public:
//     CEffect0125() { lifetime = 20; blendMode = BLEND_ADD; }
//     HRESULT Create(CManageD3D* environment, int ownerKey, const float* at) {
//       Begin(environment, ownerKey, at);
//       glow_ = MakePlane("glow", Billboard("obj/tex_sys13.bmt").Colour(1, 0.5f, 0, 1));
//       return Created();
//     }
//     HRESULT Draw() override {
//       const float t = Time();
//       glow_->SetAlpha(Fade(t, 0.5f, 2.0f));
//       glow_->SetScale(60.0f * t);
//       return DrawOrder(*this).Render(glow_).Result();
//     }
//    private:
//     CD3DSquare* glow_ = nullptr;
//   };
//
// Effects animate in Draw only (the base life step counts the frames), so a
// held effect keeps its picture. The rules the character sets share (their
// states, passes, detail layers, followed points) are told in
// set11/effect_set11.h.
#include "common/core/vertex_types.h"
#include "virelquand/effect/kit/beam_flash.h"
#include "virelquand/effect/kit/colour_cycle.h"
#include "virelquand/effect/kit/colour_flash.h"
#include "virelquand/effect/kit/draw_order.h"
#include "virelquand/effect/kit/effect_inputs.h"
#include "virelquand/effect/kit/part_desc.h"
#include "virelquand/effect/kit/part_effect.h"
#include "virelquand/effect/kit/solid_mesh.h"
#include "virelquand/effect/kit/stagger.h"
#include "virelquand/effect/kit/timeline.h"
#include "virelquand/engine/draw/d3d_square.h"
#include "virelquand/engine/draw/manage_d3d.h"
#include "virelquand/engine/mesh/d3d_model.h"
