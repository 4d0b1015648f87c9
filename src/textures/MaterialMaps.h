#pragma once
// The textures of a mesh's materials: choosing one to view, and the trace that draws every
// material's texture-space triangles into a texture of its own, so that a painter can see where
// each triangle lies in the texture.

#include "textures/CKvrTexture.h"

class CMesh;
class CPrompter;
class CSectionedMesh;
class CTextureLibrary;

// A material's texture size: the given side, or 256 when it is not given (-1) or outside
// 1 .. TEXTURE_MAX_SIDE.
int MaterialSide(int side);

// The material chooser titled "Materials for '<source path>'", then the library's texture of the
// chosen material's name (SelectTexture, with its message when there is none). None for a mesh
// without vertices or a cancelled choice.
CKvrTexture* PickMaterialTexture(const CMesh& mesh, CTextureLibrary& library, CPrompter& prompter);

// texture becomes a pure blue 24-bit image of the material's size, named after it, with the
// outline of every triangle of the material's groups drawn in white at its texture coordinates
// (vertex i of a sectioned mesh owns texture vertex i). False for a material out of range or
// no memory for the image.
bool DrawMaterialMap(const CSectionedMesh& mesh, CKvrTexture& texture, int material);

// Traces every material in index order into the library: the new map is made first and only
// then replaces the library's texture of that name (or is appended), so a map that cannot be
// made leaves the user's texture in place. Stops with false at the first map that cannot be
// made (the maps before it stay) and for a mesh without texture triangles.
bool TraceMaterials(const CSectionedMesh& mesh, CTextureLibrary& library);
