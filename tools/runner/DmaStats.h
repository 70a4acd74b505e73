// DmaStats: MARIA's DMA over a run, line by line, as the frame loop charged
// it: the most clocks a line took, the lines that went over their time, and
// the processor cycles the DMA took from each frame; the last frame's lines
// for a CSV file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Tavoro.h"

namespace DmaStats {

struct Where {
  uint32_t frame;
  uint16_t line;
};

struct LineRow {
  bool dma;  // MARIA fetched on this line
  Maria::Line line;
  uint32_t charged;
};

struct Stats {
  uint32_t frame = 0;          // the frame being run, from 1
  int32_t most = -1;           // most clocks of a line; -1 before any DMA
  Where mostAt = {0, 0};
  uint32_t overLines = 0;      // lines whose walk ran out of time (Line::overrun)
  std::vector<Where> over;     // the first kListed of them
  uint32_t frames = 0;
  uint64_t chargedTotal = 0;   // clock units charged over all frames
  uint32_t chargedLeast = 0, chargedMost = 0;
  uint32_t chargedFrame = 0;   // of the frame being run
  std::vector<LineRow> lastFrame;  // indexed by scanline; 0 unused
};
constexpr size_t kListed = 10;

// The watcher of frame stats.frame; FinishFrame after it.
Tavoro::Watcher WatcherFor(Stats& stats);
void StartFrame(Stats& stats, uint32_t frame);
void FinishFrame(Stats& stats);

// The report lines ("dma most: ...").
void Print(const Stats& stats, std::FILE* out);
// The last frame's lines: line,zone,clocks,objects,dropped. False when a
// write fails.
bool WriteCsv(const Stats& stats, std::FILE* file);

}  // namespace DmaStats
