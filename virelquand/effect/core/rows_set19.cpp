// The effects of character set 19.
// Flip a row to BuiltRow<CEffectN, ...> (same rule and arguments) when its
// class lands, and include the class's header here.
#include "virelquand/effect/core/effect_numbers.h"
#include "virelquand/effect/core/manage_effect.h"

namespace vq3 {

namespace {

using namespace effect_arg;

const EffectNumberRow kRows[] = {
    OpenRow<kKeyStep, Position, Param1, Param2, Colour>(1901, "CEffect1901"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1902, "CEffect1902"),
    OpenRow<kKeyStep, Position, Param2, Colour>(1903, "CEffect1903"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1904, "CEffect1904"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1905, "CEffect1905"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1906, "CEffect1906"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1907, "CEffect1907"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1908, "CEffect1908"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1909, "CEffect1909"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1910, "CEffect1910"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1911, "CEffect1911"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1912, "CEffect1912"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1913, "CEffect1913"),
    OpenRow<kKeyStep, Position, Param2, Colour>(1914, "CEffect1914"),
    OpenRow<kKeyStep, Position, Param1>(1915, "CEffect1915"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1916, "CEffect1916"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1917, "CEffect1917"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1918, "CEffect1918"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1919, "CEffect1919"),
    OpenRow<kKeyStep, Position, Param1, Param2>(1920, "CEffect1920"),
    OpenRow<kKeyStep, Position, Vector2, Param1, Param2>(1921, "CEffect1921"),
    OpenRow<kKeyStep, Position, Vector, Param1, Param2>(1922, "CEffect1922"),
};

}  // namespace

std::span<const EffectNumberRow> EffectSet19Rows() { return kRows; }

}  // namespace vq3
