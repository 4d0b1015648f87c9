#pragma once
// The textures the program knows by name: the model's materials name theirs, the display shows
// them when "Textured" is on and the model files written look theirs up here. The library owns
// every texture in it, in the order they came. Names are compared exactly; nothing keeps them
// unique, and a lookup by name finds the first.
//
// An argument of none for a name means: let the user choose. Questions go to the prompter the
// library was made with.

#include "textures/CKvrTexture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CPrompter;

class CTextureLibrary {
public:
    static constexpr const char* NO_SUCH_TEXTURE = "No such texture loaded!";

    explicit CTextureLibrary(CPrompter& prompter) : m_prompter(prompter) {}

    int Count() const { return static_cast<int>(m_textures.size()); }
    CKvrTexture* At(int index) const { return m_textures[std::size_t(index)].get(); }
    CKvrTexture* FindTexture(const std::string& name) const;
    std::vector<std::string> ListTextureNames() const;

    // Appends a texture; the library owns it from now on.
    CKvrTexture* Append(std::unique_ptr<CKvrTexture> texture);
    // Takes texture out of the list and hands it back; none when it is not in the list.
    std::unique_ptr<CKvrTexture> RemoveTexture(const CKvrTexture* texture);
    // Puts texture in the place of the first one of its name, or appends it when there is none.
    CKvrTexture* ReplaceTexture(std::unique_ptr<CKvrTexture> texture);
    void DeleteAllTextures();

    // The image chooser over the library's names, opened on preset, with its Preview showing the
    // chosen texture. The texture chosen with OK (index set to its position), or none (index -1).
    CKvrTexture* ChooseTexture(const std::string& title, int preset, int& index);
    // A texture just loaded joins the library: when one of its name is there already, that one
    // takes its pixels and keeps its place; otherwise it is appended. Returns the name.
    std::string AddLoaded(std::unique_ptr<CKvrTexture> loaded);
    // Deletes the texture of the name (or the one chosen); "No such texture loaded!" and false
    // when there is none or the choice was cancelled.
    bool DeleteTexture(const std::optional<std::string>& name);
    // The texture of the name (or the one chosen), or the message and none.
    CKvrTexture* SelectTexture(const std::optional<std::string>& name);
    // Renames the texture of the name (or the one chosen) to newName, or to the text entered for
    // it. False on a missing texture (with the message) or a cancelled entry.
    bool RenameTexture(const std::optional<std::string>& name,
                       const std::optional<std::string>& newName);
    // Appends a copy of the texture of the name (or the one chosen) named copyName, or the text
    // entered for it ("clone" offered). The copy, or none: missing source (with the message), a
    // cancelled entry or no memory.
    CKvrTexture* CloneTexture(const std::optional<std::string>& name,
                              const std::optional<std::string>& copyName);
    // Writes the texture of the name (or the one chosen) as a TGA at path (empty: asked). The
    // file name written, or none: no texture (no message), cancelled, or failed (failure says).
    std::optional<std::string> ExportTexture(const std::string& path,
                                             const std::optional<std::string>& name,
                                             TextureIoFailure& failure);

private:
    // FindTexture of a given name, else ChooseTexture with the title (preset 0).
    CKvrTexture* FindOrChoose(const std::optional<std::string>& name, const std::string& title);

    CPrompter& m_prompter;
    std::vector<std::unique_ptr<CKvrTexture>> m_textures;
};
