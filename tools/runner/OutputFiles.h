// OutputFiles: the runner's picture and sound files. Pictures are 8-bit RGB
// PNG files, written in one go from the caller's buffer between frames. Sound
// is an unsigned 8-bit mono WAV file, written as the run goes, frame by
// frame, so that an hour's run needs no more memory than a second's. Both
// reach their names through AtomicFile: an old file of that name stays whole
// until the new one is complete.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace OutputFiles {

// rgb: height rows of width RGB triples. False when the file cannot be written.
bool WritePng(const std::string& fileName, const uint8_t* rgb, uint32_t width, uint32_t height);

// A WAV file being written: the header with room for the sizes first, the
// samples as they come, the sizes once the last has arrived.
struct Wav {
  std::FILE* file = nullptr;
  uint32_t count = 0;  // samples written
  uint32_t rate = 0;   // samples per second
  bool failed = false;
};
// Starts the file (a plain path: the caller hands in AtomicFile's temporary
// file). False when it cannot be created.
bool StartWav(Wav& wav, const std::string& path, uint32_t rate);
void AddWav(Wav& wav, const uint8_t* samples, uint32_t count);
// Pads the data to an even size, writes the sizes and closes the file; false
// when any write failed.
bool FinishWav(Wav& wav);

}  // namespace OutputFiles
