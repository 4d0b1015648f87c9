#include "kit/C3dXFile.h"

#include "kit/C3dShape.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's reply: a magic word, the mesh count, then per mesh its vertex count, face count,
// whether it has normals and its colour, the vertices, the face sizes and the corners.
constexpr std::uint32_t REPLY_MAGIC = 0x3146584b;
// Room for the largest model allowed, with polygons of many corners.
constexpr std::size_t MAX_REPLY_BYTES = 64u << 20;
// A parser stuck in a loop on a hostile file is stopped after this long.
constexpr auto CHILD_TIME_LIMIT = std::chrono::seconds(60);

struct WireVertex {
    float position[3];
    float uv[2];
    float normal[3];
    std::uint32_t color;
};

struct WireMeshHeader {
    std::uint32_t vertexCount;
    std::uint32_t faceCount;
    std::uint32_t hasNormals;
    float color[3];
};

struct ParsedGroup {
    std::vector<C3dVertex> vertices;
    std::vector<std::uint32_t> faceSizes;
    std::vector<std::uint32_t> corners;
    C3dColor color;
    bool hasNormals = false;
};

template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

bool Surface(const aiFace& face) {
    return face.mNumIndices >= 3;
}

std::uint32_t ToArgb(const aiColor4D& c) {
    auto channel = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

void AppendMesh(const aiScene& scene, const aiMesh& mesh, std::vector<std::uint8_t>& out) {
    aiColor3D diffuse(1.0f, 1.0f, 1.0f);
    if (mesh.mMaterialIndex < scene.mNumMaterials) {
        scene.mMaterials[mesh.mMaterialIndex]->Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    }
    auto faces = std::uint32_t(std::count_if(mesh.mFaces, mesh.mFaces + mesh.mNumFaces, Surface));
    Append(out, WireMeshHeader{mesh.mNumVertices,
                               faces,
                               mesh.HasNormals() ? 1u : 0u,
                               {diffuse.r, diffuse.g, diffuse.b}});
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
        WireVertex v{};
        const aiVector3D& p = mesh.mVertices[i];
        std::copy_n(&p.x, 3, v.position);
        if (mesh.HasTextureCoords(0)) {
            v.uv[0] = mesh.mTextureCoords[0][i].x;
            v.uv[1] = mesh.mTextureCoords[0][i].y;
        }
        if (mesh.HasNormals()) {
            std::copy_n(&mesh.mNormals[i].x, 3, v.normal);
        }
        v.color = mesh.HasVertexColors(0) ? ToArgb(mesh.mColors[0][i]) : 0xff000000u;
        Append(out, v);
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        if (Surface(mesh.mFaces[f])) {
            Append(out, std::uint32_t(mesh.mFaces[f].mNumIndices));
        }
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        if (Surface(mesh.mFaces[f])) {
            for (unsigned k = 0; k < mesh.mFaces[f].mNumIndices; ++k) {
                Append(out, std::uint32_t(mesh.mFaces[f].mIndices[k]));
            }
        }
    }
}

// Runs in the child. Assimp keeps its own internal right-handed convention; converting back to
// left-handed restores the file's coordinates, its v direction and its winding. Corners are
// duplicated per face by the loader, and joining identical vertices gives the file's sharing back.
std::vector<std::uint8_t> Extract(const std::string& path) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_ConvertToLeftHanded | aiProcess_JoinIdenticalVertices |
                  aiProcess_PreTransformVertices | aiProcess_ValidateDataStructure);
    if (scene == nullptr || scene->mNumMeshes == 0) {
        return {};
    }
    std::uint64_t vertices = 0, faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        vertices += mesh.mNumVertices;
        faces += std::count_if(mesh.mFaces, mesh.mFaces + mesh.mNumFaces, Surface);
    }
    if (vertices > std::uint64_t(C3dXFile::MAX_VERTICES) ||
        faces > std::uint64_t(C3dXFile::MAX_FACES)) {
        return {};
    }
    std::vector<std::uint8_t> out;
    Append(out, REPLY_MAGIC);
    Append(out, std::uint32_t(scene->mNumMeshes));
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        AppendMesh(*scene, *scene->mMeshes[m], out);
    }
    return out;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Reads the child's whole reply; false on a time-out or a reply too large.
bool ReadReply(int fd, std::vector<std::uint8_t>& reply) {
    auto deadline = std::chrono::steady_clock::now() + CHILD_TIME_LIMIT;
    std::uint8_t buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watch{fd, POLLIN, 0};
        int ready = poll(&watch, 1, int(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (reply.size() + std::size_t(n) > MAX_REPLY_BYTES) {
            return false;
        }
        reply.insert(reply.end(), buffer, buffer + n);
    }
}

bool RunParser(const std::string& path, std::vector<std::uint8_t>& reply) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        // A crash report from the parser would only alarm whoever reads the program's output;
        // the refusal is what counts.
        int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        std::vector<std::uint8_t> bytes = Extract(path);
        bool written = !bytes.empty() && WriteAll(pipeEnds[1], bytes);
        // _exit: the parent's buffers and exit handlers are not the child's to run.
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    bool complete = ReadReply(pipeEnds[0], reply);
    close(pipeEnds[0]);
    if (!complete) {
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The reply comes from a process that parsed a hostile file, so it is checked like one.
class ReplyReader {
public:
    explicit ReplyReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    template <class T>
    bool Read(T& value) {
        if (m_bytes.size() - m_at < sizeof(T)) {
            return false;
        }
        std::memcpy(&value, m_bytes.data() + m_at, sizeof(T));
        m_at += sizeof(T);
        return true;
    }
    std::size_t Left() const { return m_bytes.size() - m_at; }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_at = 0;
};

std::optional<ParsedGroup> ParseMesh(ReplyReader& reader, std::uint64_t& vertices,
                                     std::uint64_t& faces) {
    WireMeshHeader header;
    if (!reader.Read(header)) {
        return std::nullopt;
    }
    vertices += header.vertexCount;
    faces += header.faceCount;
    if (vertices > std::uint64_t(C3dXFile::MAX_VERTICES) ||
        faces > std::uint64_t(C3dXFile::MAX_FACES)) {
        return std::nullopt;
    }
    ParsedGroup group;
    group.color = {header.color[0], header.color[1], header.color[2]};
    group.hasNormals = header.hasNormals != 0;
    for (std::uint32_t i = 0; i < header.vertexCount; ++i) {
        WireVertex v;
        if (!reader.Read(v)) {
            return std::nullopt;
        }
        group.vertices.push_back({{v.position[0], v.position[1], v.position[2]},
                                  v.uv[0],
                                  v.uv[1],
                                  {v.normal[0], v.normal[1], v.normal[2]},
                                  v.color});
    }
    std::uint64_t cornerCount = 0;
    for (std::uint32_t f = 0; f < header.faceCount; ++f) {
        std::uint32_t size = 0;
        if (!reader.Read(size) || size < 3) {
            return std::nullopt;
        }
        group.faceSizes.push_back(size);
        cornerCount += size;
    }
    if (cornerCount > reader.Left() / sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    for (std::uint64_t k = 0; k < cornerCount; ++k) {
        std::uint32_t corner = 0;
        if (!reader.Read(corner) || corner >= header.vertexCount) {
            return std::nullopt;
        }
        group.corners.push_back(corner);
    }
    return group;
}

bool Parse(const std::vector<std::uint8_t>& reply, std::vector<ParsedGroup>& groups) {
    ReplyReader reader(reply);
    std::uint32_t magic = 0, meshCount = 0;
    if (!reader.Read(magic) || magic != REPLY_MAGIC || !reader.Read(meshCount) || meshCount == 0) {
        return false;
    }
    std::uint64_t vertices = 0, faces = 0;
    for (std::uint32_t m = 0; m < meshCount; ++m) {
        auto group = ParseMesh(reader, vertices, faces);
        if (!group) {
            return false;
        }
        groups.push_back(std::move(*group));
    }
    return reader.Left() == 0;
}

void AddToShape(ParsedGroup& parsed, C3dShape& shape) {
    bool triangles = std::all_of(parsed.faceSizes.begin(), parsed.faceSizes.end(),
                                 [](std::uint32_t size) { return size == 3; });
    // Parse checked every size and corner, so neither call can refuse the group.
    int group = triangles ? shape.AddFaceGroup(std::move(parsed.vertices), parsed.corners)
                          : shape.AddPolygonGroup(std::move(parsed.vertices), parsed.faceSizes,
                                                  parsed.corners);
    shape.SetGroupColor(group, parsed.color);
    if (!parsed.hasNormals) {
        shape.GenerateNormals(group);
    }
}

} // namespace

namespace C3dXFile {

bool Load(const std::string& path, C3dShape& shape) {
    // Refuse what cannot be opened here, before any process is started.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    close(fd);
    std::vector<std::uint8_t> reply;
    std::vector<ParsedGroup> groups;
    if (!RunParser(path, reply) || !Parse(reply, groups)) {
        return false;
    }
    for (ParsedGroup& group : groups) {
        AddToShape(group, shape);
    }
    return true;
}

} // namespace C3dXFile
