/*
 * Keeps the owned textures in one vector and runs the user's commands on it. The commands get
 * their texture from FindOrChoose, which looks up a given name or opens the chooser, and then act
 * on the pointer it returns. Such a pointer outlives additions and the removal of other textures,
 * because the vector moves its unique_ptrs and not the textures; it dangles once its own texture
 * is removed, replaced or cleared.
 */
#include "textures/CTextureLibrary.h"

#include "platform/CPrompter.h"
#include "textures/ImageChooser.h"

#include <algorithm>

CKvrTexture* CTextureLibrary::FindTexture(const std::string& name) const {
    for (const auto& texture : m_textures) {
        if (texture->GetName() == name) {
            return texture.get();
        }
    }
    return nullptr;
}

std::vector<std::string> CTextureLibrary::ListTextureNames() const {
    std::vector<std::string> names;
    names.reserve(m_textures.size());
    for (const auto& texture : m_textures) {
        names.push_back(texture->GetName());
    }
    return names;
}

CKvrTexture* CTextureLibrary::Append(std::unique_ptr<CKvrTexture> texture) {
    m_textures.push_back(std::move(texture));
    return m_textures.back().get();
}

// Matches by address, so the right one of two textures with the same name goes. Later entries move
// down by one, which makes positions remembered from before wrong.
std::unique_ptr<CKvrTexture> CTextureLibrary::RemoveTexture(const CKvrTexture* texture) {
    auto found = std::find_if(m_textures.begin(), m_textures.end(),
                              [texture](const auto& held) { return held.get() == texture; });
    if (found == m_textures.end()) {
        return nullptr;
    }
    // Ownership must leave the slot before erase, which would otherwise destroy the texture about
    // to be returned.
    std::unique_ptr<CKvrTexture> removed = std::move(*found);
    m_textures.erase(found);
    return removed;
}

// The new texture must not be null, as its name is read. The one replaced is destroyed here, so
// pointers to it end, whereas AddLoaded keeps the existing object and changes its contents.
CKvrTexture* CTextureLibrary::ReplaceTexture(std::unique_ptr<CKvrTexture> texture) {
    for (auto& held : m_textures) {
        if (held->GetName() == texture->GetName()) {
            held = std::move(texture);
            return held.get();
        }
    }
    return Append(std::move(texture));
}

void CTextureLibrary::DeleteAllTextures() {
    m_textures.clear();
}

CKvrTexture* CTextureLibrary::ChooseTexture(const std::string& title, int preset, int& index) {
    // Set before the chooser runs, so that the early return leaves -1.
    index = -1;
    ImageListRequest request;
    request.caption = title;
    request.names = ListTextureNames();
    request.initial = preset;
    request.limit = 256;
    // Only the upper bound needs a test here, since RunImageChooser asks for no preview of a
    // negative entry.
    NameListAnswer answer = RunImageChooser(m_prompter, request, [this](int entry) {
        return entry < Count() ? PreviewOf(*At(entry)) : std::nullopt;
    });
    // OK may come with no entry chosen. With three textures only 0 to 2 pass; with an empty
    // library nothing does.
    if (answer.code != PROMPT_OK || answer.index < 0 || answer.index >= Count()) {
        return nullptr;
    }
    index = answer.index;
    return At(index);
}

std::string CTextureLibrary::AddLoaded(std::unique_ptr<CKvrTexture> loaded) {
    // A copy, because loaded may be moved away below while the name is still to be returned.
    const std::string name = loaded->GetName();
    if (CKvrTexture* existing = FindTexture(name)) {
        // CopyImageFrom names the copy; the library's texture keeps the name it is known by.
        existing->CopyImageFrom(*loaded);
        existing->SetName(name);
        return name;
    }
    Append(std::move(loaded));
    return name;
}

// A given name that is not found returns null without opening the chooser. Null therefore means
// either a missing texture or a cancelled choice, and callers cannot tell which.
CKvrTexture* CTextureLibrary::FindOrChoose(const std::optional<std::string>& name,
                                           const std::string& title) {
    if (name) {
        return FindTexture(*name);
    }
    int index = -1;
    return ChooseTexture(title, 0, index);
}

bool CTextureLibrary::DeleteTexture(const std::optional<std::string>& name) {
    CKvrTexture* texture = FindOrChoose(name, "Select a texture to delete:");
    if (texture == nullptr) {
        m_prompter.MessageOk(NO_SUCH_TEXTURE);
        return false;
    }
    // The returned unique_ptr is not kept, so the texture is destroyed at the end of this
    // statement.
    RemoveTexture(texture);
    return true;
}

CKvrTexture* CTextureLibrary::SelectTexture(const std::optional<std::string>& name) {
    CKvrTexture* texture = FindOrChoose(name, "Texture Library:");
    if (texture == nullptr) {
        m_prompter.MessageOk(NO_SUCH_TEXTURE);
    }
    return texture;
}

bool CTextureLibrary::RenameTexture(const std::optional<std::string>& name,
                                    const std::optional<std::string>& newName) {
    CKvrTexture* texture = FindOrChoose(name, "Select a texture to rename:");
    if (texture == nullptr) {
        m_prompter.MessageOk(NO_SUCH_TEXTURE);
        return false;
    }
    // A name passed in is used without asking. No check is made for a name already taken; after
    // such a rename FindTexture returns whichever of the two comes first in the list.
    std::optional<std::string> entered =
        newName ? newName
                : m_prompter.AskName("Enter new name for '" + texture->GetName() + "':",
                                     texture->GetName());
    if (!entered) {
        return false;
    }
    texture->SetName(*entered);
    return true;
}

CKvrTexture* CTextureLibrary::CloneTexture(const std::optional<std::string>& name,
                                           const std::optional<std::string>& copyName) {
    CKvrTexture* source = FindOrChoose(name, "Select a texture to clone:");
    if (source == nullptr) {
        m_prompter.MessageOk(NO_SUCH_TEXTURE);
        return nullptr;
    }
    std::optional<std::string> entered =
        copyName
            ? copyName
            : m_prompter.AskName("Enter name for clone of '" + source->GetName() + "':", "clone");
    if (!entered) {
        return nullptr;
    }
    // Filled outside the library and appended last, so a failed copy leaves the list as it was.
    auto copy = std::make_unique<CKvrTexture>();
    if (!copy->CopyImageFrom(*source)) {
        return nullptr;
    }
    // Has to follow CopyImageFrom, which sets a name of its own on the copy.
    copy->SetName(*entered);
    return Append(std::move(copy));
}

std::optional<std::string> CTextureLibrary::ExportTexture(const std::string& path,
                                                          const std::optional<std::string>& name,
                                                          TextureIoFailure& failure) {
    // Cleared first, so that a missing texture or a cancelled choice does not leave the caller
    // with an earlier call's failure.
    failure = TextureIoFailure();
    CKvrTexture* texture = FindOrChoose(name, "Select a texture to export:");
    if (texture == nullptr) {
        return std::nullopt;
    }
    return texture->ExportTga(path, m_prompter, failure);
}
