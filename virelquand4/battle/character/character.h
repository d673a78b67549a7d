#pragma once
// The fighter ("キャラクタークラス"): a skinned mesh with weapons hung on its
// bones, named body points (some of them spheres that can be hit), the motion,
// command, script and computer-play tables of its data file, and the state its
// action script, its movement, the hurt judgement and the battle read and
// change every logic step. The battle reaches the other player's objects only
// through the battle context (the game system manager).
//
// A character created with CreateHeadless has no window: its skeleton, spring
// bone, skinning and body points run on the CPU, and it draws nothing. Tests
// and the headless battle runner step fighters that way.
//
// The state is public: the action-script opcodes, the hurt judgement, the
// battle and the status display all read and set it, as its fields.
#include <memory>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_math.h"
#include "virelquand4/battle/character/action_stream.h"
#include "virelquand4/battle/character/character_data.h"
#include "common/replay/round_stats.h"
#include "virelquand4/effect/core/manage_effect.h"
#include "virelquand4/engine/draw/d3d_square.h"
#include "common/input/input_ring.h"
#include "virelquand4/engine/mesh/d3d_model.h"
#include "virelquand4/engine/mesh/d3d_skin_model.h"
#include "virelquand4/game/system/manage_system.h"

namespace vq4 {

class CManageD3D;

// One named body point.
struct CharacterPoint {
  std::string name;
  int bone = 0;                        // in the skinned mesh
  D3DXVECTOR3 world{0.0f, 0.0f, 0.0f};  // recomputed every step from the bone
  float radius = 0.0f;
  int kind = 0;  // display kind (CharacterPointData)
  int hit = 0;   // set by the hurt judgement on the point an attack hit
  std::unique_ptr<CD3DSquare> plane;  // the hurt-range display; null for kind 0 and headless
};

// One weapon hung on a point's bone.
struct CharacterWeapon {
  std::string file;  // "obj/" and the name
  std::unique_ptr<CD3DModelObj> mesh;
  D3DXMATRIX local;  // from the three angles of the data file
  D3DXMATRIX world;
  int point = 0;
  float alpha = 0.0f;
  float baseAlpha = 0.0f;
  float alphaSpeed = 0.0f;
};

class CCharacter {
 public:
  static constexpr int kActionCount = kCharacterActions;
  static constexpr int kScriptCounters = 5;
  // A data file needs points 0 to 2 (the ones throws reach) and motion 13
  // (the pose every hit reaction starts from).
  static constexpr int kThrowPoints = 3;
  static constexpr int kReactionMotion = 13;
  // The fourteen step timers, counted down every step by the movement step.
  enum StepTimer {
    kTimerRegenerationBlock,
    kTimerCounterHit,
    kTimerAirGuardFailure,
    kTimerGuardBreak,
    kTimerPowerSpend1,  // to kTimerPowerSpend1 + 5 for the six power spends
    kTimerStatus = kTimerPowerSpend1 + 6,  // read by the status display only
    kTimerSpiritLoss,
    kTimerPowerLoss,
    kTimerPowerLevel,
    kStepTimerCount
  };

  CCharacter();
  virtual ~CCharacter();
  CCharacter(const CCharacter&) = delete;
  CCharacter& operator=(const CCharacter&) = delete;

  // What character subclasses add; the defaults do nothing.
  virtual HRESULT CreateExtra();
  virtual HRESULT ReleaseExtra();
  virtual HRESULT UpdateExtra();
  // 1 when a command with these flags may start.
  virtual int CheckCondition(DWORD flagsA, DWORD flagsB);
  virtual HRESULT SetExtraValue(int index, float a, float b, float c, float d, float e);
  virtual HRESULT DrawGauge();
  virtual HRESULT DrawGaugeFrame();

  // Loads the data file of descriptor->character, the mesh, weapons, points
  // and trails, and starts action 1 in motion "stand". E_POINTER for a null
  // environment, context or descriptor; E_FAIL for any other failure.
  HRESULT Create(CManageD3D* environment, int player, const SideSelection* descriptor, int controlType,
                 CManageSystem* context);
  // The same without a window: no textures, hurt-range planes or trail
  // effects, and the drawing operations draw nothing.
  HRESULT CreateHeadless(int player, const SideSelection* descriptor, int controlType, CManageSystem* context);

  HRESULT LoadData();
  HRESULT CreateWeapon(int index, const char* name, int point, const float* rotation, float alpha);
  // Changes the skinned mesh's animation; E_FAIL (logged) when it cannot.
  HRESULT SetMotion(const char* name, DWORD blend, int loop);
  // The index of the first motion of that name, 0 when none has it.
  int FindMotion(const char* name) const;
  // Starts an action's script (see the refusals in the source); 0 also when refused.
  HRESULT SetAction(int action, int restoreSpeed);
  HRESULT ResetAction();
  HRESULT SetPosition(const D3DXVECTOR3* position);
  HRESULT SetRotation(const D3DXVECTOR3* rotation);
  HRESULT TurnToward(const D3DXVECTOR3* target, float maximum);

  HRESULT AddSlowdown(float amount, float cap);
  HRESULT AddSpirit(float amount);
  HRESULT AddPower(float amount);
  HRESULT AddMotionFactor(float amount);
  HRESULT AddHeat(float amount);
  // Recomputes the body tint from the colour state bits.
  HRESULT RefreshColour(DWORD state);
  HRESULT EmitSparks();
  HRESULT EndRound(int won);
  HRESULT StartRoundTransition();
  HRESULT Refill();
  HRESULT PlayWinVoice();

  // One step of action reservations: the per-step bookkeeping, then the
  // script until an opcode ends the step. E_FAIL when a called step fails.
  HRESULT ProcessAction(CManageSystem* context, CCharacter* opponent);

  // Every point's world position from its bone's matrix.
  void UpdatePoints();

  // Battle step 5, hurt judgement: the opponent's attacks against this
  // character's hurt spheres, with guards, damage and the reaction script.
  // Battle step 6, hit processing: the outcome of this character's own
  // attacks, its hit stop and gauge gains. E_FAIL when an effect, sound,
  // voice, colour or hold fails (the battle logs its own line).
  HRESULT JudgeHurt(CManageSystem* context, CCharacter* opponent);
  HRESULT ProcessHit(CManageSystem* context, CCharacter* opponent);

  // ---- movement, command input and computer play ----
  // The step's input word (relative to the facing: 0x1 forward, 0x4 back)
  // enters the history; unless historyOnly, the first command it completes
  // starts. 0 or E_FAIL.
  HRESULT ProcessInput(int word, int historyOnly);
  // 1 when the command may start from the current action with these flags.
  int IsCommandAvailable(DWORD flagsA, DWORD flagsB, const CharacterCommand* command);
  // 1 when the character meets every requirement the flag bits set.
  int CheckCommandFlags(DWORD flagsA, DWORD flagsB) const;
  // Starts the command's action (not 0); a command of availability code 4
  // first costs 1200 spirit with effect 137. 0 or E_FAIL.
  HRESULT StartCommand(const CharacterCommand* command);
  // The computer's choice from the computer-play table (random-table draws).
  HRESULT ChooseComputerAction(CCharacter* opponent, int disabled);
  // 1 when the character lies ready for a recovery (and now says so).
  int MarkRecoveryReady();
  // Training's automatic recovery.
  HRESULT CheckRecovery();
  // The body's step: timers, gravity, friction, turning and moving, the skinned mesh.
  HRESULT Update();
  // Bones, points, hurt spheres and weapons follow the body; trails step.
  HRESULT AdjustCoordinates();

  HRESULT Draw();
  HRESULT DrawHurtRange();
  HRESULT DrawTrail();

  bool IsHeadless() const { return headless; }
  CD3DSkinModel* GetSkinModel() const { return skin.get(); }
  CManageEffect* GetTrailEffects() const { return trailEffects.get(); }
  // The point an opcode names: 100 and 101 the feet points, an index below
  // the point count that point, anything else point 1.
  CharacterPoint& PointFor(int p);
  // The player's own effect and attack managers in the context (null when absent).
  CManageEffect* OwnEffects() const;
  CManageAttack* OwnAttacks() const;
  CManageEffect* SystemEffects() const;
  CManageEffect* BackgroundEffects() const;

  // ---- links ----
  CManageD3D* environment = nullptr;
  CManageSystem* context = nullptr;
  int reflectionTexture = 0;  // "obj/tex_sys58.bmt", the mesh's second-stage texture

  // ---- player ----
  int playerIndex = 0;
  SideSelection descriptor{};  // index, controller, character, variant, colour, spare
  // The round statistics; their combo figures are those the records and the
  // battle's result take (the action state below keeps its own combo count
  // and damage for the running combo).
  RoundStats stats{};
  int controlType = 0;  // 0 player input, 1 computer play

  // ---- from the data file ----
  float bodyRadius = 0.0f;
  float fileMaxVitality = 0.0f;
  float damageMultipliers[4] = {0, 0, 0, 0};
  DWORD headerWord7 = 0;
  int springPoint = 0;  // the point whose bone sways; 0 or less: none
  SpringBoneParams spring{};
  std::vector<CharacterWeapon> weapons;

  // ---- movement ----
  float friction = 150.0f;
  float gravity = -200.0f;
  int gravityFlag = 1;
  D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 velocity{0.0f, 0.0f, 0.0f};  // units per second, own frame: x sideways, y up, z forward
  D3DXVECTOR3 savedVelocity{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 acceleration{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 rotation{0.0f, 0.0f, 0.0f};  // degrees; y is the facing
  D3DXVECTOR3 savedRotation{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 angularVelocity{0.0f, 0.0f, 0.0f};  // degrees per step
  int velocityTimer = 0;
  int rotationTimer = 0;
  int followTimer = 0;
  int followPoint = 0;
  const D3DXVECTOR3* followed = nullptr;  // a point of the opponent, or null
  int positionChanged = 0;
  int rotationChanged = 0;
  int screenSide = 1;  // 1 while facing right on the screen (set by the battle)
  int cameraFollow = 0;
  int updateEnabled = 1;

  int showHurtRange = 0;

  // ---- points and motions ----
  int sparkPoint1 = 0;
  int sparkPoint2 = 0;
  int point100 = 0;
  int point101 = 0;  // the feet
  int centrePoint = 0;
  std::vector<CharacterPoint> points;
  std::vector<CharacterMotion> motions;
  int currentMotion = 1;

  // ---- scripts ----
  CActionStream stream;
  std::vector<std::vector<WORD>> scripts;

  // ---- action state ----
  int used[kActionCount] = {};  // used-action flags
  int attackKey = 0;
  int attackResult = 0;  // 0 not connected, 1 blocked, 2 hit
  int trailKey = 0;
  CInputRing inputs;
  std::vector<CharacterCommand> commands;
  int cancelState = 0;
  int inputWord = 0;  // this step's, after the training overrides
  int previousInputWord = 0;
  int opponentIndex = 0;
  int currentAction = 1;
  int stepCounter = 0;
  int maxVitality = 10000;
  int vitality = 10000;
  int damageTaken = 0;
  int comboCount = 0;
  int comboDamage = 0;
  int comboDamage2 = 0;  // after the damage multipliers
  float guard = 10000.0f;
  float spirit = 0.0f;
  float spiritCap = 8000.0f;
  float power = 5000.0f;
  float powerCap = 10000.0f;
  float slowdown = 1.0f;
  float motionSpeed = 1.0f;
  float slowdownCopy = 1.0f;
  float damageMultiplier = 1.0f;
  float attackSlowdown = 1.0f;
  float motionFactor = 1.0f;
  float motionFactorCopy = 1.0f;
  int stepResult = 0;
  DWORD actionFlags = 0;
  int stance = 3;
  int hitState = 0;
  int stunCounter = 0;
  int frictionScale = 0;
  int chain = 0;
  int counterLevel = 0;
  int lockCounter = 0;
  int waitCounter = 0;
  int prePauseDelay = 0;
  int pauseCounter = 0;
  int recovery1 = 0;
  int recovery2 = 0;
  int evadeCounter = 0;
  int openness = 10000;
  int permission1 = 0;
  int permission2 = 0;
  int powerUpMode = 0;
  int powerUpCount = 0;
  int powerUpTimer = 0;
  int fullDamage = 0;
  int justGuard = 0;
  int throwLink[2] = {-1, -1};
  int recoveryReady = 0;
  int followUpMark[2] = {0, 0};
  int heavyLanding = 0;
  float heat = 2500.0f;
  int heatEffectTimer = 0;
  int gaugeGain = 0;
  int launch = 0;
  int finish = 0;
  int finishLock = 0;
  int powerGainEnabled = 0;
  int scriptCounter[kScriptCounters] = {};
  int regeneration = 0;
  int ruleMode = 0;
  int powerBonus = 0;
  int counterSetting = 0;
  int guardSetting = 0;
  int standSetting = 0;
  int forcedDown = 0;
  int forcedUp = 0;
  int recoveryChoice = 0;
  float bodyAlpha = 1.0f;
  float bodyAlphaSpeed = 0.0f;
  DWORD colourState = 0;
  int tinted = 0;
  float reflectionColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // the mesh's second-stage colour
  float powerUpColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int lightCounter = 0;
  D3DXVECTOR3 lightPosition{0.0f, 0.0f, 0.0f};
  float lightColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int sparkCounter1 = 0;
  int sparkCounter2 = 0;
  int scriptVariable = 0;
  int stepTimers[kStepTimerCount] = {};
  float lastSpiritLoss = 0.0f;
  float powerLost = 0.0f;
  int voiceCooldown = 0;
  int computerLevel = 1;
  std::vector<ComputerPlayEntry> computerPlay;

  // Where the light's effect is placed (kept here: effects may hold the pointers).
  D3DXVECTOR3 lightMidpoint{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 lightVector{0.0f, 0.0f, 0.0f};
  // Where the last hit or guard landed, for its sparks.
  D3DXVECTOR3 impactPoint{0.0f, 0.0f, 0.0f};

  // Where the script last placed an attack or an effect at an offset, and the
  // colour and second vector it gave an effect: attacks and effects may keep
  // these pointers, so they live as long as the character.
  D3DXVECTOR3 attackPlace{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 effectPlace{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 effectSecond{0.0f, 0.0f, 0.0f};
  float effectColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  HRESULT CreateWith(CManageD3D* environment, int player, const SideSelection* descriptor, int controlType,
                     CManageSystem* context);
  HRESULT FindBones();
  // The per-step bookkeeping before the script; *ended = 1 when the step ends there.
  HRESULT RunStepPhase(CCharacter* opponent, int* ended);
  HRESULT RunScript(CManageSystem* context, CCharacter* opponent);
  // Sets the mesh colour (r, g, b, a).
  void SetMeshColour(float r, float g, float b, float a);

  bool headless = false;
  std::unique_ptr<CD3DSkinModel> skin;
  std::unique_ptr<CManageEffect> trailEffects;
};

}  // namespace vq4
