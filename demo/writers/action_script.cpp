/*
 * Turns action-script text into signed 16-bit words, using the later edition's opcode table kNames
 * or any table passed to AssembleScript. AssembleScript cuts the text into statements at '\n' or
 * ';' and drops everything from '#'. Tokens splits each statement, and Value turns every operand
 * into a 16-bit number, either a literal or a symbol. The first token is then looked up as an
 * opcode row, which gives the number to write, checks the operand count and adds the end marker
 * for statements of varying length. The first error stops assembly, and the result keeps only the
 * message.
 */
#include "demo/writers/action_script.h"

#include <cstdlib>

namespace writers {

namespace {

// Every opcode of the action scripts with its operand words.
constexpr ScriptOpcodeName kNames[] = {
    // flow
    {"SetActionNumber", 0, 1}, {"GoTo", 1, 1}, {"GoToNow", 2, 1}, {"GoToIfMissed", 3, 1},
    {"GoToOnLanding", 4, 1}, {"GoToIfDown", 5, 1}, {"GoToNowIfHit", 6, 1}, {"GoToIfAttacksDone", 7, 1},
    {"GoToNowIfNear", 8, 2}, {"GoToIfDamaged", 9, 1}, {"Mark", 10, 1}, {"Repeat", 11, 0}, {"Wait", 12, 1},
    {"Land", 13, 0}, {"Pause", 14, 1}, {"WaitFall", 15, 1}, {"LandOrRepeat", 16, 0}, {"FallOrRepeat", 17, 1},
    {"GoToIfSide", 18, 2},
    // state
    {"SetCancel", 20, 1}, {"SetActionFlags", 21, 1}, {"ClearInput", 22, 0}, {"ResetUsed", 23, 0},
    {"MarkUsed", 24, 1}, {"UnmarkUsed", 25, 1}, {"SetStance", 26, 1}, {"SetHitState", 27, 1}, {"StunStep", 28, 0},
    {"ClearStun", 29, 0},
    // body
    {"Step", 31, 3}, {"Rise", 32, 2}, {"Turn", 33, 4}, {"TurnToOpponent", 35, 1}, {"StandAtOpponent", 36, 3},
    {"RiseCapped", 37, 2}, {"FollowOpponent", 38, 3}, {"Gravity", 39, 1}, {"Motion", 41, 3}, {"Freeze", 42, 0},
    {"Unfreeze", 43, 0}, {"WeaponAlpha", 45, 2}, {"BodyAlpha", 46, 1}, {"PowerMotion", 47, 3},
    {"ScaleVelocity", 48, 1}, {"StepFromOpponent", 49, 3}, {"SetChain", 50, 1}, {"SetCounter", 51, 2},
    {"AddCounter", 52, 2}, {"AddColour", 54, 1}, {"ClearColour", 55, 0}, {"SetLaunch", 56, 1},
    {"SetEvade", 57, 1}, {"SetFinish", 58, 1},
    // camera, sound, light
    {"CameraFollow", 60, 1}, {"CameraFollowIfHit", 61, 1}, {"CameraMove", 62, 7}, {"CameraAround", 63, 7},
    {"CameraAroundRandom", 64, 7}, {"CameraAroundSide", 65, 7}, {"Shake", 66, 2}, {"CameraTurn", 67, 2},
    {"CameraTurnRise", 68, 4}, {"CameraHome", 69, 0}, {"Sound", 70, 1}, {"Voice", 75, 3},
    {"AddMotionFactor", 79, 1}, {"SparksAtHands", 80, 1}, {"SparksAtCentre", 81, 1}, {"Extra2", 82, 3},
    {"Extra3", 83, 4}, {"Extra4", 84, 5}, {"Extra5", 85, 6}, {"PowerColour", 86, 3}, {"ClearJumpsUsed", 88, 0},
    {"Lock", 90, 1}, {"GainSpirit", 91, 1}, {"SetGaugeGain", 92, 1}, {"PowerUp", 93, 3}, {"SlowOpponent", 94, 1},
    {"ClearDamageTaken", 95, 0}, {"Light", 96, 7}, {"LightFade", 97, 0}, {"Nothing", 99, 0},
    {"DeleteAttacks", 100, 0}, {"ClearAttackKey", 101, 0}, {"SetOpenness", 103, 1},
    // attacks
    {"AttackAtPoint", 110, 12}, {"AttackAt", 120, 14}, {"AttackVector", 160, 3}, {"AttackDuration", 161, 1},
    {"AttackValue", 162, 1}, {"AttackFlagsAll", 163, 1}, {"AttackMaxHits", 164, 1}, {"AttackTarget", 165, 0},
    {"FirstHitSlowdownVariant0", 171, 1}, {"FirstHitSlowdownVariant1", 172, 1}, {"AddFirstHitSlowdown", 175, 1},
    {"AttackSlowdown", 176, 1}, {"ChipDamage", 180, 1}, {"CounterValue", 181, 1}, {"GuardDamage", 184, 1},
    {"KnockBack", 185, 4}, {"ReHitInterval", 186, 1}, {"Damage", 187, 1}, {"Levels", 188, 3},
    {"HitEffectSound", 189, 2}, {"TriggerAll", 191, 1}, {"TriggerCounter", 192, 1}, {"ScreenShake", 193, 1},
    // blocks
    {"IfVariant0", 194, 0}, {"IfVariant1", 195, 0}, {"IfCounterDone", 197, 1}, {"IfCounterRunning", 198, 1},
    {"EndBlock", 199, 0},
    // gauges
    {"FieldEffects", 201, 1}, {"AddHeat", 230, 1}, {"HeatBurst", 231, 0}, {"GoToIfOpen", 250, 1},
    {"GoToIfOpenOrRecovering", 251, 1}, {"SpendPower2000", 260, 0}, {"SpendPower4000", 261, 0},
    {"SpendPowerFinish", 262, 0}, {"SpendPower6000", 263, 0}, {"SpendPower12000", 264, 0},
    {"SpendPower4000Quiet", 266, 0}, {"ScaleVelocityIfFriction", 267, 1}, {"SetFrictionScale", 268, 1},
    {"SpendPower4000Quiet2", 269, 0}, {"SpendPower4000Shown", 270, 0}, {"SlowOpponentBy", 271, 1},
    {"SetVariable", 274, 1}, {"AddVariable", 275, 1}, {"IfVariable", 276, 1}, {"SetPermission1", 280, 1},
    {"SetPermission2", 281, 1}, {"Stop", 290, 0}, {"RiseIfLaunched", 291, 2},
    // effects
    {"Effect", 300, 7}, {"EffectColour", 301, 13}, {"EffectAtPoint", 310, 5}, {"EffectAtPointColour", 311, 11},
    {"Trail", 320, 9}, {"SystemEffect", 400, 7}, {"SystemEffectAtPoint", 410, 5},
    {"SystemEffectAtPointColour", 411, 8}, {"BackEffect", 500, 4}, {"BackEffectColour", 501, 8},
    {"BackEffectAt", 502, 11}, {"BackEffectAtPoint", 511, 9}, {"Nothing2", 9998, 0},
    // statements of varying length
    {"AttackWords", 140, -1, 99}, {"EndMark", 9999, 0},
};

// Commas count as separators, so "Step 1, 2, 3" and "Step 1 2 3" give the same tokens, and '\r' is
// skipped so CRLF text works; '\n' and ';' never get here because statements are split on them
// first.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

// Returns views into the statement, so the tokens live only as long as the text given to
// AssembleScript; an empty or all-separator statement yields no tokens.
std::vector<std::string_view> Tokens(std::string_view statement) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < statement.size()) {
    while (i < statement.size() && IsSpace(statement[i])) ++i;
    std::size_t j = i;
    while (j < statement.size() && !IsSpace(statement[j])) ++j;
    // Separators at the end of the statement leave j equal to i, so no empty token is added.
    if (j > i) out.push_back(statement.substr(i, j - i));
    i = j;
  }
  return out;
}

// An integer operand or a symbol; false when it is neither or not 16-bit.
bool Value(std::string_view token, const std::map<std::string, int>& symbols, int* out) {
  // strtol needs a terminated string, which a string_view does not give.
  const std::string text(token);
  char* end = nullptr;
  // Base 0 takes decimal, "0x" hex and leading-zero octal: "0x10" gives 16 and "010" gives 8.
  const long v = std::strtol(text.c_str(), &end, 0);
  // The whole token must be consumed; a token such as "12abc" fails here and is then looked up as
  // a symbol instead.
  if (!text.empty() && end != nullptr && *end == '\0') {
    // The range accepts both the signed and the unsigned 16-bit spelling, so 40000 is allowed and
    // is later written as the word 0x9C40; an out-of-range result from strtol fails here too.
    if (v < -32768 || v > 65535) return false;
    *out = static_cast<int>(v);
    return true;
  }
  const auto it = symbols.find(text);
  if (it == symbols.end()) return false;
  *out = it->second;
  // Symbol values must also fit 16 bits; the value still lands in *out when this returns false.
  return *out >= -32768 && *out <= 65535;
}

bool StartsNumber(std::string_view t) {
  // A lone "-" is not a number, so it is read as an opcode name; "-5" starts a raw line.
  return !t.empty() && ((t[0] >= '0' && t[0] <= '9') || (t[0] == '-' && t.size() > 1));
}

}  // namespace

// Linear search where the first matching row wins; *operands is written only on a match and is -1
// for rows of varying length.
int ScriptOpcodeByName(std::span<const ScriptOpcodeName> names, std::string_view name, int* operands) {
  for (const ScriptOpcodeName& n : names) {
    if (name == n.name) {
      if (operands) *operands = n.operands;
      return n.number;
    }
  }
  return -1;
}

int ActionOpcodeByName(std::string_view name, int* operands) { return ScriptOpcodeByName(kNames, name, operands); }

ActionScript AssembleActionScript(std::string_view text, const std::map<std::string, int>& symbols) {
  return AssembleScript(text, kNames, symbols);
}

ActionScript AssembleScript(std::string_view text, std::span<const ScriptOpcodeName> names,
                            const std::map<std::string, int>& symbols) {
  ActionScript out;
  // Counts only newlines, so statements joined by ';' on one line report the same line number.
  int line = 1;
  std::size_t start = 0;
  // The `<=` lets the text after the last separator be read too; when the text ends in a separator
  // that last statement is empty and adds nothing, and empty text assembles to no words with no
  // error.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\n;", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view statement = text.substr(start, end - start);
    // The split on ';' happens first, so text after a ';' inside a comment is read as a new
    // statement.
    if (const std::size_t hash = statement.find('#'); hash != std::string_view::npos)
      statement = statement.substr(0, hash);
    const std::vector<std::string_view> tokens = Tokens(statement);
    // On failure the words are cleared, so a result with an error never carries partial output.
    auto fail = [&](const std::string& why) {
      out.error = "line " + std::to_string(line) + ": " + why;
      out.words.clear();
      return out;
    };
    if (!tokens.empty()) {
      std::vector<int> values;
      // On a raw line every token, the first one included, is a value written as it is, with no
      // opcode lookup; symbols work there too.
      const bool raw = StartsNumber(tokens[0]);
      // Operands are converted before the opcode is looked up, so a bad operand is reported even
      // when the opcode name is also unknown.
      for (std::size_t i = raw ? 0 : 1; i < tokens.size(); ++i) {
        int v = 0;
        if (!Value(tokens[i], symbols, &v)) return fail("not a 16-bit value: " + std::string(tokens[i]));
        values.push_back(v);
      }
      if (!raw) {
        const ScriptOpcodeName* row = nullptr;
        for (const ScriptOpcodeName& n : names) {
          if (tokens[0] == n.name) {
            row = &n;
            break;
          }
        }
        if (row == nullptr) return fail("unknown opcode " + std::string(tokens[0]));
        // A fixed-count row must get exactly its operands, while a row with -1 takes any count,
        // zero included.
        if (row->operands >= 0 && static_cast<int>(values.size()) != row->operands)
          return fail(std::string(tokens[0]) + " takes " + std::to_string(row->operands) + " operands");
        out.words.push_back(static_cast<std::int16_t>(row->number));
        // "AttackWords 5 6" becomes 140, 5, 6, 99; any operand equal to 99 fails instead.
        if (row->operands < 0 && row->terminator >= 0) {
          for (int v : values) {
            if (v == row->terminator)
              return fail(std::string(tokens[0]) + " cannot hold the end marker " + std::to_string(v));
          }
          values.push_back(row->terminator);
        }
      }
      // Going through uint16 keeps the bit pattern: 65535 becomes -1, and -1 stays -1.
      for (int v : values) out.words.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    }
    if (end < text.size() && text[end] == '\n') ++line;
    // After the last statement end equals text.size(), so start goes past it and the loop ends.
    start = end + 1;
  }
  return out;
}

}  // namespace writers
