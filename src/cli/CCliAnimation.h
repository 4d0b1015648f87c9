#pragma once
// The skeleton and animation commands of quorvane-cli, over the program's own imports.
//
// `skeleton FILE [--frame K]` imports the skeleton and pose of frame K (default 0) and prints
// `joints: N`, then one line per used joint in index order; with `--ms3d DIR` it then writes
// "skel.ms3d" (the skeleton alone, no mesh) and "tweak.txt" into DIR.
// `animation FILE [--sequence S] [--pose MODEL [--frame F] --out OUT]` imports the animation
// (sequence S by name or number; all frames without it) and prints its name, kind, frame count,
// rate and the joints or vertices per frame; with --pose it imports MODEL as body parts, poses it
// at frame F (default 0) and writes the posed model to OUT.
//
// Both return the tool's exit codes: 0 success, 1 a refused file, 2 a usage error, the reason on
// err.

#include <iosfwd>

class CAnimation;
class CSkeleton;
struct CliOptions;

int RunSkeletonCommand(const CliOptions& options, std::ostream& out, std::ostream& err);
int RunAnimationCommand(const CliOptions& options, std::ostream& out, std::ostream& err);

// "joints: N", then per used joint:
// "  <index> name=<name> parent=<parent index> position=<x> <y> <z> bone=<incoming bone>
// length=<length> rigid=<yes|no>", the root with "bone=(none)" and nothing after it.
void PrintSkeletonReport(const CSkeleton& skeleton, std::ostream& out);
// "name:", "kind:", "frames:", "rate:", then "vertices per frame:" for a vertex animation or
// "joints per frame:" for any other, followed by the skeleton the frames drive (at rest) as
// PrintSkeletonReport gives it.
void PrintAnimationReport(const CAnimation& animation, std::ostream& out);
