#pragma once
// Textures in by extension: single images (bitmaps, PCX, TGA, or one texture of a model file or
// package) into a texture, and every texture of a model file's materials or of a package into
// the library. The tables
// pick the reader and build the file dialogs' filters, so the two never disagree.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "textures/CKvrTexture.h"

class CPackageFile;
class CPrompter;
class CScmFile;
class CTextureLibrary;

struct TextureFormat {
    const char* extension; // with its dot, compared ignoring case
    const char* filterName;
    bool canRead;
};

enum TextureFormatIndex {
    TEXTURE_BMP,
    TEXTURE_PCX,
    TEXTURE_KVR,
    TEXTURE_SCM,
    TEXTURE_TGA,
    TEXTURE_U,
    TEXTURE_UMS,
    TEXTURE_UTX,
    TEXTURE_FORMAT_COUNT
};
extern const std::array<TextureFormat, TEXTURE_FORMAT_COUNT> TEXTURE_FORMATS;

// The files whose materials' textures File > Import > "&Textures..." reads.
enum TextureImportIndex {
    IMPORT_KVR,
    IMPORT_SCM,
    IMPORT_U,
    IMPORT_UMS,
    IMPORT_UTX,
    IMPORT_X,
    IMPORT_FORMAT_COUNT
};
extern const std::array<TextureFormat, IMPORT_FORMAT_COUNT> TEXTURE_IMPORT_FORMATS;

// Reads the image file at path (empty: the user picks one) into texture by its extension. The
// texture's name, or none: cancelled or refused (failure says which; the texture is empty).
std::optional<std::string> LoadImageFile(CKvrTexture& texture, const std::string& path,
                                         CPrompter& prompter, TextureIoFailure& failure);

// One texture of an open model file: the one of the given name, the only one, or the one the
// user picks (with its Preview). False, the texture empty: cancelled (reason empty) or failed.
bool LoadFromModelFile(CKvrTexture& texture, CScmFile& file, const std::optional<std::string>& name,
                       CPrompter& prompter, std::string& reason);

// One Texture of an open package: the one of the given name, the only one, or the one the user
// picks (with its Preview). False, the texture empty: cancelled (reason empty) or failed.
bool LoadFromPackage(CKvrTexture& texture, CPackageFile& file,
                     const std::optional<std::string>& name, CPrompter& prompter,
                     std::string& reason);

// Textures > "&Load...": LoadImageFile into a new texture, which joins the library
// (CTextureLibrary::AddLoaded). The name, or none with failure as LoadImageFile.
std::optional<std::string> LoadTexture(CTextureLibrary& library, const std::string& path,
                                       CPrompter& prompter, TextureIoFailure& failure);

// What an import of textures did: how many textures the file offered and how many joined the
// library, and why the first one that did not failed.
struct TextureImportResult {
    std::string path; // the file chosen; empty when none was
    int offered = 0;
    int loaded = 0;
    std::string reason; // the file's refusal, or the first texture's; empty on a cancel
};

// File > Import > "&Textures...": every texture of the chosen mesh's materials of the model file
// at path (empty: the user picks one), or every texture of the package, is appended to the
// library; those that cannot be read are skipped. The path, or none when the file was cancelled or
// could not be read.
std::optional<std::string> ImportTextures(CTextureLibrary& library, const std::string& path,
                                          CPrompter& prompter, TextureImportResult& result);
