#pragma once
// Plain shapes for the earlier edition's effect pictures and meshes: lights
// painted into a Sheet (the strength of the shape is the alpha of a colour)
// and small NMD meshes made from a surface function, seen from both sides.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo/earlier/earlier_set.h"

namespace demo::earlier {

// The strength 0..1 of a shape at (u, v), both -1..1 from the centre of its
// cell (v down).
using Light = std::function<double(double u, double v)>;

// Paints the light into the cell in the colour (its alpha scaled by the
// strength), keeping the stronger of the light and what is there. The
// strength is quantised to 32 levels, so that a sheet keeps a small palette.
void PaintLight(Sheet& sheet, int left, int top, int width, int height, const Light& light, std::uint32_t rgb);

Light Glow(double sharpness);              // a soft round light
Light Ring(double radius, double width);   // a soft ring
Light Star(int points, double core);       // spikes round a small core
Light Streak(double thickness);            // a horizontal streak, thickest at the middle
Light Beam(double thickness);              // a vertical beam fading towards the bottom
Light CornerDrop();                        // a drop from the centre to the bottom right corner
Light Disc(double radius);                 // a hard disc
Light Cross(double thickness);             // two crossing bars

// One picture of one light over the whole sheet.
Bytes LightPicture(int size, const Light& light, std::uint32_t rgb);
// One light over the whole sheet as its alpha and as a grey of `shade` times
// its strength: a picture drawn darkening as well as added. The darkening
// blend takes the colour, not the alpha (a white light would darken to a
// hard-edged black), and takes `shade` of what lies under the middle.
Bytes ShadeLightPicture(int size, const Light& light, double shade);

// A surface: point and normal of parameters s, t in 0..1.
using Surface = std::function<void(double s, double t, float* point, float* normal)>;
// A mesh of one textured material (`texture`, a file of "obj/") over the
// surface, `columns` x `rows` cells, both faces of each; u follows s, v
// follows t, u repeated `uRepeat` times.
Bytes SurfaceMesh(const std::string& texture, int columns, int rows, const Surface& surface, double uRepeat = 1.0,
                  const std::array<float, 4>& diffuse = {1, 1, 1, 1});

}  // namespace demo::earlier
