#include "formats/CObjFile.h"

#include "formats/CObjWriter.h"
#include "mesh/CMesh.h"

#include <filesystem>

bool CObjFile::ChooseImportOption(CPrompter& prompter, const std::string& title, int& defaultObject,
                                  int& sequence, int& object, bool& loadAll, bool framesMode) {
    return ChooseLoadAllOption(prompter, title, defaultObject, sequence, object, loadAll,
                               framesMode);
}

void CObjFile::ScanObjects() {
    ClearObjects();
    m_starts.clear();
    Seek(0);
    ObjReadStart candidate;
    std::array<int, OBJ_ELEMENT_KINDS> counts{};
    int lineNumber = 0;
    std::string text;
    CObjLine line;
    while (ReadLine(text)) {
        ++lineNumber;
        line.Assign(text);
        if (line.IsSkipped()) {
            continue;
        }
        if (line.Statement() == "o" && AddObject(std::string(line.Operand(0)), candidate.offset)) {
            m_starts.push_back(candidate);
        }
        int kind = line.ElementKind();
        if (kind >= 0) {
            ++counts[kind];
        }
        candidate = {GetPosition(), lineNumber + 1, counts};
    }
    if (ObjectCount() == 0 && AddObject(GetFileTitle() + "1", 0)) {
        m_starts.push_back(ObjReadStart{});
    }
    SetScanned();
}

bool CObjFile::Refuse(CMesh& mesh, const std::string& reason) {
    mesh.Clear();
    m_error = reason;
    return false;
}

bool CObjFile::ReadMesh(CMesh& mesh, int object, bool loadAll) {
    mesh.Clear();
    m_error.clear();
    ObjReadStart start;
    std::string name = GetFileTitle() + "1";
    if (loadAll) {
        if (object != 0 && object != -1) {
            return Refuse(mesh, "object " + std::to_string(object) + " cannot be read with all");
        }
    } else {
        EnsureScanned();
        if (object < 0 || object >= ObjectCount() ||
            static_cast<std::size_t>(object) >= m_starts.size()) {
            return Refuse(mesh, "the file has no object " + std::to_string(object));
        }
        start = m_starts[static_cast<std::size_t>(object)];
        name = Object(object).name;
    }
    if (!Seek(start.offset)) {
        return Refuse(mesh, "the file could not be read");
    }
    mesh.SetObjectName(name);
    mesh.SetMeshName(name);
    CObjReader reader(*this, mesh, loadAll);
    if (!reader.Read(start)) {
        return Refuse(mesh, reader.Error());
    }
    return true;
}

std::optional<std::string> CObjFile::WriteMesh(const CMesh& mesh) {
    m_error.clear();
    CObjWriter writer(*this, mesh);
    if (!IsOpen() || !writer.Write()) {
        m_error = "the file could not be written";
        return std::nullopt;
    }
    std::error_code failed;
    std::filesystem::path full = std::filesystem::absolute(GetFilePath(), failed);
    return failed ? GetFilePath() : full.string();
}
