// Character effect set 19 (1901 to 1922): render by render at the frames
// where fades, growths, flickers and streaks open and close; the summoned
// object and the marker that live until their key is deleted; the beam's
// turn towards its anchor; the darkening sizes; the random lives; the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/virelquand/effect/effect_test_fixture.h"
#include "tests/virelquand/effect/mesh_reads.h"
#include "virelquand/effect/set19/effect_set19.h"

namespace {

using vq3::test::AddCall;
using vq3::test::Args;
using vq3::test::At;
using vq3::test::Field;
using vq3::test::FrameCase;
using vq3::test::SequenceCase;

// Adds nothing of its own: every case below runs on the helpers inherited from MeshReadTest.
class EffectSet19 : public vq3::test::MeshReadTest {};

// Replaces all three of the call's vectors from Args and leaves any not given empty. Rows for 1918
// and 1919 built with Args alone therefore show the turn these effects take without a direction or
// rotation: (0, 0, 0).
AddCall With(int life, int size, std::vector<float> vector, std::vector<float> vector2 = {},
             std::vector<float> colour = {}) {
  AddCall a = Args(life, size);
  a.vector = std::move(vector);
  a.vector2 = std::move(vector2);
  a.colour = std::move(colour);
  return a;
}
// Builds the call without Args, so only the life and size are set. Rows made with Args sit at (1,
// 2, 3), but 1918 made this way draws at (0, 0, 0).
AddCall Nowhere(int life, int size) {
  AddCall a;
  a.param1 = life;
  a.param2 = size;
  return a;
}
// Life is 0 here. 1903 and 1914 keep 15 frames whatever n is, and 1901 made this way ends 0 + 1000
// = 1000 frames on when it is not drawn.
AddCall Coloured(int size, std::vector<float> colour) { return With(0, size, {}, {}, std::move(colour)); }

// Names run in draw order. 1907 draws its column before its flare, and 1908 draws both beam halves
// before a flare at each end. For the direction (10, 30, 0), the two streaks of 1918 and 1922 turn
// (0, -60, -10) and, 180 further on y and z, (0, 120, 190).
const SequenceCase kSequences[] = {
    {"1901 body and shadow", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, "body# shadow#"},
    {"1902", 1902, true, {}, Args(20, 2), 0, "mesh#"},
    {"1907 column then flare", 1907, true, {}, Args(20, 2), 1, "A# B#"},
    {"1908 beam both ways, flare at both ends", 1908, true, {}, Args(20, 2), 0, "A# A# B# B#"},
    {"1910 without the depth test", 1910, true, {100}, Args(20, 2), 0, "flash"},
    {"1911 spark then streak", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, "A B"},
    {"1918 twice", 1918, true, {}, With(20, 100, {10, 30, 0}), 0, "streak# streak#"},
    {"1922 twice", 1922, true, {}, With(20, 100, {10, 30, 0}), 0, "streak# streak#"},
};

TEST_F(EffectSet19, FramesRenderTheirParts) { CheckSequenceTable(kSequences); }

// Each row compares one field of one part at one frame. 1901's y and z reach 60 by frame 10 and
// read the same at frame 70, one turn of 60 frames later. 1905's y goes from 20 to 170 at frame 10
// and to 470 = 20 + 450 at frame 30, and stays there at 35. 1907's width at frame 1 is ((1 mod 4)
// + 6) x 0.1 x 2 = 1.4, and its flare is four times that, 5.6. 1911's streak starts at 820 and
// reaches 775 at frame 10 with third draw 1, or 100 + 45 = 145 with 0.
const FrameCase kFrames[] = {
    // 1901: the body on the point writing depth, its shadow on the ground.
    {"1901 body at the point", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 0, Field::kPosition, {1, 2, 3}},
    {"1901 body colour", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 0, Field::kColour, {0.5f, 0.5f, 1, 1}},
    {"1901 body writes depth", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 0, Field::kZWrite, {1}},
    {"1901 body blend 2", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 0, Field::kBlend, {2}},
    {"1901 body pass 2", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 0, Field::kPass, {2}},
    {"1901 body turns", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 10, 0, Field::kRotation, {0, 60, 60}},
    {"1901 one turn a second", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 70, 0, Field::kRotation, {0, 60, 60}},
    {"1901 shadow on the ground", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kPosition, {1, 0, 3}},
    {"1901 shadow darkens", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kBlend, {1}},
    {"1901 shadow writes none", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kZWrite, {0}},
    {"1901 shadow size", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kSize, {1.5f, 1.5f}},
    {"1901 shadow flat", 1901, true, {}, Coloured(2, {0.5f, 0.5f, 1, 1}), 0, 1, Field::kRotation, {90, 0, 0}},
    // 1902 (life 40, size 2).
    {"1902 starts", 1902, true, {}, Args(20, 2), 0, 0, Field::kScale, {2.6f, 2.6f, 2.6f}},
    {"1902 rises", 1902, true, {}, Args(20, 2), 4, 0, Field::kAlpha, {0.15f}},
    {"1902 swells", 1902, true, {}, Args(20, 2), 4, 0, Field::kScale, {2.8f, 2.8f, 2.8f}},
    {"1902 turns", 1902, true, {}, Args(20, 2), 4, 0, Field::kRotation, {0, 20, 0}},
    {"1902 kept", 1902, true, {}, Args(20, 2), 20, 0, Field::kAlpha, {0.375f}},
    {"1902 kept size", 1902, true, {}, Args(20, 2), 20, 0, Field::kScale, {3.1f, 3.1f, 3.1f}},
    {"1902 falls", 1902, true, {}, Args(20, 2), 36, 0, Field::kAlpha, {0.15f}},
    {"1902 shrinks", 1902, true, {}, Args(20, 2), 36, 0, Field::kScale, {2.8f, 2.8f, 2.8f}},
    {"1902 blend 2", 1902, true, {}, Args(20, 2), 36, 0, Field::kBlend, {2}},
    // 1903 (15 frames).
    {"1903 colour", 1903, true, {}, Coloured(2, {1, 0.5f, 0, 1}), 0, 0, Field::kColour, {1, 0.5f, 0, 1}},
    {"1903 cell", 1903, true, {}, Coloured(2, {1, 0.5f, 0, 1}), 0, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"1903 starts small", 1903, true, {}, Coloured(2, {1, 0.5f, 0, 1}), 0, 0, Field::kScale, {0.4f}},
    {"1903 fades", 1903, true, {}, Coloured(2, {1, 0.5f, 0, 1}), 12, 0, Field::kAlpha, {0.4f}},
    {"1903 grows", 1903, true, {}, Coloured(2, {1, 0.5f, 0, 1}), 12, 0, Field::kScale, {2}},
    // 1904: turned with z 30, half clear, writing depth.
    {"1904 turned", 1904, true, {}, With(20, 20, {10, 20, 5}), 0, 0, Field::kRotation, {10, 20, 30}},
    {"1904 scale", 1904, true, {}, With(20, 20, {10, 20, 5}), 0, 0, Field::kScale, {2, 2, 2}},
    {"1904 half clear", 1904, true, {}, With(20, 20, {10, 20, 5}), 5, 0, Field::kAlpha, {0.5f}},
    {"1904 writes depth", 1904, true, {}, With(20, 20, {10, 20, 5}), 5, 0, Field::kZWrite, {1}},
    {"1904 pass 3", 1904, true, {}, With(20, 20, {10, 20, 5}), 5, 0, Field::kPass, {3}},
    // 1905: z at random (100), turning about y up to frame 30.
    {"1905 turned", 1905, true, {100}, With(20, 20, {10, 20, 5}), 0, 0, Field::kRotation, {10, 20, 100}},
    {"1905 turning", 1905, true, {100}, With(40, 20, {10, 20, 5}), 10, 0, Field::kRotation, {10, 170, 100}},
    {"1905 at frame 30", 1905, true, {100}, With(40, 20, {10, 20, 5}), 30, 0, Field::kRotation, {10, 470, 100}},
    {"1905 stops turning", 1905, true, {100}, With(40, 20, {10, 20, 5}), 35, 0, Field::kRotation, {10, 470, 100}},
    {"1905 at the point", 1905, true, {100}, With(40, 20, {10, 20, 5}), 35, 0, Field::kPosition, {1, 2, 3}},
    {"1905 half clear", 1905, true, {100}, With(40, 20, {10, 20, 5}), 35, 0, Field::kAlpha, {0.5f}},
    // 1906 (size 20): green, rising from the ground and stretching.
    {"1906 green", 1906, true, {}, Args(20, 20), 2, 0, Field::kColour, {0.2f, 1, 0.2f, 0.3f}},
    {"1906 rises", 1906, true, {}, Args(20, 20), 2, 0, Field::kPosition, {1, 1, 3}},
    {"1906 stretches", 1906, true, {}, Args(20, 20), 2, 0, Field::kScale, {2, 3.6f, 2}},
    {"1906 kept", 1906, true, {}, Args(20, 20), 10, 0, Field::kAlpha, {0.6f}},
    {"1906 falls", 1906, true, {}, Args(20, 20), 18, 0, Field::kAlpha, {0.3f}},
    // 1907: w = ((f mod 4) + 6) x 0.1 m.
    {"1907 column", 1907, true, {}, Args(20, 2), 1, 0, Field::kExtent, {1.4f, 180, 1.4f, 0}},
    {"1907 column cell", 1907, true, {}, Args(20, 2), 1, 0, Field::kUv, {0, 0, 0.25f, 1.75f}},
    {"1907 flare", 1907, true, {}, Args(20, 2), 1, 1, Field::kScale, {5.6f}},
    {"1907 flare cell", 1907, true, {}, Args(20, 2), 1, 1, Field::kUv, {0.25f, 0, 1, 1}},
    {"1907 fades", 1907, true, {}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    {"1907 flare fades", 1907, true, {}, Args(20, 2), 18, 1, Field::kAlpha, {0.4f}},
    // 1909: follows, turns back, grows by t squared.
    {"1909 rises", 1909, true, {}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1909 turns", 1909, true, {}, Args(20, 2), 2, 0, Field::kAngle, {-24}},
    {"1909 grows", 1909, true, {}, Args(20, 2), 2, 0, Field::kScale, {2.02f}},
    {"1909 kept", 1909, true, {}, Args(20, 2), 10, 0, Field::kAlpha, {0.8f}},
    {"1909 falls", 1909, true, {}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    {"1909 at the point", 1909, true, {}, Args(20, 2), 18, 0, Field::kPosition, {1, 2, 3}},
    // 1910: angle 100.
    {"1910 angle", 1910, true, {100}, Args(20, 2), 2, 0, Field::kAngle, {100}},
    {"1910 rises", 1910, true, {100}, Args(20, 2), 2, 0, Field::kAlpha, {0.4f}},
    {"1910 grows", 1910, true, {100}, Args(20, 2), 2, 0, Field::kScale, {8.4f}},
    {"1910 kept", 1910, true, {100}, Args(20, 2), 8, 0, Field::kAlpha, {0.8f}},
    {"1910 full size", 1910, true, {100}, Args(20, 2), 8, 0, Field::kScale, {12}},
    {"1910 falls", 1910, true, {100}, Args(20, 2), 15, 0, Field::kAlpha, {0.5f}},
    {"1910 shrinks", 1910, true, {100}, Args(20, 2), 15, 0, Field::kScale, {9}},
    // 1911: life 20 x 100%, size 2 x 110%, angle 100 + 720 (turning back).
    {"1911 spark", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, 0, Field::kScale, {6.6f}},
    {"1911 spark cell", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, 0, Field::kUv, {0, 0, 0.5f, 0.5f}},
    {"1911 streak", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, 1, Field::kExtent, {270, 0.088f, 270, 0.088f}},
    {"1911 streak cell", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, 1, Field::kUv, {0, 0.75f, 3, 0.875f}},
    {"1911 streak angle", 1911, true, {0, 10, 1, 100}, Args(20, 2), 0, 1, Field::kAngle, {820}},
    {"1911 spark kept", 1911, true, {0, 10, 1, 100}, Args(20, 2), 10, 0, Field::kAlpha, {0.8f}},
    {"1911 spark shrinks", 1911, true, {0, 10, 1, 100}, Args(20, 2), 10, 0, Field::kScale, {4.4f}},
    {"1911 streak widest", 1911, true, {0, 10, 1, 100}, Args(20, 2), 10, 1, Field::kExtent,
     {270, 1.452f, 270, 1.452f}},
    {"1911 streak turns back", 1911, true, {0, 10, 1, 100}, Args(20, 2), 10, 1, Field::kAngle, {775}},
    {"1911 streak opaque", 1911, true, {0, 10, 1, 100}, Args(20, 2), 10, 1, Field::kAlpha, {1}},
    {"1911 spark falls", 1911, true, {0, 10, 1, 100}, Args(20, 2), 16, 0, Field::kAlpha, {0.8f}},
    {"1911 streak falls", 1911, true, {0, 10, 1, 100}, Args(20, 2), 16, 1, Field::kAlpha, {0.4f}},
    {"1911 streak thins", 1911, true, {0, 10, 1, 100}, Args(20, 2), 16, 1, Field::kExtent, {270, 0.44f, 270, 0.44f}},
    {"1911 turning forward", 1911, true, {0, 10, 0, 100}, Args(20, 2), 10, 1, Field::kAngle, {145}},
    {"1911 dark", 1911, true, {0, 10, 1, 100}, Args(20, -2), 10, 1, Field::kBlend, {1}},
    {"1911 dark spark", 1911, true, {0, 10, 1, 100}, Args(20, -2), 10, 0, Field::kScale, {4.4f}},
    // 1912: small ones are not tilted; -12 darkens at 12, tilted (15, 0, 5).
    {"1912 not tilted", 1912, true, {50, 60}, Args(20, 8), 0, 0, Field::kRotation, {0, 0, 0}},
    {"1912 rises", 1912, true, {50, 60}, Args(20, 8), 2, 0, Field::kAlpha, {0.5f}},
    {"1912 pulse", 1912, true, {50, 60}, Args(20, 8), 2, 0, Field::kScale, {8, 8, 8}},
    {"1912 full", 1912, true, {50, 60}, Args(20, 8), 10, 0, Field::kScale, {12, 12, 12}},
    {"1912 kept", 1912, true, {50, 60}, Args(20, 8), 10, 0, Field::kAlpha, {0.75f}},
    {"1912 additive", 1912, true, {50, 60}, Args(20, 8), 10, 0, Field::kBlend, {3}},
    {"1912 dark", 1912, true, {50, 60}, Args(20, -12), 10, 0, Field::kBlend, {1}},
    {"1912 dark translucent 1", 1912, true, {50, 60}, Args(20, -12), 10, 0, Field::kTranslucent, {1}},
    {"1912 dark pass 1", 1912, true, {50, 60}, Args(20, -12), 10, 0, Field::kPass, {1}},
    {"1912 dark size", 1912, true, {50, 60}, Args(20, -12), 10, 0, Field::kScale, {18, 18, 18}},
    {"1912 tilted", 1912, true, {50, 60}, Args(20, -12), 10, 0, Field::kRotation, {15, 0, 5}},
    // 1913: angle 100.
    {"1913 angle", 1913, true, {100}, Args(20, 2), 10, 0, Field::kAngle, {100}},
    {"1913 cell", 1913, true, {100}, Args(20, 2), 10, 0, Field::kUv, {0.5f, 0, 1, 0.5f}},
    {"1913 grows", 1913, true, {100}, Args(20, 2), 10, 0, Field::kScale, {1.5f}},
    {"1913 falls", 1913, true, {100}, Args(20, 2), 18, 0, Field::kAlpha, {0.4f}},
    // 1914 (15 frames): towards white at the middle.
    {"1914 its colour", 1914, true, {}, Coloured(2, {0, 0.5f, 1, 0.5f}), 0, 0, Field::kColour, {0, 0.5f, 1, 1.5f}},
    {"1914 whitening", 1914, true, {}, Coloured(2, {0, 0.5f, 1, 0.5f}), 3, 0, Field::kColour,
     {0.064f, 0.532f, 1, 1.468f}},
    {"1914 grows", 1914, true, {}, Coloured(2, {0, 0.5f, 1, 0.5f}), 3, 0, Field::kScale, {1.2f}},
    {"1914 turns", 1914, true, {}, Coloured(2, {0, 0.5f, 1, 0.5f}), 3, 0, Field::kAngle, {18}},
    // 1915: cell 3, 2 above the point, pulsing.
    {"1915 cell 3", 1915, true, {}, Args(3, 0), 0, 0, Field::kUv, {0.37890625f, 0.50390625f, 0.50390625f, 0.62890625f}},
    {"1915 above the point", 1915, true, {}, Args(3, 0), 0, 0, Field::kPosition, {1, 4, 3}},
    {"1915 scale", 1915, true, {}, Args(3, 0), 0, 0, Field::kScale, {3}},
    {"1915 opaque at first", 1915, true, {}, Args(3, 0), 0, 0, Field::kAlpha, {1}},
    {"1915 pulses", 1915, true, {}, Args(3, 0), 10, 0, Field::kAlpha, {0.5868241f}},
    {"1915 blend 2", 1915, true, {}, Args(3, 0), 10, 0, Field::kBlend, {2}},
    // 1916 (15 frames; its n is not used): angle 100.
    {"1916 colour", 1916, true, {100}, Args(99, 2), 0, 0, Field::kColour, {0.5f, 1, 1, 1}},
    {"1916 angle", 1916, true, {100}, Args(99, 2), 0, 0, Field::kAngle, {100}},
    {"1916 fades", 1916, true, {100}, Args(99, 2), 10, 0, Field::kAlpha, {0.6666667f}},
    {"1916 grows", 1916, true, {100}, Args(99, 2), 10, 0, Field::kScale, {2.3333333f}},
    // 1917: turned (40, 0, 30) at random; -5 darkens at 5.
    {"1917 turned", 1917, true, {30, 40}, Args(20, -5), 10, 0, Field::kRotation, {40, 0, 30}},
    {"1917 dark", 1917, true, {30, 40}, Args(20, -5), 10, 0, Field::kBlend, {1}},
    {"1917 size", 1917, true, {30, 40}, Args(20, -5), 10, 0, Field::kScale, {7.5f, 7.5f, 7.5f}},
    {"1917 at the point", 1917, true, {30, 40}, Args(20, -5), 10, 0, Field::kPosition, {1, 2, 3}},
    // 1918: the direction (10, 30, 0): roll 10, heading 30.
    {"1918 opens", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 0, Field::kSize, {1, 1.6f}},
    {"1918 reach", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 0, Field::kExtent, {80, 1, 2, 1}},
    {"1918 first side", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 0, Field::kRotation, {0, -60, -10}},
    {"1918 second side", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 1, Field::kRotation, {0, 120, 190}},
    {"1918 colour", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 1, Field::kColour, {0.5f, 1, 0.5f, 1}},
    {"1918 cell", 1918, true, {}, With(20, 100, {10, 30, 0}), 2, 1, Field::kUv, {0, 0.75f, 1, 0.875f}},
    {"1918 kept", 1918, true, {}, With(20, 100, {10, 30, 0}), 8, 0, Field::kSize, {1, 4}},
    {"1918 closes", 1918, true, {}, With(20, 100, {10, 30, 0}), 16, 0, Field::kSize, {1, 1.6f}},
    {"1918 without a direction", 1918, true, {}, Args(20, 100), 2, 1, Field::kRotation, {0, 0, 0}},
    {"1918 without a position", 1918, true, {}, Nowhere(20, 100), 2, 1, Field::kPosition, {0, 0, 0}},
    {"1922 reach", 1922, true, {}, With(20, 100, {10, 30, 0}), 2, 0, Field::kExtent, {400, 1, 2, 1}},
    {"1922 second side", 1922, true, {}, With(20, 100, {10, 30, 0}), 2, 1, Field::kRotation, {0, 120, 190}},
    // 1919: turned by the rotation and a quarter turn.
    {"1919 turned", 1919, true, {}, With(20, 3, {10, 20, 30}), 2, 0, Field::kRotation, {100, 20, 30}},
    {"1919 scale", 1919, true, {}, With(20, 3, {10, 20, 30}), 2, 0, Field::kScale, {3, 3, 3}},
    {"1919 rises", 1919, true, {}, With(20, 3, {10, 20, 30}), 2, 0, Field::kAlpha, {0.5f}},
    {"1919 falls", 1919, true, {}, With(20, 3, {10, 20, 30}), 18, 0, Field::kAlpha, {0.5f}},
    {"1919 no turn without a rotation", 1919, true, {}, Args(20, 3), 2, 0, Field::kRotation, {0, 0, 0}},
    // 1920: grows, alpha left alone.
    {"1920 grows", 1920, true, {}, Args(20, 2), 10, 0, Field::kScale, {1.2f}},
    {"1920 opaque", 1920, true, {}, Args(20, 2), 10, 0, Field::kAlpha, {1}},
    {"1920 without the depth test", 1920, true, {}, Args(20, 2), 10, 0, Field::kZTest, {0}},
    // 1921: turned by vector2, swelling in.
    {"1921 turned", 1921, true, {}, With(20, 20, {}, {5, 6, 7}), 2, 0, Field::kRotation, {5, 6, 7}},
    {"1921 rises", 1921, true, {}, With(20, 20, {}, {5, 6, 7}), 2, 0, Field::kAlpha, {0.5f}},
    {"1921 swells", 1921, true, {}, With(20, 20, {}, {5, 6, 7}), 2, 0, Field::kScale, {1.2f, 1.2f, 1.2f}},
    {"1921 kept", 1921, true, {}, With(20, 20, {}, {5, 6, 7}), 10, 0, Field::kScale, {1.6f, 1.6f, 1.6f}},
    {"1921 falls", 1921, true, {}, With(20, 20, {}, {5, 6, 7}), 18, 0, Field::kAlpha, {0.5f}},
};

// A negative size darkens (blend 1) and keeps its magnitude. 1911 with -2 draws the same 4.4 spark
// as with 2. 1912's -12 gives 1.5 x 12 = 18, where 8 gives 12, and 1917's -5 gives 7.5.
TEST_F(EffectSet19, FramesHoldTheirValues) { CheckFrameTable(kFrames); }

const vq3::test::ScrollCase kScrolls[] = {
    {"1904 runs down", 1904, {}, With(20, 20, {10, 20, 5}), 10, "mesh", {0, -0.3f}},
    {"1905 runs down", 1905, {100}, With(20, 20, {10, 20, 5}), 10, "mesh", {0, -0.3f}},
    {"1912 runs sideways", 1912, {50, 60}, Args(20, 8), 10, "mesh", {0.25f, 0}},
    {"1919 runs slowly", 1919, {}, With(20, 3, {10, 20, 30}), 2, "mesh", {0.02f, 0}},
    {"1921 runs with t", 1921, {}, With(20, 20, {}, {5, 6, 7}), 2, "mesh", {0, 0.1f}},
};

TEST_F(EffectSet19, TexturesRun) { CheckScrollTable(kScrolls); }

// 1901 pulses white (sin(0.1 f) to the eighth) and 1904 by sin(0.2 f).
TEST_F(EffectSet19, MeshesPulseWhite) {
  std::vector<vq3::test::RenderRecord> r;
  RunCase(1901, true, {}, Coloured(2, {1, 1, 1, 1}), 10, &r);
  // At frame 10, 1901's added white is sin(0.1 x 10) = sin(1) raised to the eighth power, and its
  // fourth component stays at 0.
  const float s = std::pow(std::sin(1.0f), 8.0f);
  std::vector<float> added = vq3::test::AddedColour(*Newest()->FindMesh("body"));
  EXPECT_NEAR(added[0], s, 1e-5f);
  EXPECT_NEAR(added[3], 0.0f, 1e-6f);
  // At frame 5, 1904's factor sin(0.2 x 5) is the same sin(1). It is read from the second
  // component, with the fourth at 1.
  RunCase(1904, true, {}, With(20, 20, {10, 20, 5}), 5, &r);
  added = vq3::test::AddedColour(*Newest()->FindMesh("mesh"));
  EXPECT_NEAR(added[1], std::sin(1.0f), 1e-5f);
  EXPECT_NEAR(added[3], 1.0f, 1e-6f);
}

// The summoned object and the marker push their lifetime ahead of them on
// every drawing: drawn every frame they outlive any lifetime, and deleting
// their key removes them.
TEST_F(EffectSet19, TheSummonedObjectAndTheMarkerLiveUntilTheirKeyIsDeleted) {
  struct Case {
    int number;
    AddCall add;
    int frames;
    int ahead;  // the lifetime a drawing leaves, past the frame
  };
  // 1901 runs 1100 frames against its 1000 ahead, and 1915 runs 300 against 100, so each outlasts
  // what one drawing grants. After the loop, 1901 expects a lifetime of 1100 + 1000 = 2100.
  const Case cases[] = {{1901, Coloured(2, {1, 1, 1, 1}), 1100, 1000}, {1915, Args(3, 0), 300, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(c.number, c.add, 25), S_OK);
    for (int f = 0; f < c.frames; ++f) {
      ASSERT_EQ(manager_.Draw(), S_OK);
      ASSERT_EQ(manager_.Update(), S_OK);
    }
    ASSERT_NE(NewestEffect(), nullptr);
    EXPECT_EQ(NewestEffect()->frame, c.frames);
    EXPECT_FALSE(DrawRecords().empty());
    EXPECT_EQ(NewestEffect()->lifetime, c.frames + c.ahead);
    // Deleting key 25 removes the effect at once, although its lifetime lies far ahead, and leaves
    // the list empty.
    ASSERT_EQ(manager_.DeleteByKey(25), S_OK);
    EXPECT_EQ(manager_.GetHead(), nullptr);
  }
  // Not drawn, the summoned object ends n + 1000 frames after it was made.
  UseFlags(0xFFFF);
  // With no drawing, 1901's lifetime stays n + 1000, where n = 0 comes from Coloured.
  ASSERT_EQ(Add(1901, Coloured(2, {1, 1, 1, 1}), 25), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 1000);
}

// The beam runs from the followed point (at height 1) to where it was made
// (at height 12), turned towards it from both sides, with a flare at each
// end.
TEST_F(EffectSet19, TheBeamTurnsTowardsItsAnchor) {
  vq3::test::AddCall add = Args(20, 2);
  ASSERT_EQ(Add(1908, add), S_OK);
  // The beam is made at (1, 2, 3), and the caller then moves to (-2, 5, -1). The followed end
  // therefore parts from the anchor, which the last flare shows at (1, 12, 3), ten above the point
  // of making.
  call_.position = {-2, 5, -1};
  const std::vector<vq3::test::RenderRecord> r = DrawRecords();
  // Two beam halves come first, then one flare at each end.
  ASSERT_EQ(r.size(), 4u);
  // d = (3, 11, 4): length 12.083, 5 over the ground.
  const float g = std::sqrt(146.0f);
  // 57.29577951 is 180 / pi, which turns radians into degrees. The heading comes from the negated
  // horizontal parts of d, -3 and -4.
  const float heading = -std::atan2(-4.0f, -3.0f) * 57.29577951f;
  const float tilt = std::atan2(5.0f, 9.0f) * 57.29577951f;
  EXPECT_EQ(r[0].position, (std::vector<float>{-2, 1, -1}));
  EXPECT_NEAR(r[0].extent[1], 2 * g, 1e-4f);
  EXPECT_NEAR(r[0].extent[0], 1.2f, 1e-5f);
  EXPECT_NEAR(r[0].rotation[1], heading, 1e-3f);
  EXPECT_NEAR(r[0].rotation[2], tilt, 1e-3f);
  // The second half faces the other way: its heading is 180 further on and its tilt is negated.
  EXPECT_NEAR(r[1].rotation[1], heading + 180, 1e-3f);
  EXPECT_NEAR(r[1].rotation[2], -tilt, 1e-3f);
  EXPECT_EQ(r[0].uv, (std::vector<float>{0, 0, 0.25f, 1.5f}));
  EXPECT_EQ(r[2].position, (std::vector<float>{-2, 1, -1}));
  // The flare at the followed end is drawn unturned, and the one at the anchor is turned by 180.
  EXPECT_EQ(r[2].angle, 0);
  EXPECT_NEAR(r[2].scale[0], 4.8f, 1e-5f);
  EXPECT_EQ(r[3].position, (std::vector<float>{1, 12, 3}));
  EXPECT_EQ(r[3].angle, 180);
}

// 1911's life is n x (100 to 149)%, truncated: n = 10 lives 10 to 14 frames.
TEST_F(EffectSet19, TheSparksLifeIsRandom) {
  // Each pair is a scripted draw and the life expected for n = 10. Draw 0 gives 100%, or 10
  // frames. Draw 49 gives 149%, so 14.9 is cut to 14. Draw 30 gives 130%, or 13.
  const std::pair<int, int> cases[] = {{0, 10}, {49, 14}, {30, 13}};
  for (const auto& [draw, life] : cases) {
    UseFlags(0xFFFF);
    vq3::test::ScriptedRand rand({draw});
    ASSERT_EQ(Add(1911, Args(10, 2)), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, life) << draw;
  }
  // 7 x 100% stays 7 (computed exactly, not as 6.9999).
  UseFlags(0xFFFF);
  vq3::test::ScriptedRand rand({0});
  ASSERT_EQ(Add(1911, Args(7, 2)), S_OK);
  EXPECT_EQ(NewestEffect()->lifetime, 7);
}

// Every member takes the step of Add as its key.
TEST_F(EffectSet19, EveryMemberTakesTheAttacksKey) {
  for (int number = 1901; number <= 1922; ++number) {
    SCOPED_TRACE(number);
    UseFlags(0xFFFF);
    // The running key is set to 100, yet every number from 1901 to 1922 expects exactly the 25
    // passed to Add.
    manager_.runningKey = 100;
    // With fills vector, vector2 and colour, so every member receives all its inputs.
    ASSERT_EQ(Add(number, With(30, 2, {1, 2, 3}, {4, 5, 6}, {1, 1, 1, 1}), 25), S_OK);
    EXPECT_EQ(NewestEffect()->key, 25);
  }
}

// The lifetimes the constructors and Create leave: 1903, 1914 and 1916 keep
// 15 whatever n is; 1902 lives n + 20.
TEST_F(EffectSet19, Lifetimes) {
  // Add is given n = 30. 1902 expects 30 + 20 = 50, while 1909, 1913 and 1920 keep n as it is, and
  // 1903, 1914 and 1916 stay at 15.
  const std::pair<int, int> cases[] = {{1902, 50}, {1903, 15}, {1909, 30}, {1913, 30}, {1914, 15}, {1916, 15},
                                       {1920, 30}};
  for (const auto& [number, life] : cases) {
    UseFlags(0xFFFF);
    ASSERT_EQ(Add(number, Args(30, 2)), S_OK);
    EXPECT_EQ(NewestEffect()->lifetime, life) << number;
  }
}

}  // namespace
