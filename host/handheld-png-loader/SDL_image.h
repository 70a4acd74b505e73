/* SDL_image for the handheld build where Debian's source of it cannot be had:
 * the part of its interface the program uses, loading PNG files over libpng.
 * Same names and behaviour as SDL_image 1.2 for PNG. */
#ifndef SDL_IMAGE_H_
#define SDL_IMAGE_H_

#include "SDL.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A PNG file as a new surface: 32-bit RGBA with SDL_SRCALPHA when the image
 * has an alpha channel or a transparency chunk, 24-bit RGB otherwise. Null,
 * with the reason in IMG_GetError(), when the file cannot be read. */
extern DECLSPEC SDL_Surface* SDLCALL IMG_Load(const char* file);
extern DECLSPEC SDL_Surface* SDLCALL IMG_Load_RW(SDL_RWops* src, int freesrc);
/* Whether the stream, at its current place, starts a PNG (the place is kept). */
extern DECLSPEC int SDLCALL IMG_isPNG(SDL_RWops* src);

#define IMG_SetError SDL_SetError
#define IMG_GetError SDL_GetError

#ifdef __cplusplus
}
#endif

#endif
