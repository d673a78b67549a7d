#pragma once
// The fighter of this edition ("キャラクタークラス"): a bone mesh whose bones are
// its points, weapons on those bones, hurt ranges, the motion, command, script
// and computer tables of its data file, and the state its action scripts,
// command input, computer control, hurt judgement, hit processing, update
// and the battle read and change every frame.
//
// A character made with CreateHeadless has no window: no shadow plane or
// hurt-range billboard, its mesh without textures or buffers, its points
// taken from the bone mesh's CPU-side bones. Tests and headless battles step
// fighters that way.
//
// The state is public: the opcodes, the hurt judgement, the battle and the
// status display all read and set it as its fields.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/input/input_ring.h"
#include "common/replay/round_stats.h"
#include "platform/d3dx/d3dx_math.h"
#include "virelquand/battle/character/action_stream.h"
#include "virelquand/battle/character/character_data.h"
#include "virelquand/engine/mesh/d3d_bone_model.h"
#include "virelquand/engine/mesh/d3d_model.h"

namespace vq3 {

class CD3DSquare;
class CManageCamera;
class CManageD3D;
class CManageEffect;
class CManageGameSystem;
// The character passes their pointers on and reaches them through
// battle_links.h (and the attack opcodes).
class CManageAttack;
class CManageField;

struct CharacterWeapon {
  std::string path;  // "obj/" and the name
  std::unique_ptr<CD3DModel> mesh;
  int bone = 0;
  float alpha = 0.0f;
  float secondAlpha = 0.0f;  // opcode 242; the reaction scripts fade towards it
  float alphaSpeed = 0.0f;   // per frame
};

struct HurtRange {
  int bone = 0;
  D3DXVECTOR3* point = nullptr;  // the bone's entry of the point table
  float radius = 0.0f;
  int kind = 0;  // 0 and 1 by the hurt mask's bits; others always active (but never at mask 0)
  int hit = 0;   // set by the hurt judgement, shown by the hurt-range display
};

// A countdown with the amount it shows.
struct SpendDisplay {
  float amount = 0.0f;
  int frames = 0;
};

class CCharacter {
 public:
  static constexpr int kActionCount = kCharacterActions;
  static constexpr int kVariables = 5;
  // The seven spend displays, in the order of their opcodes 263, 264, 262,
  // 261, 260, 265 and 270.
  enum Spend { kSpend263, kSpend264, kSpend262, kSpend261, kSpend260, kSpend265, kSpend270, kSpendCount };
  // Every hit reaction starts from motion 13's pose; point 1 is the body point.
  static constexpr int kReactionMotion = 13;
  static constexpr int kBodyPoint = 1;
  // Fields whose values the Parts name.
  static constexpr int kIdle = 10000;          // attack-idle timer at rest
  static constexpr int kGuardFull = 10000;     // guard value
  static constexpr float kFrictionScale = 150.0f;
  static constexpr float kGravity = -200.0f;

  CCharacter();
  virtual ~CCharacter();
  CCharacter(const CCharacter&) = delete;
  CCharacter& operator=(const CCharacter&) = delete;

  // ---- what the character classes add (the defaults do nothing) ----
  virtual HRESULT CreateExtra();
  virtual HRESULT ReleaseExtra();
  virtual HRESULT UpdateExtra(CCharacter* opponent, CManageAttack* attacks, CManageEffect* effects,
                              CManageEffect* systemEffects);
  // 1 when a command's character-specific conditions hold.
  virtual int CheckCondition(DWORD flags);
  virtual HRESULT DrawExtra();
  virtual HRESULT DrawGauge();
  virtual HRESULT DrawGaugeFrame();
  // Opcodes 82 to 85.
  virtual HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e);

  // ---- creation ----
  // E_POINTER for a null environment, E_INVALIDARG for a control mode of 3 or
  // more, E_FAIL for any other failure (logged where it arises).
  HRESULT Create(CManageD3D* environment, int characterNumber, int side, int controlMode, int variant, int colour,
                 int startFlag);
  // The same without a window (no planes, no textures, nothing drawn).
  HRESULT CreateHeadless(int characterNumber, int side, int controlMode, int variant, int colour, int startFlag);
  HRESULT LoadData();
  HRESULT CreateWeapon(int index, const char* name, int bone, float alpha);

  // ---- the shared small operations ----
  // Enters an action (the refusals are in the source); 0 also when refused.
  HRESULT ChangeAction(int action, CManageCamera* camera, CManageEffect* effects, CManageEffect* screenEffects,
                       CManageGameSystem* gameSystem, const void* unused, int scaleReset);
  HRESULT ResetScript();
  // 1 when there is no mesh.
  HRESULT SetColor(const float* rgba);
  HRESULT SetExpression(int n);
  HRESULT SetPosition(const D3DXVECTOR3* position);
  HRESULT TurnToward(const D3DXVECTOR3* point, float limit);
  HRESULT AddGauge(int n);
  HRESULT AddGaugeP(float v);
  HRESULT AddComboScale(float v, float limit);
  HRESULT AddGaugeScale(float v);
  // The index of the motion of that name (exact), 0 when none has it.
  int FindMotion(const char* name) const;
  int CheckStandby();
  HRESULT EndRound(int won);
  HRESULT StartNextRound();
  HRESULT RefillForRound();
  HRESULT PlayDefeatVoice(CManageGameSystem* gameSystem);

  // ---- the frame step and the script (character_step.cpp) ----
  HRESULT ProcessAction(CManageGameSystem* gameSystem, CCharacter* opponent, CManageAttack* attacks,
                        CManageEffect* effects, CManageEffect* backgroundEffects, CManageEffect* systemEffects,
                        CManageCamera* camera, CManageCamera* fixedCamera, CManageField** field);

  // ---- the body's step, its followers and its drawing (character_update.cpp, character_draw.cpp) ----
  // Display countdowns, the motion, gravity, ground friction, turning,
  // moving or following a point, and point 1; 0. The argument is not read.
  HRESULT Update(int stepMilliseconds);
  // The point table, the shadow, the mesh's transform and the weapons follow
  // the body; 0.
  HRESULT AdjustCoordinates();
  // The body and the weapons, then DrawExtra's result; E_FAIL (silent log)
  // when a render fails. Nothing is drawn without a window.
  HRESULT Draw(int pass);
  // The mesh's own shadow with option bit 0, else the shadow plane; 1 when
  // there is no plane to draw.
  HRESULT DrawShadow();
  // The hurt ranges as coloured billboards while the display is on; 1
  // without a billboard.
  HRESULT DrawHurtRange();
  // The colour the hurt-range display gives range i.
  void HurtRangeColour(std::size_t i, float* rgba) const;

  // ---- hurt judgement and hit processing (hurt/) ----
  // The opponent's active attacks against the hurt ranges: guard, parry,
  // armour, damage, gauges, voices, effects and sounds, the attacks told
  // their outcome and the reaction script written. E_FAIL when an effect,
  // sound or voice fails (what changed before stays).
  HRESULT JudgeHurt(CManageGameSystem* gameSystem, CCharacter* opponent, CManageAttack* attacks,
                    CManageAttack* opponentAttacks, CManageEffect* systemEffects, CManageEffect* backgroundEffects,
                    CManageCamera* camera);
  // The attacker's side of this frame's hits: the hit result, the turn, the
  // hit stop, gauge B, the attack's bonus, and the holds of both fighters'
  // current attacks and of this fighter's effects while the stop runs.
  // E_FAIL when a hold fails.
  HRESULT ProcessHit(CCharacter* opponent, CManageAttack* attacks, CManageAttack* opponentAttacks,
                     CManageEffect* effects);

  // ---- command input and computer control (character_input.cpp, computer_play.cpp) ----
  HRESULT TakeInput(int word, int skip, CManageCamera* fixedCamera, CManageEffect* systemEffects,
                    CManageEffect* backgroundEffects, CManageGameSystem* gameSystem, CCharacter* opponent);
  HRESULT ThinkCpu(CCharacter* opponent, int skip, CManageCamera* fixedCamera, CManageEffect* systemEffects,
                   CManageEffect* backgroundEffects, CManageGameSystem* gameSystem);
  HRESULT PreStep(CManageCamera* fixedCamera);
  int CheckCommandFlags(DWORD flags) const;
  int CanUseCommand(DWORD flags, const CommandRecord& command);

  // ---- points ----
  // Point k = position + bone k's current position (its joint) turned by the
  // rotation, for every point (bone 0's for a point beyond the bones).
  void UpdatePoints();
  // Point 1 alone, as the update refreshes it for the spacing that follows.
  void UpdateBodyPoint();
  // The point an operand names: grab point A for 100, B for 101, point q for
  // q below the count, else point 1.
  D3DXVECTOR3* PointFor(int q);
  // 0 when maximum life is 0 or less, else life / maximum.
  float LifeRatio() const;

  bool IsHeadless() const { return headless; }

  // ---- links ----
  CManageD3D* environment = nullptr;
  int characterNumber = 0;
  std::unique_ptr<CD3DBoneModel> mesh;
  std::unique_ptr<CD3DSquare> shadow;     // "obj/tex_sys10.bmt"
  std::unique_ptr<CD3DSquare> billboard;  // the hurt-range display

  // ---- header values of the data file ----
  float friction = 0.0f;
  DWORD storedWord = 0;
  float fileMaxLife = 0.0f;
  float bodyRadius = 0.0f;
  float damageFactors[4] = {0, 0, 0, 0};
  std::string meshPath;

  // ---- creation values ----
  int side = 0;
  int colour = 0;
  int variant = 0;
  int controlMode = 0;  // 0 player input, 1 computer control, 2 the script alone

  // ---- script state ----
  int action = 0;
  int commandAction = 0;  // entered by a command this frame
  int frameCounter = 0;
  int waitCounter = 0;
  unsigned slowCounter = 0;
  unsigned stopCounter = 0;
  DWORD hitReaction = 0;
  std::int32_t attributes = 0;
  int reserved1 = 0;
  int stagger = 0;
  int downState = 0;
  int superFreeze = 0;
  unsigned hitStopRequest = 0;
  int airActions = 0;
  int lastJuggleLevel = 0;
  int blockA = 0;            // blocks actions 43 to 45
  std::int16_t blockB = 0;   // the same, 16-bit
  int powerUpCount = 0;
  int powerUpTimer = 0;
  int thirdCountdown = 0;
  int thirdFlag = 0;
  DWORD statusFlags = 0;
  std::int16_t variables[kVariables] = {};
  int hitReactionEnable = 0;
  int guardRuleA = 0;
  int guardRuleB = 0;
  int gaugeRule1 = 1;
  int gaugeRule2 = 0;
  int gaugeGainEnable = 0;

  std::vector<CharacterWeapon> weapons;

  float alpha = 1.0f;
  float alphaSpeed = 0.0f;

  // ---- timers and windows ----
  int attackIdle = kIdle;
  int forcedHitState = 0;
  int cancelWindow9 = 0;
  int cancelWindow8 = 0;
  std::vector<HurtRange> hurtRanges;
  int showHurtRange = 0;
  int hurtMask = 3;
  int invulnerable = 0;

  // ---- input ----
  CInputRing inputs;
  std::vector<CommandRecord> commands;
  int commandMode = 0;
  int lastInput = 0;
  int previousInput = 0;  // kept by the hurt judgement after it ran

  // ---- scripts ----
  CActionStream stream;
  std::vector<std::vector<std::int16_t>> scripts;
  int used[kActionCount] = {};

  // ---- keys ----
  int key = 0;
  int hitResult = 0;  // 0 none yet, 1 blocked, 2 hit
  int framesSinceHit = 0;
  int computerLevel = 1;
  std::vector<ComputerRecord> computer;

  // ---- motion ----
  int gravitySwitch = 0;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 velocity{0, 0, 0};  // units per second, in the character's own frame
  D3DXVECTOR3 savedVelocity{0, 0, 0};
  D3DXVECTOR3 acceleration{0, 0, 0};
  D3DXVECTOR3 rotation{0, 0, 0};  // degrees; y is the facing
  D3DXVECTOR3 angularVelocity{0, 0, 0};
  float savedFacing = 0.0f;
  int moveTimer = 0;
  int rotationFrames = 0;
  float spare = 1.0f;
  int onGround = 0;
  int positionChanged = 0;
  int rotationChanged = 0;

  // ---- points ----
  std::vector<D3DXVECTOR3> points;  // one world position per bone
  int attackPointA = 0;
  int attackPointB = 0;
  int grabPointA = 0;
  int grabPointB = 0;
  int attachFrames = 0;
  int attachSelector = 0;
  const D3DXVECTOR3* followed = nullptr;

  // ---- drawing ----
  int tint = 0;  // the body drawn with the texture colour added
  int fixedCameraFlag = 0;
  int mirror = 1;
  int landingShake = 0;
  int darkening = 0;
  D3DXVECTOR3 darkeningVector{0, 0, 0};
  float darkeningColour[4] = {0, 0, 0, 0};
  float statusColour[4] = {0, 0, 0, 0};
  int screenFacing = 1;  // set by the battle each step

  int animate = 1;
  std::vector<MotionRecord> motions;
  int currentMotion = 0;
  float frictionScale = kFrictionScale;
  float gravity = kGravity;

  // ---- life and gauges ----
  int maxLife = 0;
  int life = 0;
  int gaugeBMax = 8000;
  int gaugeB = 0;
  int reserved2 = 0;
  int guardValue = kGuardFull;
  int comboHits = 0;
  int comboDamage = 0;
  int appliedComboDamage = 0;
  int damageReceived = 0;
  int regenPause = 0;
  int juggleDisplay = 0;
  int guardBreakDisplay = 0;
  int gaugeBlock = 0;
  int spendDisplay[kSpendCount] = {};
  int levelUpFlash = 0;
  SpendDisplay gaugeBSpend;
  SpendDisplay gaugePSpend;
  float gaugePSpent = 0.0f;  // every amount AddGaugeP took, summed
  float actionDamageScale = 1.0f;
  float comboScale = 1.0f;
  float comboScaleShown = 1.0f;
  float power = 1.0f;
  int flag182 = 0;
  float handicap = 1.0f;
  float gaugeScale = 1.0f;
  float gaugeScaleCopy = 1.0f;
  std::int16_t lastLevelCode = 0;

  RoundStats stats{};

  // What the hurt judgement's effects keep pointers to (they read them every
  // step): the direction towards the attacker, the turn of a knock's spark
  // and the orientation of a knock's streak.
  D3DXVECTOR3 hurtDirection{0, 0, 0};
  D3DXVECTOR3 hurtTurn{0, 0, 0};
  D3DXVECTOR3 knockStreak{0, 0, 0};

  // ---- battle settings ----
  int training = 0;
  int gaugeMode = 0;  // 1 to 4
  int gaugePBonus = 0;
  int fixedJuggle = 0;
  int autoLevel = 0;
  int guardMode = 0;
  int guardAll = 0;
  int forcedDown = 0;
  int forcedUp = 0;
  float gaugeP = 0.0f;
  float gaugePMax = 10000.0f;
  int gaugePPassive = 0;
  int powerUp = 0;  // power-up mode
  int autoAction = 0;
  int autoFollowUp = 0;
  int flag251 = 0;
  DWORD options = 0;  // bit 0: detailed shadows and decorative effects
  int voiceCooldown = 0;

  // Places that effects and attacks added by the script may keep pointers
  // to: they live as long as the character.
  D3DXVECTOR3 darkeningMidpoint{0, 0, 0};
  D3DXVECTOR3 darkeningAngles{0, 0, 0};
  D3DXVECTOR3 effectPlace{0, 0, 0};
  D3DXVECTOR3 effectVector{0, 0, 0};     // the extra vector of the effect opcodes
  float effectColour[4] = {0, 0, 0, 0};  // their colour
  D3DXVECTOR3 attackTarget{0, 0, 0};     // what opcode 169 aims the key's attacks at
  D3DXVECTOR3 attackAngles{0, 0, 0};     // the orientation opcode 159 gives them

 protected:
  HRESULT CreateWith(CManageD3D* environment, int characterNumber, int side, int controlMode, int variant,
                     int colour, int startFlag);
  // The texture number that selects the textures and voices.
  int TextureNumber() const;
  // Starts a chosen command's action: the gauge cost of cancel class 4, then
  // the change (character_input.cpp).
  HRESULT StartCommand(const CommandRecord& command, CManageCamera* fixedCamera, CManageEffect* systemEffects,
                       CManageEffect* backgroundEffects, CManageGameSystem* gameSystem, CCharacter* opponent);

  bool headless = false;
};

// The texture number of a character number (also its voices' base).
int CharacterTextureNumber(int characterNumber);
// The hit level of a level code: its last digit, at most 5; a negative code
// is level 0 (it never indexes a table below its start).
int HitLevel(int levelCode);

}  // namespace vq3
