#pragma once
// How the process heap treats large blocks.

namespace platform {

// From the first call on, blocks of 256 KB and more come straight from the
// system and go back to it when freed, as the Windows heap hands such blocks
// to the virtual memory manager. glibc would otherwise raise its threshold to
// the size of each large block freed and serve later ones from its own heap,
// which then keeps what one battle's textures and meshes left free when the
// next battle's, laid out differently, do not fit there: the process grows
// with every battle. The graphics device calls it before any texture is made.
void ReturnLargeBlocksToSystem();

// Gives the pages the heap holds free back to the system, as the Windows
// heap decommits freed pages by itself; glibc keeps them until asked, so a
// program that has once loaded a large scene would hold that much for good.
// Called where a program has just let one scene go and loads the next.
void ReturnFreeHeapToSystem();

}  // namespace platform
