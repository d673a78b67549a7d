/*
 * Keeps short sounds in a singly linked list, newest first. Each node holds an id, its own volume,
 * its wave file and the CSoundBuffer made from that file. Create must run before Add: it makes the
 * device, asks for priority cooperation and sets a 16-bit stereo 44100 Hz primary format. Add
 * loads a wave through the archive reader and ParseWaveImage. Play, Remove and FindSound walk the
 * list by id, and FreeNode stops the sound, deletes it and frees the file. The destructor empties
 * the list before deleting the device, so every buffer is released while the DirectSound object
 * still exists.
 */
#include "common/sound/sound_bank.h"

#include <new>

#include "common/core/log.h"
#include "common/files/ext_file.h"
#include "common/sound/dsound_device.h"
#include "common/sound/sound_buffer.h"
#include "common/sound/wave_reader.h"

CSoundBank::~CSoundBank() {
  while (head) RemoveNode(head);
  delete device;
}

HRESULT CSoundBank::Create(HWND window_, int enable_) { return Create(window_, enable_, 0); }

HRESULT CSoundBank::Create(HWND window_, int enable_, int streaming_) {
  if (!window_) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n");
    return E_POINTER;
  }
  window = window_;
  enable = enable_;
  // A disabled bank records the window and reports success without making a device; Add then
  // returns at once and Play finds no nodes.
  if (!enable) return S_OK;
  if (streaming_) {
    WriteLog(0, 1, "サウンドクラス：クラス生成：ストリーミング再生には対応していません。\n");
    return E_FAIL;
  }

  delete device;
  device = new (std::nothrow) CDSoundDevice;
  if (!device) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：サウンド管理クラスの生成に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(device->Init(window, DSSCL_PRIORITY))) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：サウンド管理クラスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  if (FAILED(device->SetPrimaryFormat(2, 44100, 16))) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：プライマリバッファのフォーマットに失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CSoundBank::Add(const char* path, int id, int volume) {
  if (!enable) return S_OK;
  for (SoundNode* n = head; n; n = n->next)
    if (n->id == id) return S_OK;
  SoundNode* node = new (std::nothrow) SoundNode;
  if (!node) return E_FAIL;
  node->next = head;
  head = node;
  if (FAILED(LoadWave(node, path))) return E_FAIL;
  node->id = id;
  node->volume = volume;
  return S_OK;
}

HRESULT CSoundBank::LoadWave(SoundNode* node, const char* path) {
  // Clears whatever the node held, so a reload starts from nothing.
  delete node->sound;
  node->sound = nullptr;
  ::operator delete(node->waveFile);
  node->waveFile = nullptr;

  BYTE* file = nullptr;
  DWORD fileSize = 0;
  if (!g_pExtFile || !path || FAILED(g_pExtFile->LoadFile(&file, path, &fileSize))) {
    WriteLog(1, 1, "サウンドクラス：ファイルオープン：waveファイルのオープンに失敗しました。\n");
    return E_FAIL;
  }
  WaveImage wave{};
  const bool parsed = ParseWaveImage(file, fileSize, &wave);
  // The format is copied into the node because the sound and its reader keep a pointer to it, and
  // the local wave goes out of scope.
  node->format = wave.format;
  if (!parsed || !device ||
      FAILED(device->CreateSound(&node->sound, wave.data, wave.size, &node->format, DSBCAPS_CTRLVOLUME,
                                 DS3DALG_DEFAULT, 1))) {
    ::operator delete(file);
    node->sound = nullptr;
    WriteLog(1, 1, "サウンドクラス：ファイルオープン：waveファイルの読込に失敗しました。\n");
    return E_FAIL;
  }
  // The file is kept only on success, because the sound's reader reads the sample bytes straight
  // from it.
  node->waveFile = file;
  return S_OK;
}

HRESULT CSoundBank::Play(int id) {
  for (SoundNode* n = head; n; n = n->next) {
    // Every node with the id is played, and the first failure stops the walk.
    if (n->id == id && FAILED(PlayNode(n))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CSoundBank::PlayNode(SoundNode* node) {
  // A node without a sound returns 1. FAILED does not count 1 as a failure, so Play carries on and
  // succeeds.
  if (!node->sound) return 1;
  // A sound played again while it still sounds starts over.
  if (node->sound->IsPlaying()) node->sound->Rewind();
  // With the default playVolume of 1, each node plays at its own volume. After
  // SetPlayVolume(-1000), every sound plays at -1000.
  const LONG volume = playVolume > 0 ? node->volume : playVolume;
  if (FAILED(node->sound->Play(0, 0, volume, -1, 0))) {
    WriteLog(1, 1, "サウンドクラス：再生：再生に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CSoundBank::Remove(int id) {
  // Each pass removes the first node with the id and starts again from the head, so every node
  // with that id goes. The loop ends when no node with the id is found.
  for (;;) {
    SoundNode* n = head;
    while (n && n->id != id) n = n->next;
    if (!n) return S_OK;
    if (FAILED(RemoveNode(n))) return E_FAIL;
  }
}

HRESULT CSoundBank::RemoveNode(SoundNode* node) {
  if (!head) {
    WriteLog(1, 1, "サウンドクラス：探して削除：連結リストが空です。\n");
    return E_FAIL;
  }
  // link points at the pointer that refers to the node, either head or a next field, so one store
  // unlinks the node whether or not it is first.
  SoundNode** link = &head;
  while (*link && *link != node) link = &(*link)->next;
  if (!*link) {
    WriteLog(1, 1, "サウンドクラス：探して削除：削除するオブジェクトは連結リスト内に存在しません。\n");
    return E_FAIL;
  }
  *link = node->next;
  FreeNode(node);
  return S_OK;
}

void CSoundBank::FreeNode(SoundNode* node) {
  if (node->sound && node->sound->IsPlaying()) node->sound->Stop();
  delete node->sound;
  ::operator delete(node->waveFile);
  delete node;
}

CSoundBuffer* CSoundBank::FindSound(int id) const {
  for (SoundNode* n = head; n; n = n->next)
    if (n->id == id) return n->sound;
  return nullptr;
}
