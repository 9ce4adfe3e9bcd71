// Writing a rectangle of a surface (the render target) as a TGA file.
#pragma once

class IDirect3DDevice8;
class IDirect3DSurface8;

// The rectangle (x, y, w, h) of `surface`, top row first. 32-bit surfaces
// (A8R8G8B8, A1R5G5B5) keep their alpha and declare its 8 bits; other
// supported formats are written as 24 bits. Surfaces of other formats give a
// header only. The file is replaced whole or not at all. False on failure.
bool SaveSurfaceTGA(IDirect3DDevice8* device, const char* path, IDirect3DSurface8* surface, int x, int y, int w,
                    int h);
