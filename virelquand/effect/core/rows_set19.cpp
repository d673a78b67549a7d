// The effects of character set 19.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"
#include "virelquand/effect/set19/effect_set19.h"

namespace vq3 {

namespace {

using namespace effect_arg;

// Every row is keyed by the step argument, so each effect's owner key is the step Add received,
// although runningKey still moves by it. 1903 and 1914 take param2 and colour without param1, 1915
// param1 only, 1921 vector2, and 1904, 1905, 1918, 1919 and 1922 the first vector.
const EffectNumberRow kRows[] = {
    BuiltRow<CEffect1901, kKeyStep, Position, Param1, Param2, Colour>(1901, "CEffect1901"),
    BuiltRow<CEffect1902, kKeyStep, Position, Param1, Param2>(1902, "CEffect1902"),
    BuiltRow<CEffect1903, kKeyStep, Position, Param2, Colour>(1903, "CEffect1903"),
    BuiltRow<CEffect1904, kKeyStep, Position, Vector, Param1, Param2>(1904, "CEffect1904"),
    BuiltRow<CEffect1905, kKeyStep, Position, Vector, Param1, Param2>(1905, "CEffect1905"),
    BuiltRow<CEffect1906, kKeyStep, Position, Param1, Param2>(1906, "CEffect1906"),
    BuiltRow<CEffect1907, kKeyStep, Position, Param1, Param2>(1907, "CEffect1907"),
    BuiltRow<CEffect1908, kKeyStep, Position, Param1, Param2>(1908, "CEffect1908"),
    BuiltRow<CEffect1909, kKeyStep, Position, Param1, Param2>(1909, "CEffect1909"),
    BuiltRow<CEffect1910, kKeyStep, Position, Param1, Param2>(1910, "CEffect1910"),
    BuiltRow<CEffect1911, kKeyStep, Position, Param1, Param2>(1911, "CEffect1911"),
    BuiltRow<CEffect1912, kKeyStep, Position, Param1, Param2>(1912, "CEffect1912"),
    BuiltRow<CEffect1913, kKeyStep, Position, Param1, Param2>(1913, "CEffect1913"),
    BuiltRow<CEffect1914, kKeyStep, Position, Param2, Colour>(1914, "CEffect1914"),
    BuiltRow<CEffect1915, kKeyStep, Position, Param1>(1915, "CEffect1915"),
    BuiltRow<CEffect1916, kKeyStep, Position, Param1, Param2>(1916, "CEffect1916"),
    BuiltRow<CEffect1917, kKeyStep, Position, Param1, Param2>(1917, "CEffect1917"),
    BuiltRow<CEffect1918, kKeyStep, Position, Vector, Param1, Param2>(1918, "CEffect1918"),
    BuiltRow<CEffect1919, kKeyStep, Position, Vector, Param1, Param2>(1919, "CEffect1919"),
    BuiltRow<CEffect1920, kKeyStep, Position, Param1, Param2>(1920, "CEffect1920"),
    BuiltRow<CEffect1921, kKeyStep, Position, Vector2, Param1, Param2>(1921, "CEffect1921"),
    BuiltRow<CEffect1922, kKeyStep, Position, Vector, Param1, Param2>(1922, "CEffect1922"),
};

}  // namespace

// The set 19 family's list, ascending.
std::span<const EffectNumberRow> EffectSet19Rows() { return kRows; }

}  // namespace vq3
