/*
 * Cuts a decoded picture into a grid of power-of-two textures and draws the grid as if it were one
 * image. Load splits width and height separately and makes one tile for each column and row pair.
 * Tile positions are relative to the picture, so the draw methods add the screen position and
 * compare clip limits with tile edges in picture pixels. Draw and clip calls bind a tile's texture
 * before its sprite, and tiles whose texture is null are skipped.
 */
#include "engine/framework/TiledPicture.h"

#include <cstdlib>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Image.h"
#include "engine/framework/Log.h"
#include "engine/render/Engine.h"
#include "engine/render/Texture.h"

namespace {

const int kSides[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
// Enough pieces for the largest picture the readers accept.
const int kMaxPieces = 128;

void DrawTile(const PictureTile& t, float x, float y) {
  if (!t.texture) return;
  t.texture->Bind();
  g_pEngine->DrawSprite(x + t.x, y + t.y, t.w, t.h, 0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace

int LargestPow2AtMost(int n) {
  int best = 1;
  for (int side : kSides)
    if (side <= n) best = side;
  return best;
}

void SplitPow2(int length, int& count, int pieces[], int capacity) {
  count = 0;
  while (length > 0 && count < capacity) {
    int piece = LargestPow2AtMost(length);
    // For 300 the pieces are 256, 32, 8 and 4.
    pieces[count++] = piece;
    length -= piece;
  }
}

void TiledPicture::Load(const char* path) {
  Release();
  Image img;
  bool exists = FileExists(path);
  bool loaded = exists && img.Load(path);
  // A file that is there but does not decode is no picture, unless its JPEG
  // twin can stand in.
  if (!loaded && (!exists || Image::FallBackAfterUndecoded(path))) {
    loaded = img.LoadSeparated(path);
    g_log.Printf("LOAD SEPARATED: %s w=%d h=%d \n", path, img.m_nWidth, img.m_nHeight);
  }
  // The size is stored before the check below, so it can be set while there are no tiles.
  m_nWidth = img.m_nWidth;
  m_nHeight = img.m_nHeight;
  m_nBpp = img.m_nBpp;
  if (!loaded || !g_pEngine) return;

  int columns[kMaxPieces], rows[kMaxPieces];
  int columnCount = 0, rowCount = 0;
  SplitPow2(m_nWidth, columnCount, columns, kMaxPieces);
  SplitPow2(m_nHeight, rowCount, rows, kMaxPieces);
  if (!m_tiles.SetSize(columnCount * rowCount)) return;

  int bytes = m_nBpp / 8;
  // Holds the largest tile, 256 x 256 at 4 bytes a pixel, and is refilled for each tile.
  unsigned char* buffer = static_cast<unsigned char*>(std::malloc(256 * 256 * 4));
  if (!buffer) {
    m_tiles.SetSize(0);
    return;
  }
  int y = 0;
  for (int r = 0; r < rowCount; ++r) {
    int x = 0;
    for (int c = 0; c < columnCount; ++c) {
      // Row by row: a 300 x 100 picture has 4 columns and 3 rows (64, 32, 4), so 12 tiles.
      PictureTile& t = m_tiles[r * columnCount + c];
      t.x = static_cast<float>(x);
      t.y = static_cast<float>(y);
      t.w = static_cast<float>(columns[c]);
      t.h = static_cast<float>(rows[r]);
      img.CopyRect(x, y, columns[c], rows[r], buffer);
      t.texture = g_pEngine->CreateTexture(buffer, columns[c], rows[r], bytes, 0, 0);
      x += columns[c];
    }
    y += rows[r];
  }
  std::free(buffer);
  img.Free();
}

void TiledPicture::Draw(float x, float y) {
  for (int i = 0; i < m_tiles.GetSize(); ++i) DrawTile(m_tiles[i], x, y);
}

void TiledPicture::DrawClippedX(float x, float y, float limit) {
  if (m_nWidth <= limit) {
    Draw(x, y);
    return;
  }
  for (int i = 0; i < m_tiles.GetSize(); ++i) {
    const PictureTile& t = m_tiles[i];
    // With limit 270 on a 300 wide picture, the 256 column is drawn whole, the 32 column at x =
    // 256 shows 14 pixels, and the columns at 288 and 296 are skipped.
    if (t.x >= limit || !t.texture) continue;
    if (t.x + t.w <= limit) {
      DrawTile(t, x, y);
    } else {
      t.texture->Bind();
      DrawTilePartX(x + t.x, y + t.y, limit - t.x, t.w, t.h);
    }
  }
}

void TiledPicture::DrawColumns(float x, float y, float from, float to) {
  if (from <= 0.0f && to >= m_nWidth) {
    Draw(x, y);
    return;
  }
  for (int i = 0; i < m_tiles.GetSize(); ++i) {
    const PictureTile& t = m_tiles[i];
    // a and b are the overlap of the wanted columns with this tile, in picture pixels. For 200 to
    // 270, the first tile gives 200 to 256, texture range 0.78125 to 1, and the next gives 256 to
    // 270, range 0 to 0.4375.
    const float a = from > t.x ? from : t.x;
    const float b = to < t.x + t.w ? to : t.x + t.w;
    if (b <= a || !t.texture) continue;
    t.texture->Bind();
    g_pEngine->DrawSprite(x + a, y + t.y, b - a, t.h, (a - t.x) / t.w, 0.0f, (b - t.x) / t.w, 1.0f);
  }
}

void TiledPicture::DrawClippedY(float x, float y, float from, float to) {
  if (from <= 0.0f && to >= m_nHeight) {
    Draw(x, y);
    return;
  }
  if (from < 0.0f) from = 0.0f;
  if (to > m_nHeight) to = static_cast<float>(m_nHeight);
  for (int i = 0; i < m_tiles.GetSize(); ++i) {
    const PictureTile& t = m_tiles[i];
    if (!(t.y < to && t.y + t.h > from) || !t.texture) continue;
    t.texture->Bind();
    // The bounds become relative to the tile and may fall outside it; DrawTilePartY clamps them.
    // For rows 200 to 300, a 32 high tile at y = 256 gets -56 and 44, which become 0 and 32.
    DrawTilePartY(x + t.x, y + t.y, t.w, from - t.y, to - t.y, t.h);
  }
}

void TiledPicture::Release() {
  for (int i = 0; i < m_tiles.GetSize(); ++i)
    if (m_tiles[i].texture && g_pEngine) g_pEngine->DeleteTexture(m_tiles[i].texture);
  // The tiles are dropped even without an engine, so a second call finds nothing to delete.
  m_tiles.SetSize(0);
}

void DrawTilePartX(float x, float y, float visible, float fullWidth, float height) {
  if (visible > fullWidth) visible = fullWidth;
  // Width and texture range shrink together, so the visible part keeps its scale instead of being
  // squeezed.
  g_pEngine->DrawSprite(x, y, visible, height, 0.0f, 0.0f, visible / fullWidth, 1.0f);
}

void DrawTilePartY(float x, float y, float width, float a, float b, float height) {
  if (b <= a) return;
  if (b > height) b = height;
  if (a < 0.0f) a = 0.0f;
  g_pEngine->DrawSprite(x, y + a, width, b - a, 0.0f, a / height, 1.0f, (b - a) / height);
}
