/*
 * Turns Direct3D vertex shader tokens into a compiled GL vertex shader object. Create checks the
 * first token and has MojoShader translate the bytecode to GLSL 1.20. It copies the attribute
 * bindings and the float constant registers the program reads into fixed arrays. It then renames
 * the translated main so that an appended wrapper main can call it and adjust its outputs, and
 * compiles the result on the device's context. A program that compiles takes a serial from a
 * process-wide counter, and its destructor passes that serial to the device before deleting the
 * shader.
 */
#include "platform/gl/gl_vertex_program.h"

#include <mojoshader.h>

#include <atomic>
#include <cstring>

#include "platform/gl/gl_device.h"

namespace gl {
namespace {

// Starts at 1 and is drawn only after a successful compile, so a program's serial stays 0 until
// then.
std::atomic<std::uint32_t> nextProgramSerial{1};

// Runs after the translated main: Direct3D's clip z runs 0..w where GL's runs -w..w,
// Direct3D samples pixel centres at whole coordinates, and vertex colours leave the
// shader saturated.
constexpr const char* kWrapper = R"(
uniform vec4 vq_pixelAdjust;
void main()
{
	gl_FrontColor = vec4(1.0);
	gl_FrontSecondaryColor = vec4(0.0);
	gl_TexCoord[0] = vec4(0.0, 0.0, 0.0, 1.0);
	gl_TexCoord[1] = vec4(0.0, 0.0, 0.0, 1.0);
	vq_translated_main();
	gl_FrontColor = clamp(gl_FrontColor, 0.0, 1.0);
	gl_FrontSecondaryColor = clamp(gl_FrontSecondaryColor, 0.0, 1.0);
	gl_Position.xy += vq_pixelAdjust.xy * gl_Position.w;
	gl_Position.z = gl_Position.z * 2.0 - gl_Position.w;
}
)";

}  // namespace

// On failure at most 1023 characters of the log are read before the shader object is deleted, and
// 0 is returned.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  if (error) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = log;
  }
  glDeleteShader(shader);
  return 0;
}

VertexProgram* VertexProgram::Create(Device& device, const std::uint32_t* tokens, std::string* error) {
  // Only the high half of the first token is checked, against the vertex shader marker; the low
  // half is left to the translator.
  if (!tokens || (tokens[0] & 0xFFFF0000u) != 0xFFFE0000u) {
    if (error) *error = "not vertex shader bytecode";
    return nullptr;
  }
  const MOJOSHADER_parseData* parsed =
      MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, nullptr, reinterpret_cast<const unsigned char*>(tokens), 0,
                       nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr);
  // Frees the parse data on every return from here on, the successful one included, which is why
  // the GLSL output is copied into a std::string below.
  struct Release {
    const MOJOSHADER_parseData* data;
    ~Release() { MOJOSHADER_freeParseData(data); }
  } release{parsed};
  if (parsed->error_count > 0) {
    if (error) *error = parsed->errors[0].error ? parsed->errors[0].error : "translation failed";
    return nullptr;
  }
  // Checked before copying, since attributes_ and registers_ are fixed arrays of exactly these
  // sizes.
  if (parsed->attribute_count > kMaxAttributes || parsed->uniform_count > kMaxConstants) {
    if (error) *error = "too many inputs or constants";
    return nullptr;
  }

  VertexProgram* program = new VertexProgram(device);
  for (int i = 0; i < parsed->attribute_count; ++i) {
    const MOJOSHADER_attribute& in = parsed->attributes[i];
    ProgramAttribute& out = program->attributes_[i];
    out.usage = static_cast<AttribUsage>(in.usage);
    out.usageIndex = static_cast<std::uint8_t>(in.index);
    // The array starts zeroed and at most size-1 bytes are copied, so the name stays terminated; a
    // longer name is cut short.
    std::strncpy(out.name, in.name, sizeof out.name - 1);
  }
  program->attributeCount_ = parsed->attribute_count;
  for (int i = 0; i < parsed->uniform_count; ++i) {
    const MOJOSHADER_uniform& uniform = parsed->uniforms[i];
    if (uniform.type != MOJOSHADER_UNIFORM_FLOAT) continue;
    // Each array element is its own register: a float array of 4 at index 10 adds 10, 11, 12 and
    // 13. Integer and boolean uniforms add none.
    int count = uniform.array_count > 0 ? uniform.array_count : 1;
    for (int r = 0; r < count && program->registerCount_ < kMaxConstants; ++r)
      program->registers_[program->registerCount_++] = static_cast<std::uint16_t>(uniform.index + r);
  }

  std::string glsl(parsed->output, parsed->output_len);
  // Only the first "void main()" is renamed, so the appended wrapper holds the one main. Its depth
  // remap sends z = 0 to -w and z = w to w.
  size_t mainAt = glsl.find("void main()");
  if (mainAt == std::string::npos) {
    if (error) *error = "translated shader has no main";
    delete program;
    return nullptr;
  }
  glsl.replace(mainAt, std::strlen("void main()"), "void vq_translated_main()");
  glsl += kWrapper;
  program->glsl_ = glsl;

  device.MakeCurrent();
  program->shader_ = CompileShader(GL_VERTEX_SHADER, glsl, error);
  if (!program->shader_) {
    delete program;
    return nullptr;
  }
  program->serial_ = nextProgramSerial++;
  return program;
}

VertexProgram::~VertexProgram() {
  // A program deleted by a failing Create still has shader 0, so it returns here without touching
  // the device.
  if (!shader_) return;
  device_.MakeCurrent();
  device_.ForgetVertexProgram(serial_);
  glDeleteShader(shader_);
}

}  // namespace gl
