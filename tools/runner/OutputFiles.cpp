/*
 * Writes a picture in one call and sound as a stream. StartWav puts down a header whose two sizes
 * are zero, AddWav appends samples and counts them, and FinishWav goes back to fill in the sizes
 * from that count. A failed write is remembered in the Wav, so the caller learns of it from
 * FinishWav.
 */
#include "OutputFiles.h"

#include <cstring>

#include "PngFile.h"

namespace OutputFiles {
namespace {

constexpr uint32_t kHeaderSize = 44;
constexpr long kRiffSizeAt = 4, kDataSizeAt = 40;

// Low byte first, as WAV requires, whatever the byte order of the host.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

bool WriteAt(std::FILE* file, long at, uint32_t value) {
  uint8_t bytes[4];
  Put32(bytes, value);
  return std::fseek(file, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
}

struct Picture {
  const uint8_t* rgb;
  uint32_t width;
};

void PictureRow(void* context, uint32_t y, uint8_t* row) {
  const Picture* picture = static_cast<const Picture*>(context);
  // Rows are packed without padding: at width 320 a row is 960 bytes and row 2 starts at byte
  // 1920.
  const size_t bytes = size_t(picture->width) * 3;
  std::memcpy(row, picture->rgb + y * bytes, bytes);
}

}  // namespace

bool WritePng(const std::string& fileName, const uint8_t* rgb, uint32_t width, uint32_t height) {
  Picture picture = {rgb, width};
  return PngFile::Write(fileName, width, height, PictureRow, &picture);  // through AtomicFile
}

bool StartWav(Wav& wav, const std::string& path, uint32_t rate) {
  uint8_t header[kHeaderSize] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
  Put32(header + 24, rate);  // samples per second
  Put32(header + 28, rate);  // bytes per second: one byte per sample
  Put16(header + 32, 1);     // block size
  Put16(header + 34, 8);     // bits per sample
  std::memcpy(header + 36, "data", 4);
  wav = Wav();
  wav.rate = rate;
  wav.file = std::fopen(path.c_str(), "wb");
  if (!wav.file) return false;
  // A header that fails to write still returns true: the file is open, and FinishWav must close it
  // and report the failure.
  wav.failed = std::fwrite(header, 1, sizeof header, wav.file) != sizeof header;
  return true;
}

void AddWav(Wav& wav, const uint8_t* samples, uint32_t count) {
  if (!wav.file || wav.failed) return;
  wav.failed = std::fwrite(samples, 1, count, wav.file) != count;
  wav.count += count;
}

bool FinishWav(Wav& wav) {
  if (!wav.file) return false;
  bool written = !wav.failed;
  // RIFF chunks are padded to even sizes.
  if (wav.count % 2) written = written && std::fputc(0, wav.file) == 0;
  // The RIFF size leaves out its own first 8 bytes but includes the padding; the data size does
  // not. Five samples give 36 + 5 + 1 = 42 and 5, in a file of 50 bytes.
  written = written && WriteAt(wav.file, kRiffSizeAt, 36 + wav.count + (wav.count & 1)) &&
            WriteAt(wav.file, kDataSizeAt, wav.count);
  // fclose stands first so that the file is closed even after a failure; it can also fail itself
  // when it flushes the last bytes.
  written = std::fclose(wav.file) == 0 && written;
  wav.file = nullptr;
  return written;
}

}  // namespace OutputFiles
