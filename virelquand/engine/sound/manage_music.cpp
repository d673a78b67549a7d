/*
 * Plays DirectMusic segments and keeps each one loaded in a singly linked list headed by head.
 * primary names the segment now playing and queued the one set to follow it. Play pushes a node
 * before loading its file, so a node that fails at any later step stays in the list until Stop,
 * RemoveNode or the destructor frees it. RemoveNode unlinks a node and clears primary or queued if
 * they name it, and FreeNode stops, unloads and releases the node's segment. Create must succeed
 * before Play; the destructor shuts the performance down and ends COM if Create started it.
 */
#include "virelquand/engine/sound/manage_music.h"

#include <algorithm>
#include <limits>

#include <unistd.h>

#include <new>

#include "common/core/log.h"

namespace vq3 {

CManageMusic::~CManageMusic() {
  // Removes from the front until the list is empty; the break stops an endless loop if a removal
  // fails.
  while (head) {
    if (FAILED(RemoveNode(head))) break;
  }
  if (performance) {
    performance->Stop(nullptr, nullptr, 0, 0);
    performance->CloseDown();
    performance->Release();
    performance = nullptr;
  }
  if (loader) {
    loader->Release();
    loader = nullptr;
  }
  // Pairs with the one CoInitialize done in Create.
  if (comStarted) CoUninitialize();
}

HRESULT CManageMusic::Create(HWND window, int enable_, DWORD channels_, DWORD pathType) {
  if (!window) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：アプリケーションのハンドルに NULL を指定しました。\n");
    return E_POINTER;
  }
  enable = enable_;
  // COM starts once per object. Its result is not checked, and the flag is set either way.
  if (!comStarted) {
    CoInitialize(nullptr);
    comStarted = true;
  }
  // A second Create starts from nothing rather than leaking the first pair.
  if (!loader && FAILED(CoCreateInstance(CLSID_DirectMusicLoader, nullptr, CLSCTX_INPROC, IID_IDirectMusicLoader8,
                                         reinterpret_cast<void**>(&loader)))) {
    loader = nullptr;
    WriteLog(1, 1, "サウンドクラス：クラス生成：ローダーの生成に失敗しました。\n");
    return E_FAIL;
  }
  if (!performance && FAILED(CoCreateInstance(CLSID_DirectMusicPerformance, nullptr, CLSCTX_INPROC,
                                              IID_IDirectMusicPerformance8,
                                              reinterpret_cast<void**>(&performance)))) {
    performance = nullptr;
    WriteLog(1, 1, "サウンドクラス：クラス生成：パフォーマンスの生成に失敗しました。\n");
    return E_FAIL;
  }
  channels = channels_;
  nodeCount = 0;
  // The channel count and path type come from the caller: CreateSound passes 96 on a dynamic
  // stereo path.
  if (FAILED(performance->InitAudio(nullptr, nullptr, window, pathType, channels, DMUS_AUDIOF_ALL, nullptr))) {
    WriteLog(1, 1, "サウンドクラス：クラス生成：パフォーマンスの初期化に失敗しました。\n");
    return E_FAIL;
  }
  // The search folder is the current directory, read into 100 characters.
  char folder[100] = {};
  if (!getcwd(folder, sizeof(folder))) folder[0] = '\0';
  WCHAR wide[100] = {};
  // Each byte is widened by value. At most 99 are copied, so the array keeps a terminator.
  for (int i = 0; i < 99 && folder[i]; ++i) wide[i] = static_cast<unsigned char>(folder[i]);
  loader->SetSearchDirectory(GUID_DirectMusicAllTypes, wide, FALSE);
  // Master volume in DirectMusic's units of hundredths of a decibel.
  SetVolume(300);
  return S_OK;
}

HRESULT CManageMusic::Play(const WCHAR* file, int isPrimary, DWORD repeats, int, MUSIC_TIME loopStart,
                           MUSIC_TIME loopEnd, int) {
  // While disabled, Play succeeds without loading anything.
  if (!enable) return S_OK;
  // Played before a successful Create: there is nothing to play on.
  if (!loader || !performance) {
    WriteLog(0, 1, "サウンドクラス：追加：ファイルの読み込みに失敗しました。\n");
    return E_FAIL;
  }
  auto* node = new (std::nothrow) MusicSegmentNode;
  if (!node) return E_FAIL;
  ++nodeCount;
  // The node is linked before loading, so every failure below leaves it in the list to be freed
  // later.
  node->next = head;
  head = node;

  if (!file || FAILED(loader->LoadObjectFromFile(CLSID_DirectMusicSegment, IID_IDirectMusicSegment8, file,
                                                 reinterpret_cast<void**>(&node->segment)))) {
    node->segment = nullptr;
    WriteLog(1, 1, "サウンドクラス：追加：ファイルの読み込みに失敗しました。\n");
    return E_FAIL;
  }

  DWORD flags = 0;
  if (isPrimary) {
    // With a primary playing, the new one is queued to start after it; otherwise Stop frees the
    // old primary and queued nodes and the new one plays at the default boundary.
    if (primary) {
      queued = node;
      flags = DMUS_SEGF_QUEUE;
    } else {
      if (FAILED(Stop())) {
        WriteLog(0, 1, "サウンドクラス：追加：プライマリの停止に失敗しました。\n");
        return E_FAIL;
      }
      primary = node;
      flags = DMUS_SEGF_DEFAULT;
    }
    if (FAILED(node->segment->Download(performance))) {
      WriteLog(1, 1, "サウンドクラス：追加：セグメントのダウンロードに失敗しました(Primary)。\n");
      return E_FAIL;
    }
  } else {
    if (FAILED(node->segment->Download(performance))) {
      WriteLog(1, 1, "サウンドクラス：追加：セグメントのダウンロードに失敗しました(Secondary)。\n");
      return E_FAIL;
    }
    // Secondary segments play over the primary.
    flags = DMUS_SEGF_DEFAULT | DMUS_SEGF_SECONDARY;
  }
  // Set only after a successful download, so FreeNode unloads only what was downloaded.
  node->downloaded = 1;

  // Loop points are set only when loopStart is non-zero. Worked: with loopEnd 7680 and DMUS_PPQ
  // 768, the length is 8448.
  if (loopStart != 0) {
    // A quarter note past the loop's end, held within music time's range.
    const long long length = static_cast<long long>(loopEnd) + DMUS_PPQ;
    const MUSIC_TIME held = static_cast<MUSIC_TIME>(std::min<long long>(length, std::numeric_limits<MUSIC_TIME>::max()));
    if (FAILED(node->segment->SetLength(held))) {
      WriteLog(1, 1, "サウンドクラス：追加：長さの設定に失敗しました。\n");
      return E_FAIL;
    }
    if (FAILED(node->segment->SetLoopPoints(loopStart, loopEnd))) {
      WriteLog(1, 1, "サウンドクラス：追加：ループポイントの設定に失敗しました。\n");
      return E_FAIL;
    }
  }
  // A repeat count of 0 leaves the segment's own setting.
  if (repeats != 0) node->segment->SetRepeats(repeats);
  if (FAILED(performance->PlaySegmentEx(node->segment, nullptr, nullptr, flags, 0, nullptr, nullptr, nullptr))) {
    WriteLog(1, 1, "サウンドクラス：追加：再生に失敗しました。\n");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CManageMusic::Stop() {
  if (!performance) {
    WriteLog(1, 1, "サウンドクラス：停止：パフォーマンスが無効です。\n");
    return E_FAIL;
  }
  if (primary) {
    if (FAILED(RemoveNode(primary))) {
      WriteLog(0, 1, "サウンドクラス：停止：プライマリサウンドの削除に失敗しました。\n");
      return E_FAIL;
    }
    primary = nullptr;
  }
  if (queued) {
    if (FAILED(RemoveNode(queued))) {
      WriteLog(0, 1, "サウンドクラス：停止：連続プライマリサウンドの削除に失敗しました。\n");
      return E_FAIL;
    }
    queued = nullptr;
  }
  return S_OK;
}

HRESULT CManageMusic::SetVolume(LONG volume) {
  // Without a performance the volume is dropped, yet S_OK is still returned.
  if (performance) performance->SetGlobalParam(GUID_PerfMasterVolume, &volume, sizeof(volume));
  return S_OK;
}

HRESULT CManageMusic::RemoveNode(MusicSegmentNode* node) {
  if (!head) {
    WriteLog(1, 1, "サウンドクラス：探して削除：連結リストが空です。\n");
    return E_FAIL;
  }
  // Walks by the address of each link, so removing head needs no special case.
  MusicSegmentNode** link = &head;
  while (*link && *link != node) link = &(*link)->next;
  if (!*link) {
    WriteLog(1, 1, "サウンドクラス：探して削除：削除するオブジェクトは連結リスト内に存在しません。\n");
    return E_FAIL;
  }
  *link = node->next;
  // A node removed by the destructor may still be named as a primary.
  if (primary == node) primary = nullptr;
  if (queued == node) queued = nullptr;
  return FreeNode(node);
}

HRESULT CManageMusic::FreeNode(MusicSegmentNode* node) {
  if (!node) return S_OK;
  // A node whose file failed to load holds no segment.
  if (node->segment) {
    // Stops only this segment, then unloads it from its audio path if it has one, else from the
    // performance.
    if (performance) performance->Stop(node->segment, nullptr, 0, 0);
    if (node->downloaded) {
      if (node->audioPath) {
        node->segment->Unload(node->audioPath);
      } else if (performance) {
        node->segment->Unload(performance);
      }
    }
    node->segment->Release();
  }
  if (node->audioPath) node->audioPath->Release();
  delete node;
  // Keeps nodeCount in step with the nodes that Play counted.
  --nodeCount;
  return S_OK;
}

}  // namespace vq3
