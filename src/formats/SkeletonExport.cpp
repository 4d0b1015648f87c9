/*
 * Exports a skeleton as an MS3D file and a tweak list in the same folder. Each is written and
 * closed under a partial path supplied by WriteReplacing, and the tweak list's replacement runs
 * nested inside the MS3D one. The reason of a failed step passes outward through both callbacks
 * and gets a file name in front.
 */
#include "formats/SkeletonExport.h"

#include "formats/CMs3dWriter.h"
#include "formats/CTweakWriter.h"
#include "platform/CDataFile.h"
#include "platform/ReplaceFile.h"
#include "skeleton/CAnimation.h"

#include <filesystem>

namespace {

// An empty folder gives the bare name, which is relative to the current directory.
std::string InFolder(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : (std::filesystem::path(folder) / name).string();
}

bool WriteMs3d(const std::string& path, const CMesh* mesh, const CAnimation& skeletonAnim,
               std::string& reason) {
    CDataFile file;
    if (!file.OpenBinaryWrite(path)) {
        reason = "the file could not be created";
        return false;
    }
    const bool written = CMs3dWriter(file, mesh, skeletonAnim).Write();
    // Close stands first in the condition so that it runs even after a failed write; with the
    // operands swapped, short-circuiting would skip it.
    if (!file.Close() || !written) {
        reason = "the file could not be written in full";
        return false;
    }
    return true;
}

bool WriteTweak(const std::string& path, const CAnimation& skeletonAnim, std::string& reason) {
    CDataFile file;
    if (!file.OpenTextWrite(path)) {
        reason = "the file could not be created";
        return false;
    }
    const bool written = CTweakWriter(file, skeletonAnim.Skeleton()).Write();
    if (!file.Close() || !written) {
        reason = "the file could not be written in full";
        return false;
    }
    return true;
}

} // namespace

std::optional<std::string> ExportSkeletonFiles(const std::string& folder, const CMesh* mesh,
                                               const CAnimation& skeletonAnim,
                                               std::string& reason) {
    const std::string ms3dPath = InFolder(folder, SKELETON_EXPORT_MS3D_NAME);
    const std::string tweakPath = InFolder(folder, SKELETON_EXPORT_TWEAK_NAME);
    // Captured by reference and changed inside the callback, so the message can tell how far the
    // export got.
    std::string failedName = SKELETON_EXPORT_MS3D_NAME;
    // The tweak list is replaced from inside the MS3D write, after the MS3D bytes are complete
    // and before they take their name: a failure of either leaves the MS3D file untouched.
    const bool written = WriteReplacing(
        ms3dPath,
        [&](const std::string& partial, std::string& why) {
            if (!WriteMs3d(partial, mesh, skeletonAnim, why)) {
                return false;
            }
            failedName = SKELETON_EXPORT_TWEAK_NAME;
            // The inner result is also the outer callback's result, so a tweak list that cannot be
            // replaced fails the MS3D write too.
            return WriteReplacing(
                tweakPath,
                [&](const std::string& tweakPartial, std::string& tweakWhy) {
                    return WriteTweak(tweakPartial, skeletonAnim, tweakWhy);
                },
                why);
        },
        reason);
    if (!written) {
        reason = "'" + failedName + "': " + reason;
        return std::nullopt;
    }
    return ms3dPath;
}
