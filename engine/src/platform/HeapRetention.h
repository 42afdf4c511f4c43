#pragma once
// Keeps freed heap memory mapped between frames.
//
// The software GL driver allocates tens of megabytes per frame on the drawing thread (binned
// triangles, vertex stages, streamed buffers) and frees them when the frame is rasterised. With
// the C library's default thresholds that memory goes back to the system at every frame end and
// every page faults in again in the next frame, which costs more than the drawing itself. Raising
// the trim threshold keeps the frame's working set; the mapping threshold keeps the driver's
// mid-sized buffers in the heap instead of separate mappings. No effect outside glibc.
namespace TK::platform {

// Trim threshold 64 MiB, mapping threshold 4 MiB. Safe to call more than once.
void keepHeapWorkingSet();

}  // namespace TK::platform
