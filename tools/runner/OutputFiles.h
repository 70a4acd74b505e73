// OutputFiles: the runner's picture and sound files. Pictures are 8-bit RGB
// PNG files; sound is an unsigned 8-bit mono WAV file. Both are written in one
// go from the caller's buffers, between frames.
#pragma once
#include <cstdint>
#include <string>

namespace OutputFiles {

// rgb: height rows of width RGB triples. False when the file cannot be written.
bool WritePng(const std::string& fileName, const uint8_t* rgb, uint32_t width, uint32_t height);

// count unsigned 8-bit samples at rate samples per second.
bool WriteWav(const std::string& fileName, const uint8_t* samples, uint32_t count, uint32_t rate);

// True when a file of that name can be created (or is already writable);
// creates it empty. Lets the runner refuse an unwritable output before it runs.
bool CanCreate(const std::string& fileName);

}  // namespace OutputFiles
