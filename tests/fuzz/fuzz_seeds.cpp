// The seeds of every fuzz target, made with the format writers: a few whole,
// valid files of each format and their smallest forms, from which the fuzzer
// mutates. Text formats are written out here as the game's files hold them.
#include <functional>
#include <map>

#include "demo/writers/byte_io.h"
#include "demo/writers/character_writer.h"
#include "demo/writers/config_writer.h"
#include "demo/writers/dat1_writer.h"
#include "demo/writers/field_writer.h"
#include "demo/writers/mesh_writers.h"
#include "demo/writers/message_writer.h"
#include "demo/writers/record_writer.h"
#include "demo/writers/replay3_writer.h"
#include "demo/writers/replay_writer.h"
#include "demo/writers/sound_writers.h"
#include "demo/writers/staff_roll_writer.h"
#include "demo/writers/story_writers.h"
#include "demo/writers/texture_writers.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/lobby_input.h"
#include "tests/support/sample_models.h"

namespace fuzz {
namespace {

// Copies the characters byte for byte, with no terminator, so text formats reach the fuzzer as the
// files hold them.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// An empty archive, and one whose names differ in letter case and directory, including a
// zero-length file.
std::vector<Bytes> ArchiveSeeds() {
  return {writers::BuildDat1({}),
          writers::BuildDat1({{"dat/random.dat", writers::BuildRandomDat({1, 2, 3})},
                              {"DAT/System.dat", writers::BuildSystemDat({{1, 2}})},
                              {"empty", {}}})};
}

// Varied word counts reaching 65535, the magic spelled two other ways, and an extra argument to
// the writer.
std::vector<Bytes> RandomSeeds() {
  return {writers::BuildRandomDat({7}), writers::BuildRandomDat({1, 2, 3, 65535}, "RND_"),
          writers::BuildRandomDat({1, 2}, "rnd_", 5)};
}

// The default words, and a copy with three words moved off their defaults (one negative) under an
// uppercase magic.
std::vector<Bytes> ConfigSeeds() {
  writers::ConfigFileWords odd = writers::DefaultConfigFileWords();
  odd[2] = 1024;
  odd[5] = 45;
  odd[9] = -3;
  return {writers::ConfigFileBytes(writers::DefaultConfigFileWords()), writers::ConfigFileBytes(odd, "CFG_")};
}

// A record with its last stage set and one row word at the largest signed 32-bit value, beside the
// defaults.
std::vector<Bytes> RecordSeeds() {
  writers::RecordWords words = writers::DefaultRecordWords();
  words[writers::kRecordWordLastStage] = 7;
  words[writers::RecordRowWord(3, 0)] = 0x7FFFFFFF;
  return {writers::RecordFileBytes(writers::DefaultRecordWords()), writers::RecordFileBytes(words, "RCD_")};
}

// In the full seed every run list adds up to frameCount: 100+200, 300 and 150+150. The other seeds
// are an empty default and a copy under a different edition and magic.
std::vector<Bytes> ReplaySeeds() {
  writers::ReplayFileContent battle;
  battle.frameCount = 300;
  battle.inputRuns[0] = {{0, 100}, {0x11, 200}};
  battle.inputRuns[1] = {{0x200, 300}};
  battle.settingsRuns = {{5, 150}, {6, 150}};
  writers::ReplayFileContent empty;
  writers::ReplayFileContent other = battle;
  other.edition = 301;
  other.magic = {'R', 'E', 'P', '_'};
  return {writers::ReplayFileBytes(battle), writers::ReplayFileBytes(empty), writers::ReplayFileBytes(other)};
}

// The runs add up to frameCount as in ReplaySeeds. Variants: an all-default file, one with five
// bytes left after the content, and one with another edition and magic.
std::vector<Bytes> Replay3Seeds() {
  writers::EarlierReplayContent battle;
  battle.gameType = 3;
  battle.character = {12, 4};
  battle.strength = {0, 3};
  battle.frameCount = 300;
  battle.inputRuns[0] = {{0, 100}, {0x11, 200}};
  battle.inputRuns[1] = {{0x200, 300}};
  battle.settingsRuns = {{0x30001, 150}, {0xF2126, 150}};
  writers::EarlierReplayContent trailing = battle;
  trailing.trailing = {1, 2, 3, 4, 5};
  writers::EarlierReplayContent later = battle;
  later.edition = 3904;
  later.magic = {'R', 'E', 'P', '_'};
  return {writers::EarlierReplayFileBytes(battle), writers::EarlierReplayFileBytes(writers::EarlierReplayContent{}),
          writers::EarlierReplayFileBytes(trailing), writers::EarlierReplayFileBytes(later)};
}

// Three stages, with the walled stage repeated so rows 0 and 2 are equal, an empty file, and a
// lone bare stage under an uppercase magic. The bare stage's background has zero alpha.
std::vector<Bytes> FieldDatSeeds() {
  writers::FieldStage walled;
  walled.scrollFactor = 0.02f;
  walled.meshes = {{"fld00_floor.nmd", 1, 1, 1, 0, 0}, {"fld00_wall.nmd", 1, 1, 0, 2, 1}};
  walled.ambience = {0, 501};
  writers::FieldStage bare;
  bare.background = {0.1f, 0.2f, 0.3f, 0.0f};
  return {writers::BuildFieldDat({walled, bare, walled}), writers::BuildFieldDat({}),
          writers::BuildFieldDat({bare}, "FLD_")};
}

// No entries; entries with ids from 1 up to 3000; and one entry with another magic and an extra
// argument.
std::vector<Bytes> SystemSeeds() {
  return {writers::BuildSystemDat({}), writers::BuildSystemDat({{1, 30}, {2999, 7}, {3000, 1}}),
          writers::BuildSystemDat({{5, 5}}, "SYS0", 100)};
}

std::vector<Bytes> StaffRollSeeds() {
  using writers::StaffRollEntry;
  // The roll mixes an all-zero entry, a negative first field and pauses of 0, 45 and 60, so both
  // entry kinds sit side by side.
  const std::vector<StaffRollEntry> roll = {{0, 0, 0, 0, 0, 0, 0},    {10, 20, 1, 8, 16, 40, 20},
                                            writers::StaffRollPause(60), {300, 200, 2, 0, 0, 64, 32},
                                            {-5, 0, 0, 0, 0, 4, 4},      writers::StaffRollPause(0),
                                            writers::StaffRollPause(45), {40, 0, 1, 0, 0, 8, 8}};
  return {writers::BuildEarlierSystemDat({{1, 30}}, writers::BuildStaffRollSection(roll)),
          writers::BuildEarlierSystemDat({}, writers::BuildStaffRollSection({}), "SYS0")};
}

// A 16-bit stereo tone, an 8-bit mono file with a fact chunk, and a 16-bit file carrying an extra
// "LIST" chunk the reader must step over.
std::vector<Bytes> WaveSeeds() {
  const Bytes tone16 = writers::PcmBytes(writers::ToneSamples(2, 22050, 200, 440.0));
  writers::WaveOptions fact;
  fact.factChunk = true;
  writers::WaveOptions extra;
  extra.extraChunkId = "LIST";
  extra.extraChunkData = {1, 2, 3, 4};
  return {writers::BuildWave(2, 22050, 16, tone16), writers::BuildWave(1, 11025, 8, Bytes(100, 0x90), fact),
          writers::BuildWave(1, 44100, 16, tone16, extra)};
}

// One mono and one stereo Ogg Vorbis stream at different rates.
std::vector<Bytes> OggSeeds() {
  return {writers::BuildOggVorbis(1, 8000, writers::ToneSamples(1, 8000, 2000, 300.0), 0.0f),
          writers::BuildOggVorbis(2, 22050, writers::ToneSamples(2, 22050, 500, 440.0), 0.0f)};
}

// One palette with three alpha levels and one set of six indices, used for both a 3×2 and a 2×3
// BMT. The same pixels are also written as BMA and as BMP24, and the BMP24 is written both with
// and without its boolean option.
std::vector<Bytes> TextureSeeds() {
  const std::vector<std::uint32_t> palette = {0xFF000000, 0x7FFF0000, 0x80FFFFFF};
  const std::vector<std::uint32_t> indices = {0, 1, 2, 1, 0, 2};
  const std::vector<std::uint32_t> pixels = {0xFF102030, 0x00FF00FF, 0x80808080, 0xFFFF00FF, 0x01020304, 0};
  return {writers::BuildBmt(3, 2, palette, indices), writers::BuildBmt(2, 3, palette, indices, 3, "bmt_"),
          writers::BuildBma(3, 2, pixels), writers::BuildBmp24(3, 2, pixels),
          writers::BuildBmp24(2, 3, pixels, true)};
}

// The walker with a swaying "bust" bone between its root and its arm, and a
// second animation.
writers::SmdModel WalkerWithBust() {
  // Inserting at index 1 moves the former bone 1 to index 2, so its parent and group 0's bone are
  // pointed again at indices that count the bust. Every key also gets a default entry at index 1,
  // keeping one entry per bone. The second animation, "stand", reuses the first key of the first.
  writers::SmdModel m = vq::test::Walker();
  m.bones.insert(m.bones.begin() + 1, {"bust", writers::TranslationMatrix16(0, 1, 0), 0});
  m.bones[2].parent = 1;
  m.groups[0].bone = 2;
  for (writers::SmdAnimation& a : m.animations) {
    for (writers::SmdKey& k : a.keys) k.bones.insert(k.bones.begin() + 1, writers::SmdBoneKey{});
  }
  m.animations.push_back({"stand", 0, {m.animations[0].keys[0]}});
  return m;
}

// Dropping the last bone also means dropping the last angle of every key and hanging all four
// vertices on bone 0. That keeps each key at one angle per bone and every vertex on a bone that
// still exists, as the BMD read requires.
std::vector<Bytes> BmdSeeds() {
  writers::BmdModel rootOnly = vq::test::BoneArm();
  rootOnly.bones.pop_back();
  rootOnly.vertexBones = {0, 0, 0, 0};
  for (writers::BmdMotion& m : rootOnly.motions) {
    for (writers::BmdKey& k : m.keys) k.angles.pop_back();
  }
  return {writers::BuildBmd(vq::test::BoneArm()), writers::BuildBmd(rootOnly)};
}

// The two-material mesh splits the triangles: the first material covers triangle 0, and a copy
// starts at triangle 1 with another specular colour. It is written under the magic "SMD_".
std::vector<Bytes> NmdSeeds() {
  writers::NmdMesh twoMaterials = vq::test::Quad();
  twoMaterials.materials[0].triangleCount = 1;
  twoMaterials.materials.push_back(twoMaterials.materials[0]);
  twoMaterials.materials[1].firstTriangle = 1;
  twoMaterials.materials[1].specular = {0.5f, 0, 0, 0};
  return {writers::BuildNmd(vq::test::Quad("tex.bmt")), writers::BuildNmd(writers::NmdMesh{}),
          writers::BuildNmd(twoMaterials, "SMD_")};
}

// A skinned, animated model, and a still one with a single root bone whose parent is -1.
std::vector<Bytes> SmdSeeds() {
  writers::SmdModel still;
  still.mesh = vq::test::Quad();
  still.bones = {{"root", writers::IdentityMatrix16(), -1}};
  return {writers::BuildSmd(WalkerWithBust()), writers::BuildSmd(still)};
}

// The same strip written twice: plainly, and with six normals placed before the other data.
std::vector<Bytes> XMeshSeeds() {
  writers::XMesh normalsFirst = vq::test::Strip();
  normalsFirst.normals.assign(6, {0, 0, 1});
  normalsFirst.normalsFirst = true;
  return {Text(writers::BuildXMesh(vq::test::Strip())), Text(writers::BuildXMesh(normalsFirst))};
}

// The keys use the DirectX .x key types 0, 1, 2 and 4, holding 4, 3, 3 and 16 floats. One seed has
// an animation set with one animation beside an empty set; the other has no animations.
std::vector<Bytes> XSkinSeeds() {
  writers::XFrame hand;
  hand.name = "hand";
  hand.matrix = writers::TranslationMatrix16(0, 1, 0);
  writers::XFrame root;
  root.name = "root";
  root.children = {hand};
  root.hasMesh = true;
  root.mesh = vq::test::Strip();
  root.mesh.normals.assign(6, {0, 0, -1});
  writers::XSkinWeights w;
  w.bone = "hand";
  w.vertices = {2, 3, 5};
  w.weights = {1, 0.5f, 1};
  root.mesh.weights = {w};
  writers::XAnimation a;
  a.frame = "hand";
  a.keys = {{0, {0, 10}, {{1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}}},
            {1, {0, 10}, {{1, 1, 1}, {2, 2, 2}}},
            {2, {0, 10}, {{0, 2, 0}, {0, 3, 0}}},
            {4, {0, 10}, {std::vector<float>(16, 0.0f), std::vector<float>(16, 1.0f)}}};
  return {Text(writers::BuildXSkin(root, {{"wave", {a}}, {"rest", {}}})), Text(writers::BuildXSkin(root, {}))};
}

// Each writer starts from a lobby state flag. The seeds cover: a status message from a peer beside
// one byte from a stranger; the same challenge arriving twice; answers while a challenge is out;
// and battle inputs whose frames arrive out of order (1, 3, 2) with frame 4 repeated. Each input
// is 21, its frame, then five words.
std::vector<Bytes> LobbySeeds() {
  LobbyInputWriter status(kStateLobbyOpen | kStateOwnWaiting);
  Bytes message = {2, 1};
  writers::PutI32(message, 3904);
  writers::PutI32(message, 12001);
  writers::PutI32(message, 2);
  writers::PutI32(message, 3);
  for (char c : std::string("bbcom")) message.push_back(static_cast<std::uint8_t>(c));
  status.Add(kFromPeerB, message);
  status.Add(kFromStranger, {1});

  LobbyInputWriter challenge(kStateLobbyOpen | kStateOwnWaiting);
  Bytes asked = {11, 1};
  writers::PutI32(asked, 3904);
  writers::PutI32(asked, 1);
  writers::PutI32(asked, 0);
  asked.push_back('c');
  challenge.Add(kFromPeerC, asked);
  challenge.Add(kFromPeerC, asked);

  LobbyInputWriter answers(kStateLobbyOpen | kStateChallengeSent);
  Bytes accept = {13};
  for (int v : {2, 1, 2, 0}) writers::PutI32(accept, v);
  answers.Add(kFromPeerB, {15});
  answers.Add(kFromPeerB, accept);
  answers.Add(kFromPeerB, {17});

  LobbyInputWriter inputs(kStateBattle);
  for (std::uint32_t frame : {1u, 3u, 2u, 4u, 4u}) {
    Bytes input = {21};
    writers::PutU32(input, frame);
    for (int i = 0; i < 5; ++i) writers::PutI32(input, static_cast<std::int32_t>(frame * 16 + i));
    inputs.Add(kFromPeerB, input);
  }
  return {status.bytes, challenge.bytes, answers.bytes, inputs.bytes};
}

std::vector<Bytes> NetInfoSeeds() {
  // LF and CRLF line ends, empty and long names, a negative port, an over-long comment, an address
  // octet of 300, peer lines with and without a label, ports on both sides of 49151/49152, and a
  // line that is not a peer.
  return {Text("NAME=demo\nPORT=9999\nCOMMENT=Virelquand demo\nBOOST=0\n"),
          Text("NAME=\r\nPORT=-5\r\nCOMMENT=a comment that is far longer than the forty-nine characters kept\r\n"
               "BOOST=3\r\n127.0.0.1:12000 home\r\n10.0.0.300:80 bad\r\n"),
          Text("NAME=someone with a long name here\nPORT=49151\nCOMMENT=\nBOOST=1\n192.168.1.2:5000\n"
               "not a peer line\n1.2.3.4:49152 label\n")};
}

// "netvs.dat" field by field: magic, name length, name, role, port, address, rate.
Bytes NetVsFile(const char* magic, const std::string& name, std::int32_t role, std::int32_t port,
                std::initializer_list<std::uint8_t> address, std::int32_t rate) {
  // The address list is written as given, so a list shorter than four bytes shortens the file.
  Bytes out;
  writers::PutMagic(out, magic);
  writers::PutU32(out, static_cast<std::uint32_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  writers::PutI32(out, role);
  writers::PutI32(out, port);
  out.insert(out.end(), address);
  writers::PutI32(out, rate);
  return out;
}

std::vector<Bytes> NetVsSeeds() {
  // Both magic spellings, an empty name, port 65535, a two-byte non-ASCII name, and a
  // 255-character name with no address bytes.
  return {NetVsFile("nvs_", "abc", 1, 11000, {127, 0, 0, 1}, 60), NetVsFile("NVS_", "", 2, 65535, {192, 168, 0, 1}, 10),
          NetVsFile("nvs_", "\x82\xa0", 0, 0, {0, 0, 0, 0}, 45), NetVsFile("nvs_", std::string(255, 'n'), 1, 1, {}, 0)};
}

// The network battle's stream: the server's 52-byte settings message, then
// 12-byte frame messages.
std::vector<Bytes> NetBattleSeeds() {
  // Thirteen words make the 52-byte settings message, then three 12-byte frames. The hostile
  // stream uses negative, out-of-range and largest values, and a frame made only of 0xFFFFFFFF.
  Bytes plain, hostile;
  for (std::int32_t w : {3011, 60, 1, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3}) writers::PutI32(plain, w);
  for (std::uint32_t frame = 1; frame <= 3; ++frame)
    for (std::uint32_t w : {frame, 0x00F1u * frame, 1000u + frame}) writers::PutU32(plain, w);
  for (std::int32_t w : {3010, 0, -1, 99, 3, 0, 13, -4, 10, 2, -1, 4, 0x7FFFFFFF}) writers::PutI32(hostile, w);
  for (std::uint32_t w : {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}) writers::PutU32(hostile, w);
  return {plain, hostile};
}

std::vector<Bytes> InputScriptSeeds() {
  // Comments, a pad count, wait lines, keys given as a letter, a hex code, a name and a DIK name,
  // pad axes and buttons, and nofocus; the second seed is a single line.
  return {Text("# warm-up\npads 2\n30\n8 key G key Z\n4 key 0x22 key LEFT\n"
               "20 pad 0 x -1000 pad 1 button 3\n60 nofocus\n1 key DIK_1 pad 1 y 1000\n"),
          Text("1\n")};
}

std::vector<Bytes> CharacterSeeds() {
  // A nonzero springPoint so the spring words are written, and one entry or more in every table,
  // including an empty script. The bare seed keeps every default under an uppercase magic.
  writers::SklCharacter fighter;
  fighter.springPoint = 1;
  fighter.spring = {0.5f, 0.2f, 0.8f, 30.0f, {0, 0}};
  fighter.mesh = "fig.smd";
  fighter.weapons = {{"stick.nmd", 1, {0, 90, 0}, 1.0f}};
  fighter.points = {{3.0f, 3, "body"}, {2.0f, 2, "hand"}};
  fighter.motions = {{20.0f, "stand"}, {18.0f, "walk"}};
  writers::SklCommand punch;
  punch.action = 5;
  punch.availability[1] = 1;
  punch.window = 2;
  punch.pattern = {0x1210, 0x1810};
  fighter.commands = {punch};
  fighter.scripts = {{1, 2, 3}, {}, {7}};
  writers::SklComputerEntry entry;
  entry.action = 5;
  entry.maxDistance = 20.0f;
  entry.chance = 50;
  fighter.computerPlay = {entry};
  writers::SklCharacter bare;
  bare.magic = "SKL_";
  return {writers::BuildSkl(fighter), writers::BuildSkl(bare)};
}

std::vector<Bytes> WinMessageSeeds() {
  using writers::MessageEntry;
  // A repeated id 99, a 1200-character text and an entry with no text pairs. The second file sets
  // the optional field and passes another magic and an extra argument.
  const std::vector<MessageEntry> entries = {
      {3, 0, {{"first", "second"}, {"\x82\xa0", ""}}, std::nullopt},
      {99, 1, {{"any", "one"}}, std::nullopt},
      {42, 2, {{std::string(1200, 'x'), "long"}}, std::nullopt},
      {99, 3, {}, std::nullopt}};
  return {writers::BuildMessageFile(entries), writers::BuildMessageFile({{0, 0, {{"a", "b"}}, 5}}, "MSG_", 3)};
}

writers::StoryScenario StoryScenarioSeed() {
  writers::StoryScenario s;
  s.title = "\x91\xE6\x88\xEA\x8F\xCD";
  // The labels leave their last field empty, as an empty list, or as 0.
  s.labels = {{0, "", {}}, {4, "\x82\xA0", {}}, {9, "", 0}};
  writers::StoryScript script;
  // The script calls are chained, so their words follow one another in call order.
  script.Text("\x81\x75\x82\xA0\x81\x76").Op(2).Op(996, {1}).Op(997, {0}).Op(999);
  s.words = script.words;
  return s;
}

std::vector<Bytes> StoryDefinitionsSeeds() {
  // Lists 0, 1, 2 and 4 are filled and list 3 is left empty; the second seed has no lists under
  // another magic.
  writers::StoryDefinitions marks;
  marks.lists[0] = writers::GlyphWords("\x81\x75");
  marks.lists[1] = writers::GlyphWords("\x81\x76");
  marks.lists[2] = writers::GlyphWords("\x81\x42\x81\x41");
  marks.lists[4] = writers::GlyphWords("\x81\x42");
  return {writers::StoryDefinitionsBytes(marks), writers::StoryDefinitionsBytes({}, "NDEF")};
}

std::vector<Bytes> StoryScenarioSeeds() {
  writers::StoryScenario bare;
  bare.title = "";
  return {writers::StoryScenarioBytes(StoryScenarioSeed()), writers::StoryScenarioBytes(bare, "NDAT")};
}

// A filled slot, and one whose kind is 0 under another magic.
std::vector<Bytes> StorySaveSeeds() {
  writers::StorySaveSlot slot;
  slot.scenario = 3;
  slot.label = 1;
  slot.position = 120;
  slot.title = "\x91\xE6\x88\xEA\x8F\xCD";
  slot.labelText = "\x82\xA0";
  writers::StorySaveSlot empty;
  empty.kind = 0;
  return {writers::StorySaveSlotBytes(slot), writers::StorySaveSlotBytes(empty, "NVD_")};
}

// A record with a -1 position, a set position, text speed and skipRead beside a default one; the
// default is written with another magic and an extra argument.
std::vector<Bytes> StoryRecordSeeds() {
  writers::StoryRecord record;
  record.positions[1] = -1;
  record.positions[2] = 345;
  record.textSpeed = 10.0f;
  record.skipRead = 1;
  return {writers::StoryRecordBytes(record), writers::StoryRecordBytes(writers::StoryRecord{}, "NVR_", 804)};
}

const std::map<std::string, std::function<std::vector<Bytes>()>>& Makers() {
  // The table is built on the first call and kept. "wave" and "music_wave" share one maker.
  static const std::map<std::string, std::function<std::vector<Bytes>()>> makers = {
      {"archive", ArchiveSeeds}, {"random", RandomSeeds},     {"config", ConfigSeeds},
      {"record", RecordSeeds},   {"replay", ReplaySeeds},     {"system_dat", SystemSeeds},
      {"staff_roll", StaffRollSeeds},
      {"wave", WaveSeeds},       {"music_wave", WaveSeeds},   {"ogg", OggSeeds},           {"texture", TextureSeeds},
      {"bmd", BmdSeeds},         {"nmd", NmdSeeds},         {"smd", SmdSeeds},           {"x_mesh", XMeshSeeds},
      {"x_skin", XSkinSeeds},    {"lobby", LobbySeeds},       {"net_info", NetInfoSeeds},
      {"input_script", InputScriptSeeds}, {"character", CharacterSeeds}, {"win_message", WinMessageSeeds},
      {"netvs", NetVsSeeds},     {"net_battle", NetBattleSeeds},
      {"replay3", Replay3Seeds},         {"field_dat", FieldDatSeeds},
      {"story_definitions", StoryDefinitionsSeeds}, {"story_scenario", StoryScenarioSeeds},
      {"story_save", StorySaveSeeds}, {"story_record", StoryRecordSeeds}};
  return makers;
}

}  // namespace

std::vector<Bytes> Seeds(const std::string& target) {
  const auto found = Makers().find(target);
  // An unknown target gives no seeds and no error. A known one runs its maker again on every call,
  // so the seeds are built afresh each time.
  return found == Makers().end() ? std::vector<Bytes>{} : found->second();
}

std::vector<std::string> Targets() {
  std::vector<std::string> names;
  // Names come out in the map's sorted order.
  for (const auto& [name, maker] : Makers()) names.push_back(name);
  return names;
}

}  // namespace fuzz
