#pragma once
// Kernel objects the game's worker threads use: threads started the way the
// C runtime starts them, events (auto- or manual-reset) and the wait on either.
// Handles are numbers looked up in a table, so a closed or stale handle is an
// error (FALSE / WAIT_FAILED), never a crash.
#include <cstdint>

#include "platform/core/win32_types.h"

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD STILL_ACTIVE = 0x00000103u;

HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Waits for an event to be signalled (an auto-reset event is reset by the
// wait that sees it) or for a thread to end; WAIT_OBJECT_0, WAIT_TIMEOUT or
// WAIT_FAILED. The timeout is real time, whatever clock the game runs on.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// Starts `start(arg)` on a new thread; the thread handle, or 0 on failure.
// Closing the handle of a running thread lets the thread run on by itself.
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*), void* arg,
                              unsigned initFlag, unsigned* threadId);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

namespace platform {

// Fault injection for tests: after `passFirst` more successful starts, the
// next `failCount` thread starts (or event creations) fail.
struct ThreadFault {
  int passFirst = 0;
  int failCount = 0;
};
void SetThreadStartFault(const ThreadFault& fault);
void SetEventCreateFault(const ThreadFault& fault);
void ClearThreadFaults();

// Handles created and not closed yet (for leak checks in tests).
int OpenHandleCount();

}  // namespace platform
