#pragma once
// The skeleton export: "skel.ms3d" and "tweak.txt" written side by side into one folder.
//
// Both files are written to temporaries beside their names. The tweak list takes its name once
// both were written in full, the MS3D file right after it, so a failed write leaves no
// half-written file and both names as they were; only a failure of that last rename leaves a new
// tweak list beside the old MS3D file.

#include <optional>
#include <string>

class CAnimation;
class CMesh;

inline constexpr const char* SKELETON_EXPORT_MS3D_NAME = "skel.ms3d";
inline constexpr const char* SKELETON_EXPORT_TWEAK_NAME = "tweak.txt";

// Writes the two files into folder (empty: the working directory); mesh may be null. The path of
// "skel.ms3d", or none with reason saying which file failed and why.
std::optional<std::string> ExportSkeletonFiles(const std::string& folder, const CMesh* mesh,
                                               const CAnimation& skeletonAnim, std::string& reason);
