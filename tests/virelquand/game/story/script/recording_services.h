/*
 * Test doubles for the picture, sound and scenario-file services: every call is appended as a text
 * line to the object's own public calls vector, so a test can compare the order and the arguments
 * the script produced. The picture double returns E_FAIL for calls whose recorded name equals
 * failOn, and S_OK for all others. Picture and overlay sizes come from public fields a test can
 * set beforehand. Scenarios are copied out of a map keyed by scenario number.
 */
#pragma once
// Recording stand-ins for what the story's script drives: every layer call,
// sound and file access as a line of text, and scenarios served from memory.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "virelquand/game/story/script/novel_services.h"

namespace story_test {

using vq3::LayerRect;
using vq3::NovelScenario;

class RecordingPictures : public vq3::NovelPictures {
 public:
  HRESULT LoadPicture(int l, int p) override { return Note("LoadPicture", l, {float(p)}); }
  HRESULT LoadMask(int l, int p) override { return Note("LoadMask", l, {float(p)}); }
  HRESULT LoadOverlay(int l, int p) override { return Note("LoadOverlay", l, {float(p)}); }
  // Integer frame counts and flags are stored as floats so that every picture call goes through
  // the same Note formatter.
  HRESULT SetSizeTo(int l, float w, float h, int f) override { return Note("Size", l, {w, h, float(f)}); }
  HRESULT SetPositionTo(int l, float x, float y, float z, int f) override {
    return Note("Position", l, {x, y, z, float(f)});
  }
  HRESULT SetAngleTo(int l, float d, int f) override { return Note("Angle", l, {d, float(f)}); }
  HRESULT SetScaleTo(int l, float s, int f) override { return Note("Scale", l, {s, float(f)}); }
  HRESULT SetColourTo(int l, float r, float g, float b, float a, int f) override {
    return Note("Colour", l, {r, g, b, a, float(f)});
  }
  HRESULT SetAlphaTo(int l, float a, int f) override { return Note("Alpha", l, {a, float(f)}); }
  HRESULT SetUVTo(int l, const LayerRect& r, int f) override { return Note("UV", l, {r.l, r.t, r.r, r.b, float(f)}); }
  HRESULT SetMaskUVTo(int l, const LayerRect& r, int f) override {
    return Note("MaskUV", l, {r.l, r.t, r.r, r.b, float(f)});
  }
  HRESULT SetOverlayUVTo(int l, const LayerRect& r, int f) override {
    return Note("OverlayUV", l, {r.l, r.t, r.r, r.b, float(f)});
  }
  HRESULT SetExtent(int l, float a, float b, float c, float d, int flag) override {
    return Note("Extent", l, {a, b, c, d, float(flag)});
  }
  HRESULT SetBlendMode(int l, int m) override { return Note("Blend", l, {float(m)}); }
  // A bool is recorded as 1 or 0.
  HRESULT SetOverlayFollows(int l, bool f) override { return Note("Follows", l, {f ? 1.0f : 0.0f}); }
  HRESULT SetShake(int l, int k, float ax, float ay, int s, int f) override {
    return Note("Shake", l, {float(k), ax, ay, float(s), float(f)});
  }
  HRESULT Clear(int l) override { return Note("Clear", l, {}); }
  // The second layer is recorded as the first value after the layer, for example Swap(2,5) gives
  // "Swap(2,5)".
  HRESULT Swap(int a, int b) override { return Note("Swap", a, {float(b)}); }
  // The layer argument is ignored, so every layer reports the same size.
  void PictureSize(int, float& w, float& h) const override {
    w = pictureWidth;
    h = pictureHeight;
  }
  void OverlaySize(int, float& w, float& h) const override {
    w = overlayWidth;
    h = overlayHeight;
  }

  std::vector<std::string> calls;
  float pictureWidth = 512, pictureHeight = 256, overlayWidth = 1024, overlayHeight = 512;
  std::string failOn;  // a call of this name fails

 private:
  // Formats the name, the layer and each value with default stream formatting: SetPositionTo(3,
  // 10, 20, 0.5, 30) records "Position(3,10,20,0.5,30)".
  HRESULT Note(const char* name, int layer, std::initializer_list<float> values) {
    std::ostringstream line;
    line << name << "(" << layer;
    for (float v : values) line << "," << v;
    line << ")";
    calls.push_back(line.str());
    // The match is against the recorded name, so failOn must be "Size" rather than "SetSizeTo" to
    // fail a SetSizeTo call.
    return failOn == name ? E_FAIL : S_OK;
  }
};

class RecordingSounds : public vq3::NovelSounds {
 public:
  HRESULT PlayBgm(int track, int repeats) override {
    calls.push_back("PlayBgm(" + std::to_string(track) + "," + std::to_string(repeats) + ")");
    return S_OK;
  }
  HRESULT StopBgm() override {
    calls.push_back("StopBgm");
    return S_OK;
  }
  HRESULT PlaySe(int sound) override {
    calls.push_back("PlaySe(" + std::to_string(sound) + ")");
    return S_OK;
  }
  std::vector<std::string> calls;
};

class MemoryScenarios : public vq3::NovelScenarioFiles {
 public:
  HRESULT LoadScenario(int n, NovelScenario& out) override {
    // The call is recorded before the lookup, so a load that fails still shows up in calls.
    calls.push_back("Load(" + std::to_string(n) + ")");
    auto found = scenarios.find(n);
    // On a missing number, out is left as it was.
    if (found == scenarios.end()) return E_FAIL;
    out = found->second;
    return S_OK;
  }
  HRESULT SaveStoryRecord() override {
    calls.push_back("SaveRecord");
    // saveResult lets a test make the save fail.
    return saveResult;
  }
  std::map<int, NovelScenario> scenarios;
  std::vector<std::string> calls;
  HRESULT saveResult = S_OK;
};

}  // namespace story_test
