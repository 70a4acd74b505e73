// DrawKit: everything the front end draws. Fills, rectangles, 6 by 10 text
// over the current background image or black, blits, the menu and help
// backgrounds, PNG reading and writing of 16-bit surfaces, the unscaled
// console picture and the 128 by 89 save-state thumbnail, and the splash.
// All drawing goes straight into the 400 by 240, 16-bit screen surface and
// shows at the next flip.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace DrawKit {

constexpr int kScreenWidth = 400;
constexpr int kScreenHeight = 240;
constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 89;
constexpr const char* kVersion = "1.1.0";

// The surfaces drawn into: the screen and the picture surface (made by
// HostMain at start-up). Tests attach surfaces of their own.
void Attach(SDL_Surface* screen, SDL_Surface* picture);
SDL_Surface* Screen();
SDL_Surface* Picture();
// Forgets the cached images (tests change the files between cases).
void ForgetImages();

uint16_t MapColor(uint8_t red, uint8_t green, uint8_t blue);
void FillScreen(uint16_t pixel);
void FillPicture(uint16_t pixel);
void Flip();
// Screen black and flipped, twice, so both video pages are black.
void ClearPages();
void Blit(int x, int y, SDL_Surface* surface);

// "./menu.png" (and "./thumb.png" with it) on first use; black without it.
void MenuBackground();
// "./help.png", tried again at every use while it is missing.
void HelpBackground();
// The default slot thumbnail "./thumb.png" once MenuBackground has run; null
// when it is missing.
SDL_Surface* DefaultThumbnail();

// Text: set bits in pixel, clear bits from the current background (or black).
void Text(int x, int y, const char* text, uint16_t pixel);
void TextOpaque(int x, int y, const char* text, uint16_t foreground, uint16_t background);
void Glyph(int x, int y, uint16_t foreground, uint16_t background, uint8_t character,
           bool drawSet, bool drawClear);
// Columns x..x+w and rows y..y+h, both ends included. Mode 1 inverts by
// exclusive or, any other mode sets.
void Rect(int x, int y, int w, int h, uint16_t pixel, int mode);
void RestoreRect(int x, int y, int w, int h);
// The Latin-1 character of a UTF-8 pair lead 0xC2/0xC3; 0 for other leads.
uint8_t DecodeChar(uint8_t lead, uint8_t next);

// True on success. ReadPng fills the top-left corner of a 16-bit
// surface and refuses an image larger than it; WritePng saves 8-bit RGB.
bool ReadPng(SDL_Surface* surface, const std::string& path);
bool WritePng(SDL_Surface* surface, const std::string& path);

// The console's current picture, unscaled, into the picture surface at (0, 0):
// the rows the screen shows (FrameOutput::Place).
void RenderPicture();
// Render, reduce to 128 by 89 into thumbnail, write it to path; true when written.
bool SaveThumbnail(SDL_Surface* thumbnail, const std::string& path);
// "./splash.png" with the version, until B or START or 50 reads.
void Splash();

}  // namespace DrawKit
