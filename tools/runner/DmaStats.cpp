/*
 * Gathers what the frame loop reports for each line into one Stats object and prints it as text or
 * CSV. StartFrame must come before a frame's events and FinishFrame after them: the first clears
 * the row table and the frame's charge, the second folds that charge into the run's figures. The
 * peak and the overruns build up over the whole run, while the rows are those of the latest frame.
 */
#include "DmaStats.h"

#include "Cartridge.h"

namespace DmaStats {
namespace {

void OnDma(void* context, uint16_t scanline, const Maria::Line& line, uint32_t charged) {
  Stats& s = *static_cast<Stats*>(context);
  // A line beyond the table counts in no figure; before the first StartFrame the table is empty,
  // so nothing is recorded.
  if (s.lastFrame.size() <= scanline) return;
  // MARIA fetches nothing on lines outside the display area or with DMA off.
  s.lastFrame[scanline] = {line.dmaCycles > 0, line, charged};
  s.chargedFrame += charged;
  // Strictly greater, so among equal peaks the earliest line is the one reported.
  if (line.dmaCycles > s.most) {
    s.most = line.dmaCycles;
    s.mostAt = {s.frame, scanline};
  }
  if (line.overrun) {
    ++s.overLines;
    // The count goes on once the list is full; Print ends the list with dots when the two differ.
    if (s.over.size() < kListed) s.over.push_back({s.frame, scanline});
  }
}

// Processor cycles from clock units, with the quarter cycles.
double Cycles(uint64_t clocks) { return static_cast<double>(clocks) / Tavoro::kClocksPerCycle; }

}  // namespace

Tavoro::Watcher WatcherFor(Stats& stats) { return {&stats, nullptr, OnDma, nullptr, nullptr}; }

void StartFrame(Stats& stats, uint32_t frame) {
  stats.frame = frame;
  stats.chargedFrame = 0;
  // One row more than there are scanlines, so that the scanline number is the index.
  stats.lastFrame.assign(Tavoro::Standard().scanlines + 1u, LineRow());
}

void FinishFrame(Stats& stats) {
  const uint32_t c = stats.chargedFrame;
  // The first frame sets both bounds; otherwise the least would stay at its initial 0.
  if (stats.frames == 0 || c < stats.chargedLeast) stats.chargedLeast = c;
  if (stats.frames == 0 || c > stats.chargedMost) stats.chargedMost = c;
  stats.chargedTotal += c;
  ++stats.frames;
}

void Print(const Stats& s, std::FILE* out) {
  if (s.most <= 0) {
    std::fputs("dma most: none, MARIA fetched nothing\n", out);
  } else {
    std::fprintf(out, "dma most: %d clocks, frame %u line %u\n", s.most, s.mostAt.frame, s.mostAt.line);
  }
  std::fprintf(out, "dma over: %u lines", s.overLines);
  for (size_t i = 0; i < s.over.size(); ++i)
    std::fprintf(out, "%s frame %u line %u", i ? "," : ":", s.over[i].frame, s.over[i].line);
  if (s.overLines > s.over.size()) std::fputs(", ...", out);
  std::fputc('\n', out);
  const bool charged = Cartridge::Info().flags & Cartridge::FlagCycleStealing;
  const double mean = s.frames ? Cycles(s.chargedTotal) / s.frames : 0.0;
  std::fprintf(out, "dma cycles: least %.2f, most %.2f, mean %.2f processor cycles a frame%s\n",
               Cycles(s.chargedLeast), Cycles(s.chargedMost), mean,
               charged ? "" : " (the cartridge's DMA is not charged to the processor)");
}

bool WriteCsv(const Stats& s, std::FILE* file) {
  bool ok = std::fputs("line,zone,clocks,objects,dropped\n", file) >= 0;
  for (size_t scanline = 1; scanline < s.lastFrame.size(); ++scanline) {
    const LineRow& row = s.lastFrame[scanline];
    // Both branches write before testing ok, so an early failure is kept while later rows are
    // still tried.
    if (row.dma)
      ok = std::fprintf(file, "%zu,%u,%d,%u,%u\n", scanline, row.line.zone, row.line.dmaCycles, row.line.objects,
                        row.line.dropped) > 0 && ok;
    else
      ok = std::fprintf(file, "%zu,,0,0,0\n", scanline) > 0 && ok;
  }
  return ok;
}

}  // namespace DmaStats
