/* PNG loading for SDL 1.2 over libpng: see SDL_image.h. */
#include "SDL_image.h"

#include <png.h>
#include <setjmp.h>
#include <string.h>

/* Reads eight bytes and seeks back, so IMG_Load_RW can hand libpng the stream from its first byte.
   A stream shorter than eight bytes is no PNG. */
int IMG_isPNG(SDL_RWops* src) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[8];
  int start, is;
  if (!src) return 0;
  start = SDL_RWtell(src);
  is = SDL_RWread(src, head, 1, sizeof head) == sizeof head && memcmp(head, signature, sizeof head) == 0;
  SDL_RWseek(src, start, RW_SEEK_SET);
  return is;
}

/* A short read goes through png_error to Error and so to the jump point in IMG_Load_RW; libpng
   never goes on with a partly filled buffer. */
static void ReadData(png_structp png, png_bytep data, png_size_t length) {
  SDL_RWops* src = (SDL_RWops*)png_get_io_ptr(png);
  if (SDL_RWread(src, data, 1, (int)length) != (int)length) png_error(png, "file is truncated");
}

/* libpng requires that an error handler does not return. The message is stored before the jump, as
   the jump point sets none itself. */
static void Error(png_structp png, png_const_charp message) {
  IMG_SetError("Error reading the PNG file: %s", message);
  png_longjmp(png, 1);
}

static void Warning(png_structp png, png_const_charp message) {
  (void)png;
  (void)message;
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
  png_structp png = NULL;
  png_infop info = NULL;
  /* surface and rows are assigned after setjmp and read after a jump, so they must be volatile to
     have defined values there. png and info are set before it and need no such care. */
  SDL_Surface* volatile surface = NULL;
  png_bytep* volatile rows = NULL;
  png_uint_32 width, height, y;
  int depth, colour, alpha;

  if (!src) {
    IMG_SetError("Passed a NULL data source");
    return NULL;
  }
  if (!IMG_isPNG(src)) {
    IMG_SetError("Unsupported image format");
    goto done;
  }
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, Error, Warning);
  if (png) info = png_create_info_struct(png);
  if (!info) {
    IMG_SetError("Out of memory reading the PNG file");
    goto done;
  }
  if (setjmp(png_jmpbuf(png))) {
    /* A surface filled only in part is discarded, so a damaged file gives null and not half a
       picture. */
    if (surface) SDL_FreeSurface(surface);
    surface = NULL;
    goto done;
  }
  png_set_read_fn(png, src, ReadData);
  png_read_info(png, info);
  png_get_IHDR(png, info, &width, &height, &depth, &colour, NULL, NULL, NULL);

  /* Every form becomes 8-bit RGB or RGBA. */
  if (depth == 16) png_set_strip_16(png);
  png_set_packing(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
  /* Transparency can also come from a tRNS chunk: a palette image has no alpha bit in its colour
     type, yet with that chunk it becomes 32-bit RGBA. */
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    alpha = 1;
  }
  png_read_update_info(png, info);

  /* The masks for both byte orders describe the same memory layout, R, G, B and then A, which is
     the order libpng writes. */
  surface = SDL_CreateRGBSurface(SDL_SWSURFACE | (alpha ? SDL_SRCALPHA : 0), (int)width, (int)height,
                                 alpha ? 32 : 24,
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
                                 0x000000ff, 0x0000ff00, 0x00ff0000, alpha ? 0xff000000 : 0
#else
                                 alpha ? 0xff000000 : 0xff0000, alpha ? 0x00ff0000 : 0x00ff00,
                                 alpha ? 0x0000ff00 : 0x0000ff, alpha ? 0x000000ff : 0
#endif
  );
  if (!surface) goto done;
  rows = (png_bytep*)SDL_malloc(sizeof(png_bytep) * (height ? height : 1));
  if (!rows) {
    SDL_FreeSurface(surface);
    surface = NULL;
    IMG_SetError("Out of memory reading the PNG file");
    goto done;
  }
  /* Rows are spaced by pitch, as SDL may pad them: three 24-bit pixels take 9 bytes, but the pitch
     is 12. */
  for (y = 0; y < height; ++y) rows[y] = (png_bytep)surface->pixels + y * surface->pitch;
  png_read_image(png, rows);
  png_read_end(png, NULL);

done:
  if (png) png_destroy_read_struct(&png, info ? &info : NULL, NULL);
  SDL_free(rows);
  /* Every way out once src is known not to be null passes here, so with freesrc set the stream is
     closed on failure too. */
  if (freesrc) SDL_RWclose(src);
  return surface;
}

SDL_Surface* IMG_Load(const char* file) {
  SDL_RWops* src = SDL_RWFromFile(file, "rb");
  if (!src) return NULL;
  return IMG_Load_RW(src, 1);
}
