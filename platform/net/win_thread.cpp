/*
 * Emulates Win32 events and threads with the standard library. Objects live in a process-wide
 * table keyed by handle values. Each call finds an object under the table lock, then works under
 * the object's own mutex and condition variable. WaitForSingleObject waits on both events and
 * thread completion. CloseHandle removes the entry and joins or detaches the thread. Tests can
 * make chosen creations fail through the fault settings and can count open handles.
 */
#include "platform/net/win_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// Virtual so that the calls can tell events from threads by dynamic_cast.
struct KernelObject {
  virtual ~KernelObject() = default;
  std::mutex mutex;
  std::condition_variable cv;
};

struct EventObject : KernelObject {
  bool manualReset = false;
  bool signalled = false;
};

struct ThreadObject : KernelObject {
  bool done = false;
  // Stays STILL_ACTIVE until the start function returns.
  DWORD exitCode = STILL_ACTIVE;
  std::thread thread;
};

// Never destroyed: threads whose handles were never closed must not be torn
// down by static destruction at exit.
struct HandleTable {
  std::mutex mutex;
  std::map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
  // Handles run 0x1000, 0x1004 and so on; they are never null and never reused.
  std::uintptr_t next = 0x1000;
  ThreadFault threadFault;
  ThreadFault eventFault;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

HANDLE Insert(std::shared_ptr<KernelObject> object) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  std::uintptr_t id = t.next;
  t.next += 4;
  t.objects.emplace(id, std::move(object));
  return reinterpret_cast<HANDLE>(id);
}

// The shared_ptr keeps the object alive through the call, even if another thread closes the handle
// meanwhile.
std::shared_ptr<KernelObject> Find(HANDLE handle) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

// True when the fault says this creation fails; counts it either way.
bool TakeFault(ThreadFault& fault) {
  // Called with the table lock held. With passFirst 2 and failCount 1, the first two creations
  // succeed, the third fails and later ones succeed.
  if (fault.failCount <= 0) return false;
  if (fault.passFirst > 0) {
    --fault.passFirst;
    return false;
  }
  --fault.failCount;
  return true;
}

}  // namespace

void SetThreadStartFault(const ThreadFault& fault) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Table().threadFault = fault;
}

void SetEventCreateFault(const ThreadFault& fault) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Table().eventFault = fault;
}

void ClearThreadFaults() {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Table().threadFault = ThreadFault{};
  Table().eventFault = ThreadFault{};
}

int OpenHandleCount() {
  std::lock_guard<std::mutex> lock(Table().mutex);
  return static_cast<int>(Table().objects.size());
}

}  // namespace platform

using platform::EventObject;
using platform::ThreadObject;

HANDLE CreateEventA(void* /*attributes*/, BOOL manualReset, BOOL initialState, LPCSTR /*name*/) {
  {
    std::lock_guard<std::mutex> lock(platform::Table().mutex);
    if (platform::TakeFault(platform::Table().eventFault)) return nullptr;
  }
  auto event = std::make_shared<EventObject>();
  event->manualReset = manualReset != FALSE;
  event->signalled = initialState != FALSE;
  return platform::Insert(std::move(event));
}

BOOL SetEvent(HANDLE handle) {
  // A thread handle or an unknown handle gives FALSE.
  auto event = std::dynamic_pointer_cast<EventObject>(platform::Find(handle));
  if (!event) return FALSE;
  {
    std::lock_guard<std::mutex> lock(event->mutex);
    event->signalled = true;
  }
  // Every waiter wakes; for an auto-reset event, the first to relock the mutex clears the flag,
  // and the rest see it clear and keep waiting.
  event->cv.notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
  auto event = std::dynamic_pointer_cast<EventObject>(platform::Find(handle));
  if (!event) return FALSE;
  std::lock_guard<std::mutex> lock(event->mutex);
  event->signalled = false;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = platform::Find(handle);
  if (!object) return WAIT_FAILED;
  // The deadline is unused for INFINITE; 0 milliseconds checks the state once and does not block.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> lock(object->mutex);
  auto wait = [&](auto ready) {
    if (milliseconds == INFINITE) {
      object->cv.wait(lock, ready);
      return true;
    }
    return object->cv.wait_until(lock, deadline, ready);
  };
  if (auto* event = dynamic_cast<EventObject*>(object.get())) {
    if (!wait([event] { return event->signalled; })) return WAIT_TIMEOUT;
    // A successful wait on an auto-reset event consumes the signal.
    if (!event->manualReset) event->signalled = false;
    return WAIT_OBJECT_0;
  }
  // Anything in the table that is not an event is a thread.
  auto* thread = static_cast<ThreadObject*>(object.get());
  return wait([thread] { return thread->done; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<platform::KernelObject> object;
  {
    platform::HandleTable& t = platform::Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) return FALSE;
    // After the erase, the object lives only through this local pointer and any references still
    // held elsewhere, such as a running thread's.
    object = std::move(it->second);
    t.objects.erase(it);
  }
  if (auto* thread = dynamic_cast<ThreadObject*>(object.get())) {
    // Destroying a joinable std::thread calls std::terminate. So the thread is joined when it has
    // finished, and detached when it is still running or when it closes its own handle.
    if (thread->thread.joinable()) {
      bool done;
      {
        std::lock_guard<std::mutex> lock(thread->mutex);
        done = thread->done;
      }
      if (done && thread->thread.get_id() != std::this_thread::get_id())
        thread->thread.join();
      else
        thread->thread.detach();
    }
  }
  return TRUE;
}

std::uintptr_t _beginthreadex(void* /*security*/, unsigned /*stackSize*/, unsigned (*start)(void*), void* arg,
                              unsigned /*initFlag*/, unsigned* threadId) {
  // A null start function fails with 0, as does a faulted creation.
  if (!start) return 0;
  {
    std::lock_guard<std::mutex> lock(platform::Table().mutex);
    if (platform::TakeFault(platform::Table().threadFault)) return 0;
  }
  auto object = std::make_shared<ThreadObject>();
  // The running thread keeps its own reference, so closing the handle early is safe.
  std::shared_ptr<ThreadObject> self = object;
  // Hold the object's lock until the std::thread is stored, so the thread's
  // end cannot race with the store.
  std::unique_lock<std::mutex> lock(object->mutex);
  // std::thread throws when it cannot start a thread; 0 is returned and the unique_lock releases
  // the mutex.
  try {
    object->thread = std::thread([self, start, arg] {
      unsigned code = start(arg);
      {
        std::lock_guard<std::mutex> l(self->mutex);
        self->done = true;
        self->exitCode = code;
      }
      self->cv.notify_all();
    });
  } catch (...) {
    return 0;
  }
  lock.unlock();
  // Thread ids count from 1 and are separate from handle values.
  static std::atomic<unsigned> s_nextId{1};
  if (threadId) *threadId = s_nextId++;
  return reinterpret_cast<std::uintptr_t>(platform::Insert(std::move(object)));
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
  auto thread = std::dynamic_pointer_cast<ThreadObject>(platform::Find(handle));
  // Reports STILL_ACTIVE while the thread runs.
  if (!thread || !exitCode) return FALSE;
  std::lock_guard<std::mutex> lock(thread->mutex);
  *exitCode = thread->exitCode;
  return TRUE;
}
