// memory.h: the door to the allocator's tuning and the threads' priority.
//
// What each system implements, and where:
//                             Linux (glibc)            Windows
//   limitAllocatorArenas      linux/system_linux.cpp   win32/system_win32.cpp
//   releaseFreeMemory         linux/system_linux.cpp   win32/system_win32.cpp
//   lowerThisThreadPriority   linux/system_linux.cpp   win32/system_win32.cpp
//   thisThreadPriorityDrop    linux/system_linux.cpp   win32/system_win32.cpp
#pragma once

namespace platform {

// Two allocator arenas for the whole process instead of one a thread: the
// loader's eight threads each kept an arena of their own, fragmented by
// pictures, feeds and transfers, and the resident size crept up hour after
// hour. The threads wait on the network, not on the allocator. Also, blocks
// of a picture's size (a download, a texture's pixels) always get pages of
// their own, given back when freed: left to itself the allocator raises that
// bound after the first such block is freed, and the next pictures' blocks
// then stay in the arenas. Called first thing in main(), before any thread starts.
void limitAllocatorArenas();

// Gives the free pages of every allocator arena back to the system. A saver
// runs for hours, decoding pictures of several MiB on its loader threads; the
// allocator keeps what each thread's arena once held, and the resident size
// would climb picture after picture. Called after each picture is done with.
void releaseFreeMemory();

// The calling thread yields to the others when the processor is busy: the
// loader's, so that decoding a large photo takes its time from the frames
// less. Within the program's own share; nothing runs above normal.
void lowerThisThreadPriority();
// The calling thread's priority against a normal thread's (positive: lower),
// as the system counts it; for tests.
int thisThreadPriorityDrop();

}  // namespace platform
