/*
 * Builds the GLSL 1.20 source of a fragment program from a PixelStageKey, and hashes that key.
 * PixelStageSource walks the stages in order, and each stage reads the running `current` colour.
 * For every stage, Argument turns each argument byte into a vec4 expression, and Operation
 * combines two of them once for the rgb part and once for the alpha part. The clamped result
 * becomes the new `current`. A texel fetch is emitted only for a stage whose operations read it,
 * and the alpha test, when asked for, comes last, before the colour is written.
 */
#include "platform/gl/gl_pixel_stage.h"

namespace gl {
namespace {

// The value of one stage argument as a vec4 expression.
std::string Argument(std::uint8_t arg, int stage) {
  std::string value;
  // Only the low four bits choose the source; a source value with no case reads as zero.
  switch (arg & stage_arg::kSourceMask) {
    case stage_arg::kDiffuse: value = "diffuse"; break;
    case stage_arg::kCurrent: value = "current"; break;
    case stage_arg::kTexture: value = "tex" + std::to_string(stage); break;
    case stage_arg::kFactor: value = "vq_textureFactor"; break;
    case stage_arg::kSpecular: value = "specular"; break;
    default: value = "vec4(0.0)"; break;
  }
  // Complement is applied before alpha replicate, so kTexture | 0x30 at stage 0 gives
  // vec4((vec4(1.0) - tex0).a), the inverted alpha spread to all four channels.
  if (arg & stage_arg::kComplement) value = "(vec4(1.0) - " + value + ")";
  if (arg & stage_arg::kAlphaReplicate) value = "vec4(" + value + ".a)";
  return value;
}

// One operation on two arguments, `part` selecting ".rgb" or ".a".
std::string Operation(StageOp op, const std::string& a1, const std::string& a2, int stage, const char* part) {
  // The part suffix follows the whole argument expression, as in "vec4(tex0.a).rgb".
  std::string x = a1 + part, y = a2 + part;
  std::string tex = "tex" + std::to_string(stage);
  switch (op) {
    case StageOp::SelectArg1: return x;
    case StageOp::SelectArg2: return y;
    case StageOp::Modulate: return x + " * " + y;
    case StageOp::Modulate2x: return x + " * " + y + " * 2.0";
    case StageOp::Modulate4x: return x + " * " + y + " * 4.0";
    case StageOp::Add: return x + " + " + y;
    case StageOp::AddSigned: return x + " + " + y + " - 0.5";
    case StageOp::AddSigned2x: return "(" + x + " + " + y + " - 0.5) * 2.0";
    case StageOp::Subtract: return x + " - " + y;
    // x + y - x * y equals 1 - (1 - x)(1 - y), which stays at or below 1 for inputs in [0, 1].
    case StageOp::AddSmooth: return x + " + " + y + " - " + x + " * " + y;
    // mix(y, x, f) weights arg1 by the factor: f 1.0 gives arg1, f 0.0 gives arg2.
    case StageOp::BlendDiffuseAlpha: return "mix(" + y + ", " + x + ", diffuse.a)";
    case StageOp::BlendTextureAlpha: return "mix(" + y + ", " + x + ", " + tex + ".a)";
    case StageOp::BlendFactorAlpha: return "mix(" + y + ", " + x + ", vq_textureFactor.a)";
    // Arg1 is added unscaled, and arg2 is kept only in proportion to the texture's inverse alpha.
    case StageOp::BlendTextureAlphaPm: return x + " + " + y + " * (1.0 - " + tex + ".a)";
    case StageOp::BlendCurrentAlpha: return "mix(" + y + ", " + x + ", current.a)";
    case StageOp::Disable: break;
  }
  // Disable, or a value outside the enum, passes the incoming current part through unchanged.
  return std::string("current") + part;
}

// Whether an operation reads the texture, through its arguments or as its blend factor.
bool ReadsTexture(StageOp op, std::uint8_t arg1, std::uint8_t arg2) {
  // The modifier bits are masked off, so a complemented or replicated texture argument still
  // counts as a read.
  auto texture = [](std::uint8_t arg) { return (arg & stage_arg::kSourceMask) == stage_arg::kTexture; };
  switch (op) {
    case StageOp::Disable: return false;
    case StageOp::SelectArg1: return texture(arg1);
    case StageOp::SelectArg2: return texture(arg2);
    // These two operations use tex<n>.a as their blend factor even when neither argument is the
    // texture.
    case StageOp::BlendTextureAlpha:
    case StageOp::BlendTextureAlphaPm: return true;
    default: return texture(arg1) || texture(arg2);
  }
}

// The colour and alpha operations share one fetch, so a read by either one is enough to need it.
bool UsesTexture(const StageState& stage) {
  return ReadsTexture(stage.colorOp, stage.colorArg1, stage.colorArg2) ||
         ReadsTexture(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
}

// Never and values without a case give nullptr, which the caller turns into an unconditional
// discard. Always never gets here, because the caller filters it out.
const char* Comparison(CompareFunc func) {
  switch (func) {
    case CompareFunc::Less: return "<";
    case CompareFunc::Equal: return "==";
    case CompareFunc::LessEqual: return "<=";
    case CompareFunc::Greater: return ">";
    case CompareFunc::NotEqual: return "!=";
    case CompareFunc::GreaterEqual: return ">=";
    default: return nullptr;
  }
}

}  // namespace

std::string PixelStageSource(const PixelStageKey& key) {
  // Current starts as the interpolated primary colour, so a kCurrent argument in stage 0 reads the
  // vertex colour.
  std::string s =
      "#version 120\n"
      "uniform sampler2D vq_texture0;\n"
      "uniform sampler2D vq_texture1;\n"
      "uniform vec4 vq_textureFactor;\n"
      "uniform float vq_alphaRef;\n"
      "void main()\n{\n"
      "\tvec4 diffuse = gl_Color;\n"
      "\tvec4 specular = gl_SecondaryColor;\n"
      "\tvec4 current = diffuse;\n";
  for (int i = 0; i < kStageCount; ++i) {
    const StageState& stage = key.stage[i];
    // A disabled colour operation ends the cascade; its alpha operation is not looked at.
    if (stage.colorOp == StageOp::Disable) break;
    std::string n = std::to_string(i);
    // Stage i samples unit i with texture coordinate set i, declared before the operations that
    // use tex<i>.
    if (UsesTexture(stage))
      s += "\tvec4 tex" + n + " = texture2D(vq_texture" + n + ", gl_TexCoord[" + n + "].xy);\n";
    std::string rgb = Operation(stage.colorOp, Argument(stage.colorArg1, i), Argument(stage.colorArg2, i), i, ".rgb");
    // A disabled alpha operation keeps the alpha of the stage before.
    std::string alpha = stage.alphaOp == StageOp::Disable
                            ? std::string("current.a")
                            : Operation(stage.alphaOp, Argument(stage.alphaArg1, i), Argument(stage.alphaArg2, i), i, ".a");
    // Each stage is clamped before the next one reads it, so a Modulate4x of 0.5 by 0.75 gives 1.5
    // and is stored as 1.0.
    s += "\tvec4 stage" + n + " = clamp(vec4(" + rgb + ", " + alpha + "), 0.0, 1.0);\n";
    s += "\tcurrent = stage" + n + ";\n";
  }
  // No test code is emitted when the test is off or always passes.
  if (key.alphaTest && key.alphaFunc != CompareFunc::Always) {
    // Alpha is rounded to 0..255 before the comparison: 0.5 becomes floor(127.5 + 0.5) = 128,
    // which is then compared with vq_alphaRef.
    const char* comparison = Comparison(key.alphaFunc);
    // The test compares the 8-bit alpha with the reference, as the hardware does.
    if (comparison)
      s += std::string("\tif (!(floor(current.a * 255.0 + 0.5) ") + comparison + " vq_alphaRef)) discard;\n";
    else
      s += "\tdiscard;\n";
  }
  s += "\tgl_FragColor = current;\n}\n";
  return s;
}

// Folds every field into the value, multiplying by 31 before each one is added. Argument bytes
// enter whole, modifier bits included, and the alphaTest flag sets the seed.
std::size_t PixelStageKeyHash::operator()(const PixelStageKey& key) const {
  std::size_t h = key.alphaTest ? 0x9E37u : 0u;
  h = h * 31 + static_cast<std::size_t>(key.alphaFunc);
  for (const StageState& stage : key.stage) {
    h = h * 31 + static_cast<std::size_t>(stage.colorOp);
    h = h * 31 + stage.colorArg1;
    h = h * 31 + stage.colorArg2;
    h = h * 31 + static_cast<std::size_t>(stage.alphaOp);
    h = h * 31 + stage.alphaArg1;
    h = h * 31 + stage.alphaArg2;
  }
  return h;
}

}  // namespace gl
