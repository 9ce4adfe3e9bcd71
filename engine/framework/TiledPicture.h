// A screen picture of any size cut into textures whose sides are powers of
// two of at most 256 pixels, drawn whole or clipped to a fill level. Drawing
// goes through the engine's sprite batch, which must be open.
#pragma once

#include <cstdint>

#include "engine/framework/Array.h"

class Texture;

struct PictureTile {
  Texture* texture;  // made by the engine, owned by the picture
  float x, y;        // top-left corner within the picture
  float w, h;
};

class TiledPicture {
 public:
  TiledPicture() : m_nWidth(0), m_nHeight(0), m_nBpp(0) {}
  TiledPicture(const TiledPicture&) = delete;
  TiledPicture& operator=(const TiledPicture&) = delete;

  // Gives back the tiles it holds, then reads the picture (or its JPEG and
  // mask when the picture is missing or cannot be read) and cuts it.
  void Load(const char* path);
  void Draw(float x, float y);
  // Only the part left of `limit` (picture pixels from its left edge).
  void DrawClippedX(float x, float y, float limit);
  // Only the columns from `from` to `to` (picture pixels from its left edge).
  void DrawColumns(float x, float y, float from, float to);
  // Only the rows from `from` to `to` (picture pixels from the top).
  void DrawClippedY(float x, float y, float from, float to);
  // Gives every tile's texture back to the engine; the size is kept.
  void Release();

  Array<PictureTile> m_tiles;  // row by row, left to right
  int32_t m_nWidth, m_nHeight;
  int32_t m_nBpp;
};

// The largest of 1, 2, 4, ..., 256 not above n (1 for n < 2).
int LargestPow2AtMost(int n);
// Cuts a length greedily into such pieces: 800 gives 256, 256, 256, 32. At
// most `capacity` pieces are written; a longer length is cut short there.
void SplitPow2(int length, int& count, int pieces[], int capacity);

// The left part of the bound tile: `visible` of `fullWidth` pixels.
void DrawTilePartX(float x, float y, float visible, float fullWidth, float height);
// Rows a to b of the bound tile whose top-left is at (x, y).
void DrawTilePartY(float x, float y, float width, float a, float b, float height);
